/*
 * Tests the quit and New confirmations on a scripted in-memory screen. Answers such as "yes", a
 * blank line or "no" are asked again. Yes to quit ends the program by throwing ProgramEnded. Yes
 * to New asks a size, lays fresh terrain at it and reads headers.dat into the header again. A
 * refused size leaves the level as it was.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <tuple>

#include "editor/confirmations.h"
#include "memory_screen.h"
#include "platform/screen/screen.h"

namespace terrafix {
namespace {

using testing::TextAt;

TEST(ConfirmQuit, AskedAgainUntilYesOrNo) {
  MemorySurface& surface = testing::FreshScreen();
  // "yes", a blank line and "no" are each refused and asked again; the capital N is the first
  // answer taken, so every scripted key is used up.
  testing::ScriptKeys(surface, "yes\r\rno\rN\r");
  ConfirmQuit();  // returns: the answer was n
  EXPECT_TRUE(surface.ScriptedKeys.empty());
  EXPECT_EQ(TextAt(1, 40, 49), std::string(QuitQuestion) + "N");  // asked again at the same place

  testing::ScriptKeys(surface, "Y\r");
  // A yes ends the program by throwing ProgramEnded with status 0, caught here so the test goes
  // on.
  try {
    ConfirmQuit();
    ADD_FAILURE() << "the program did not end";
  } catch (const ProgramEnded& ended) {
    EXPECT_EQ(ended.Status, 0);
  }
}

TEST(ConfirmNew, YesLaysDownTerrainAndReadsTheTemplateAgain) {
  testing::WorkingFolder folder;
  // The 394 'H' bytes tell the template read again apart from the 'L' bytes a load leaves.
  testing::WriteWholeFile("headers.dat", std::string(394, 'H'));
  auto grid = std::make_unique<Level>();
  WriteCell(*grid, 5, 5, 40, 7);
  WriteCell(*grid, 5, 5, 64, 9);  // the extra plane survives New
  HeaderTemplate header;
  header.HeaderBytes.fill('L');  // as a load leaves it

  MemorySurface& surface = testing::FreshScreen();
  testing::ScriptKeys(surface, "n\r");
  ConfirmNew(*grid, header);
  EXPECT_EQ(ReadCell(*grid, 5, 5, 40), 7);
  EXPECT_EQ(header.HeaderBytes[0], 'L');

  // The x is refused and asked again; y and then a blank size give 256 x 256 x 64.
  testing::ScriptKeys(surface, "x\ry\r\r");  // a blank size: 256 x 256 x 64
  ConfirmNew(*grid, header);
  EXPECT_EQ(header.HeaderBytes[0], 'H');
  // Stone to height 25, dirt from 26 to 30, grass at 31 and air from 32; the painted cell at 40 is
  // cleared.
  const std::tuple<int, int, int, TileId> cells[] = {
      {0, 0, 25, 1}, {0, 0, 26, 3}, {255, 255, 30, 3}, {128, 200, 31, 2}, {0, 0, 32, 0},
      {5, 5, 40, 0}, {5, 5, 64, 9},
  };
  for (auto [x, y, z, tile] : cells) EXPECT_EQ(ReadCell(*grid, x, y, z), tile) << x << "," << y << "," << z;
}

// New asks the size: W L H or W x L x H; anything else, or more than the
// machine has memory for, is refused with why and changes nothing.
TEST(ConfirmNew, TheSizeAskedAndEverySizeThatIsNoneRefused) {
  testing::WorkingFolder folder;
  HeaderTemplate header;
  MemorySurface& surface = testing::FreshScreen();
  for (const char* size : {"10 x 20 x 8", "10 20 8", " 10x20X8 "}) {
    auto grid = std::make_unique<Level>();
    testing::ScriptKeys(surface, std::string("y\r") + size + "\r");
    ASSERT_TRUE(ConfirmNew(*grid, header)) << size;
    EXPECT_EQ(std::make_tuple(grid->Width, grid->Length, grid->Height), std::make_tuple(10, 20, 8)) << size;
    // For height 8 the grass sits at 3, as it sits at 31 for height 64: half the height less one.
    EXPECT_EQ(ReadCell(*grid, 9, 19, 3), 2) << "grass halfway up";
  }
  const std::pair<const char*, const char*> refused[] = {
      {"0 5 5", "'0 5 5' is no size: type width, length and height, each 1 to 32767, press any key"},
      {"32768 1 1", "'32768 1 1' is no size"},
      {"abc", "'abc' is no size"},
      {"-5 5 5", "'-5 5 5' is no size"},
      {"5 5", "'5 5' is no size"},
      {"5 5 5 5", "'5 5 5 5' is no size"},
      {"32767 32767 32767", "A level of 32767 x 32767 x 32767 needs "},
  };
  for (const auto& [size, said] : refused) {
    auto grid = std::make_unique<Level>();
    WriteCell(*grid, 1, 2, 3, 7);
    // The trailing space is the key that dismisses the refusal.
    testing::ScriptKeys(surface, std::string("y\r") + size + "\r ");
    EXPECT_FALSE(ConfirmNew(*grid, header)) << size;
    EXPECT_EQ(testing::TextAt(1, 40, static_cast<int>(std::strlen(said))), said);
    EXPECT_EQ(ReadCell(*grid, 1, 2, 3), 7) << "the level as it was";
  }
}

}  // namespace
}  // namespace terrafix
