/*
 * Tests line input against a memory screen: TakeAnswerItem picks one item out of a typed line,
 * InputLine edits and echoes an answer from scripted keys, and WaitForKey takes the one key that
 * answers a message. Each InputLine test fills the surface's ScriptedKeys, puts the text cursor at
 * row 1, column 40, and then calls InputLine, which reads those keys until Enter or a line feed.
 */
#include <gtest/gtest.h>

#include <vector>

#include "memory_screen.h"
#include "platform/screen/line_input.h"
#include "platform/screen/screen.h"
#include "platform/screen/screen_backend.h"

namespace terrafix {
namespace {

using testing::TextAt;

// Two-character keys are ExtendedKey plus the key's scan letter, as ReadKey returns them with a
// leading 0xFF byte.
constexpr int Enter = 13, Backspace = 8, Tab = 9, Esc = 27;
constexpr int Left = ExtendedKey + 'K', Right = ExtendedKey + 'M', Home = ExtendedKey + 'G', End = ExtendedKey + 'O';
constexpr int Up = ExtendedKey + 'H', Down = ExtendedKey + 'P', Delete = ExtendedKey + 'S';
constexpr int Close = ExtendedKey + 'k';

// Each byte goes through unsigned char, so bytes above 0x7F become key codes 128 to 255 rather
// than negative ones.
std::vector<int> Typed(const std::string& text) {
  std::vector<int> keys;
  for (unsigned char c : text) keys.push_back(c);
  return keys;
}

std::vector<int> operator+(std::vector<int> a, const std::vector<int>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// Row 1 from column 40 is where the editor asks its questions, so the prompt and the echo land
// where the other tests read them.
std::string Answer(MemorySurface& surface, const std::vector<int>& keys) {
  surface.ScriptedKeys.assign(keys.begin(), keys.end());
  SetTextCursor(1, 40);
  return InputLine("? ");
}

TEST(AnswerItem, TakenAsOneItem) {
  // The item begins after leading blanks and tabs and ends at the first comma. A leading quote
  // takes commas into the item and runs to the line's end if it is never closed. Trailing blanks
  // stay, and the item is cut to 4096 characters.
  const std::pair<std::string, std::string> cases[] = {
      {"  my level, 2", "my level"},
      {"\"a,b\"", "a,b"},
      {"", ""},
      {"   ", ""},
      {"\t x", "x"},
      {"trailing  ", "trailing  "},
      {"ab\"c", "ab\"c"},
      {"  \"quoted\" rest", "quoted"},
      {"\"unclosed, still", "unclosed, still"},
      {",first", ""},
      {std::string(5000, 'w'), std::string(4096, 'w')},
  };
  for (const auto& [line, item] : cases) EXPECT_EQ(TakeAnswerItem(line), item) << "line '" << line << "'";
}

TEST(InputLine, EditingKeys) {
  const std::vector<int> longLine = Typed(std::string(140, 'a'));
  // Tab pads with blanks to the next multiple of 8 characters: "abc" gets 5. Esc clears the line,
  // and keys with no editing use are dropped. Up and Down move one 131-column row: Home then Down
  // puts the cursor at 131, where Z goes, and Up takes it back to 1. Down past the end stops at
  // the end.
  const std::pair<std::vector<int>, std::string> cases[] = {
      {Typed("abc") + std::vector<int>{Left, Left} + Typed("X") + std::vector<int>{Enter}, "aXbc"},
      {Typed("abc") + std::vector<int>{Backspace, Enter}, "ab"},
      {std::vector<int>{Backspace} + Typed("abc") + std::vector<int>{Home, Backspace, Delete, Enter}, "bc"},
      {Typed("abc") + std::vector<int>{Home, Right, Right, Right, Right, Delete} + Typed("d") + std::vector<int>{Enter}, "abcd"},
      {Typed("ab") + std::vector<int>{Esc} + Typed("c") + std::vector<int>{Enter}, "c"},
      {Typed("abc") + std::vector<int>{Tab} + Typed("d") + std::vector<int>{Enter}, "abc     d"},
      {Typed("x") + std::vector<int>{Tab} + Typed("y") + std::vector<int>{10}, "x       y"},
      {Typed("ab") + std::vector<int>{Home, End} + Typed("c") + std::vector<int>{Enter}, "abc"},
      {Typed("ab") + std::vector<int>{Close, 1, Up, Down, ExtendedKey + ';'} + Typed("c") + std::vector<int>{Enter}, "abc"},
      {longLine + std::vector<int>{Home, Down} + Typed("Z") + std::vector<int>{Up} + Typed("Y") + std::vector<int>{Enter},
       "aY" + std::string(130, 'a') + "Z" + std::string(9, 'a')},
      {Typed("ab") + std::vector<int>{Down, Left} + Typed("Q") + std::vector<int>{Enter}, "aQb"},
      {Typed("\xFF\x82") + std::vector<int>{Enter}, "\xFF\x82"},
  };
  for (const auto& [keys, expected] : cases) {
    MemorySurface& surface = testing::FreshScreen();
    EXPECT_EQ(Answer(surface, keys), expected);
  }
}

TEST(InputLine, DeleteAtTheEndBeeps) {
  MemorySurface& surface = testing::FreshScreen();
  EXPECT_EQ(Answer(surface, Typed("ab") + std::vector<int>{Delete, Enter}), "ab");
  ASSERT_EQ(surface.Beeps.size(), 1u);
  EXPECT_EQ(surface.Beeps[0], std::make_pair(1000, 250));
}

TEST(InputLine, EchoesAfterThePromptAndEndsWithALineBreak) {
  MemorySurface& surface = testing::FreshScreen();
  SetTextCursor(1, 40);
  PrintText(std::string(60, '='), PrintEnding::None);
  surface.ScriptedKeys.assign({'a', 'b', 'c', Home, Delete, Enter});
  SetTextCursor(1, 40);
  EXPECT_EQ(InputLine("Name: "), "bc");
  // The freed cell is blanked, and so is the cell where the input cursor stood
  // at the end of the answer; the rest stays.
  EXPECT_EQ(TextAt(1, 40, 11), "Name: bc  =");
  // The closing line break sends the next print to column 1 of row 2.
  PrintText("#", PrintEnding::None);
  EXPECT_EQ(TextAt(2, 1, 1), "#");
}

TEST(InputLine, LongAnswerRunsOnToTheNextRow) {
  MemorySurface& surface = testing::FreshScreen();
  // The 74-character prompt ends at column 113, so 18 letters fill columns 114 to 131 and the
  // other 12 wrap to row 2, followed by the blanked cursor cell. The next print then starts on row
  // 3.
  std::string prompt(74, 'p');
  std::vector<int> keys = Typed(std::string(30, 'z')) + std::vector<int>{Enter};
  surface.ScriptedKeys.assign(keys.begin(), keys.end());
  SetTextCursor(1, 40);
  EXPECT_EQ(InputLine(prompt), std::string(30, 'z'));
  EXPECT_EQ(TextAt(1, 114, 18), std::string(18, 'z'));
  EXPECT_EQ(TextAt(2, 1, 13), std::string(12, 'z') + " ");
  PrintText("#", PrintEnding::None);
  EXPECT_EQ(TextAt(3, 1, 1), "#");
}

TEST(InputLine, CursorIsALineOnTheBottomRowOfTheInsertionCell) {
  MemorySurface& surface = testing::FreshScreen();
  std::vector<uint32_t> bottom;
  // The hook runs while InputLine waits for keys. It samples the bottom pixel row, y 7, of the
  // 8-pixel-wide cell, then gives Enter and removes itself so it runs only once.
  surface.OnGather = [&] {
    // Column 42 is right after the prompt "? " written from column 40.
    for (int x = 0; x < 8; ++x) bottom.push_back(testing::PixelAt(41 * 8 + x, 7));
    surface.ScriptedKeys.assign({Enter});
    surface.OnGather = nullptr;
  };
  SetTextCursor(1, 40);
  EXPECT_EQ(InputLine("? "), "");
  EXPECT_EQ(bottom, std::vector<uint32_t>(8, TextForeground));
  EXPECT_EQ(testing::PixelAt(41 * 8, 7), TextBackground);  // taken away again
}

// The key that answers a message is taken: it does nothing else. Keys typed
// ahead of it stay queued, in their order.
TEST(WaitForKey, TakesTheKeyThatAnswersAndLeavesTheKeysBeforeIt) {
  MemorySurface& surface = testing::FreshScreen();
  surface.ScriptedKeys.assign({'q'});
  WaitForKey();
  EXPECT_EQ(ReadKey(), "");

  // A key that arrived after the last read ends the wait at once, and is taken.
  QueueKey('j');
  QueueKey('z');
  // Both keys arrived since the last read. The wait takes 'z', the later one, and leaves 'j'
  // queued.
  WaitForKey();
  EXPECT_EQ(ReadKey(), "j");
  EXPECT_EQ(ReadKey(), "");
  EXPECT_THROW(WaitForKey(), InputExhausted);  // the read cleared the flag: it would wait
}

}  // namespace
}  // namespace terrafix
