// The editor in a terminal that shows the level: the views drawn in colour
// (24-bit, 256 colours, or initials without colour), every cell under the
// pointer hit exactly at each zoom, the box outlined, the layout for the
// terminal's size and its resizes, what it writes, and input a terminal can
// send that no user means.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "console_editor.h"
#include "display/tile_colours.h"
#include "files/load_save_commands.h"
#include "formats/classic_world.h"
#include "level/block_names.h"
#include "level/editor_state.h"
#include "platform/terminal/palette_colours.h"

namespace terrafix {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using testing::ConsoleEditor;
using testing::ConsoleStart;
using testing::ShownCell;
using testing::TextCell;

// A small level with a different tile in most cells, air among them.
constexpr int Width = 6, Length = 5, Height = 4;
TileId SmallLevelTile(int x, int y, int z) {
  constexpr TileId Tiles[] = {1, 0, 2, 3, 4, 5, 8, 0, 10, 12, 13, 17, 18};
  return Tiles[(x + 2 * y + 3 * z) % std::size(Tiles)];
}

void WriteWorld(const fs::path& file, const std::function<TileId(int, int, int)>& tile, int width, int length,
                int height) {
  Level level;
  level.Width = width, level.Length = length, level.Height = height;
  level.Cells.assign(size_t(width) * length * height, 0);
  level.TopPlane.assign(size_t(width) * length, 0);
  for (int z = 0; z < height; ++z)
    for (int y = 0; y < length; ++y)
      for (int x = 0; x < width; ++x) WriteCell(level, x, y, z, tile(x, y, z));
  level.Form.Of = LevelForm::Kind::ClassicWorld;
  std::vector<uint8_t> before, after;
  size_t time = 0;
  NewClassicWorld(level, "small", 0, MiddleSpawn(level), before, after, time);
  testing::WriteGzipped(file, std::string(before.begin(), before.end()) +
                                  std::string(level.Cells.begin(), level.Cells.end()) +
                                  std::string(after.begin(), after.end()));
}

// The editor in a folder of its own, on small.cw.
struct SmallLevelEditor {
  explicit SmallLevelEditor(ConsoleStart start = {}) {
    WriteWorld(folder.Path() / "small.cw", SmallLevelTile, Width, Length, Height);
    start.Arguments = "small.cw";
    editor = std::make_unique<ConsoleEditor>(folder.Path(), start);
  }
  testing::WorkingFolder folder;
  std::unique_ptr<ConsoleEditor> editor;
};

// How the views of the small level lie in a terminal of 140 x 80: the view
// cell in column c, row r of the views' grid (the top view's x and y, side
// view A's 7 + y and 3 - z, side view B's 7 + x and 8 - z) covers `Across`
// characters from column 32 + c Across and `Down` rows from row 5 + r Down.
struct Zoom {
  int Across, Down;
};
constexpr Zoom Zooms[] = {{1, 1}, {2, 1}, {4, 2}};  // zoom x1, x2 (the start), x3

struct ViewCellPlace {
  SliceView View;
  int X, Y, Z;         // the level's cell
  int Column, Row;     // in the views' grid
};

// Every cell of the three views with the top view on `layer` and side views
// A and B on x = 0 and y = 0.
std::vector<ViewCellPlace> SmallLevelViewCells(int layer) {
  std::vector<ViewCellPlace> cells;
  for (int y = 0; y < Length; ++y)
    for (int x = 0; x < Width; ++x) cells.push_back({SliceView::Top, x, y, layer, x, y});
  for (int z = 0; z < Height; ++z) {
    for (int y = 0; y < Length; ++y) cells.push_back({SliceView::SideA, 0, y, z, Width + 1 + y, Height - 1 - z});
    for (int x = 0; x < Width; ++x) cells.push_back({SliceView::SideB, x, 0, z, Width + 1 + x, 2 * Height - z});
  }
  return cells;
}

std::vector<TextCell> CharactersOf(const ViewCellPlace& cell, const Zoom& zoom) {
  std::vector<TextCell> characters;
  for (int r = 0; r < zoom.Down; ++r)
    for (int c = 0; c < zoom.Across; ++c)
      characters.push_back({5 + cell.Row * zoom.Down + r, 32 + cell.Column * zoom.Across + c});
  return characters;
}

// The tile a view cell shows and the one behind it, as the window draws them.
void OwnAndBehind(const ViewCellPlace& c, TileId& own, TileId& behind) {
  own = SmallLevelTile(c.X, c.Y, c.Z);
  behind = own;
  if (c.View == SliceView::Top && c.Z >= 1) behind = SmallLevelTile(c.X, c.Y, c.Z - 1);
  if (c.View == SliceView::SideA) behind = SmallLevelTile(c.X + 1, c.Y, c.Z);
  if (c.View == SliceView::SideB) behind = SmallLevelTile(c.X, c.Y + 1, c.Z);
}

uint32_t ExpectedColour(const ViewCellPlace& c) {
  TileId own, behind;
  OwnAndBehind(c, own, behind);
  return own != 0 ? TileColour(own, 1) : TileColour(behind, 2);
}

std::string ExpectedInitial(const ViewCellPlace& c) {
  TileId own, behind;
  OwnAndBehind(c, own, behind);
  const TileId shown = own != 0 ? own : behind;
  return shown == 0 ? " " : BlockName(shown).substr(0, 1);
}

// Each character of every view cell against the level, through `expected`.
void ExpectViewsShow(ConsoleEditor& editor, int layer, const std::function<bool(const ShownCell&, const ViewCellPlace&)>& expected) {
  const std::vector<std::vector<ShownCell>> screen = editor.ColouredScreen();
  for (const ViewCellPlace& cell : SmallLevelViewCells(layer)) {
    for (const TextCell& at : CharactersOf(cell, Zooms[1])) {
      const ShownCell shown = at.Row <= int(screen.size()) && at.Column <= int(screen[at.Row - 1].size())
                                  ? screen[at.Row - 1][at.Column - 1]
                                  : ShownCell{};
      EXPECT_TRUE(expected(shown, cell)) << "view " << int(cell.View) << " cell " << cell.X << "," << cell.Y << ","
                                         << cell.Z << " at row " << at.Row << ", column " << at.Column << " shows '"
                                         << shown.Text << "' " << std::hex << shown.Fore << " on " << shown.Back;
    }
  }
}

// Waits up to 10 s for the character at `row`, `column` to show `colour`
// behind it: what the terminal shows last of a screen drawn again.
bool ShowsBackground(ConsoleEditor& editor, int row, int column, uint32_t colour) {
  for (int i = 0; i < 500; ++i) {
    if (editor.CellAt(row, column).Back == colour) return true;
    std::this_thread::sleep_for(20ms);
  }
  return false;
}

// The readouts are on, and the layer one up: air cells show the layer below.
bool Ready(ConsoleEditor& editor) {
  if (!editor.Shows(2, 40, "   x: 0          y: 0          z: 0 ")) return false;
  editor.Type("b");
  return editor.Shows(2, 40, "   x: 0          y: 0          z: 1 ");
}

TEST(TerminalViews, EveryViewCellInItsTilesColourAt24Bits) {
  SmallLevelEditor e({.Environment = "COLORTERM=truecolor"});
  ASSERT_TRUE(Ready(*e.editor));
  ExpectViewsShow(*e.editor, 1, [](const ShownCell& shown, const ViewCellPlace& cell) {
    return shown.Back == ExpectedColour(cell) && shown.Text == " ";
  });
}

TEST(TerminalViews, EveryViewCellInThe256ColoursNearestItsTile) {
  SmallLevelEditor e({.Environment = "COLORTERM="});
  ASSERT_TRUE(Ready(*e.editor));
  ExpectViewsShow(*e.editor, 1, [](const ShownCell& shown, const ViewCellPlace& cell) {
    return shown.Back == testing::PaletteColour + uint32_t(NearestPaletteEntry(ExpectedColour(cell)));
  });
}

// Without colour (NO_COLOR, or a dumb terminal) each cell shows the initial
// of its block's name, or of the block behind an air cell; air is blank.
TEST(TerminalViews, WithoutColourEveryViewCellShowsItsBlocksInitial) {
  for (const char* environment : {"NO_COLOR=1 COLORTERM=truecolor", "TERM=dumb"}) {
    SCOPED_TRACE(environment);
    SmallLevelEditor e({.Environment = environment});
    ASSERT_TRUE(Ready(*e.editor));
    ExpectViewsShow(*e.editor, 1, [](const ShownCell& shown, const ViewCellPlace& cell) {
      return shown.Text == ExpectedInitial(cell) && shown.Back == 0;
    });
  }
}

TEST(TerminalPalette, NearestEntries) {
  EXPECT_EQ(NearestPaletteEntry(0xFF000000), 16);
  EXPECT_EQ(NearestPaletteEntry(0xFFFFFFFF), 231);
  EXPECT_EQ(NearestPaletteEntry(0xFFFF0000), 196);
  EXPECT_EQ(NearestPaletteEntry(0xFF00C800), 40);   // grass: (0, 215, 0), nearer than (0, 175, 0)
  EXPECT_EQ(NearestPaletteEntry(0xFF808080), 244);  // a grey: the greys' 128
  EXPECT_EQ(NearestPaletteEntry(0xFF5A5A5A), 240);  // darker stones: the greys' 88
}

// The pointer on each character of each view cell reads as that cell (the
// cell under the pointer is named below the palette), at each zoom; and a
// click paints the cell it is on, read back from the saved level.
TEST(TerminalViews, ThePointerOnEveryCharacterHitsItsCell) {
  SmallLevelEditor e;
  ConsoleEditor& editor = *e.editor;
  ASSERT_TRUE(Ready(editor));
  const int zoomBoxColumns[] = {1, 11, 21};
  for (int zoom = 0; zoom < 3; ++zoom) {
    SCOPED_TRACE("zoom x" + std::to_string(zoom + 1));
    ASSERT_TRUE(editor.Click(testing::OptionsRow + 1, zoomBoxColumns[zoom]));
    for (const ViewCellPlace& cell : SmallLevelViewCells(1)) {
      const std::string said = "at " + std::to_string(cell.X) + "," + std::to_string(cell.Y) + "," +
                               std::to_string(cell.Z) + " " + BlockName(SmallLevelTile(cell.X, cell.Y, cell.Z)) + " ";
      std::vector<TextCell> characters = CharactersOf(cell, Zooms[zoom]);
      if (characters.size() > 2) characters = {characters.front(), characters.back()};  // two corners of the largest
      for (const TextCell& at : characters) {
        ASSERT_TRUE(editor.PointerReadAt(at));
        ASSERT_TRUE(editor.Shows(testing::OptionsRow + 18, 1, said)) << "at row " << at.Row << ", column " << at.Column;
      }
    }
  }
  // At zoom x1, one character a cell: stone on every other cell of layer 1.
  ASSERT_TRUE(editor.Click(testing::OptionsRow + 1, zoomBoxColumns[0]));
  ASSERT_TRUE(editor.Click(testing::StoneRow, testing::PaletteColumn));
  for (const ViewCellPlace& cell : SmallLevelViewCells(1)) {
    if (cell.View == SliceView::Top && (cell.X + cell.Y) % 2 == 0) {
      ASSERT_TRUE(editor.Click(CharactersOf(cell, Zooms[0])[0]));
    }
  }
  ASSERT_TRUE(editor.Save("painted.cw", "File saved as 'painted.cw'"));
  const std::string saved = testing::Gunzip(e.folder.Path() / "painted.cw");
  const size_t cells = saved.find("BlockArray") + 14;
  for (int z = 0; z < Height; ++z)
    for (int y = 0; y < Length; ++y)
      for (int x = 0; x < Width; ++x) {
        const TileId expected = z == 1 && (x + y) % 2 == 0 ? 1 : SmallLevelTile(x, y, z);
        EXPECT_EQ(saved[cells + size_t((z * Length + y) * Width + x)], expected) << x << "," << y << "," << z;
      }
}

// Two drags with Alt held make a box: the top view outlines it with line
// glyphs in the box's colour; side view A, its slice moved into the box,
// shows the one layer of it as one row.
TEST(TerminalViews, ABoxByTwoDragsIsOutlined) {
  SmallLevelEditor e({.Environment = "COLORTERM=truecolor"});
  ConsoleEditor& editor = *e.editor;
  ASSERT_TRUE(Ready(editor));
  auto at = [](TextCell c) { return std::to_string(c.Column) + ";" + std::to_string(c.Row); };
  const TextCell from = testing::TopViewCell(1, 1), to = testing::TopViewCell(4, 3);
  editor.SendBytes("\x1B[<8;" + at(from) + "M");
  editor.SendBytes("\x1B[<40;" + at(to) + "M");
  editor.SendBytes("\x1B[<8;" + at(to) + "m");
  ASSERT_TRUE(editor.Shows(3, 66, "box 1..4 x 1..3 x 1..1: 4 x 3 x 1 = 12"));
  // Cells 1..4 across are columns 34 to 41, rows 1..3 are rows 6 to 8.
  const char* expected[] = {"┌──────┐", "│      │", "└──────┘"};
  for (int row = 0; row < 3; ++row) {
    std::string shown;
    for (int column = 34; column <= 41; ++column) {
      const ShownCell c = editor.CellAt(6 + row, column);
      const bool edge = row != 1 || column == 34 || column == 41;
      shown += c.Text;
      if (edge) {
        EXPECT_EQ(c.Fore, 0xFF00FFFFu) << row << "," << column;
      }
    }
    EXPECT_EQ(shown, expected[row]);
  }
  editor.Type("j");  // side view A to x = 1, in the box: y 1..3 at z = 1, row 7, columns 48 to 53
  ASSERT_TRUE(editor.Shows(2, 40, "   x: 1 "));
  EXPECT_EQ(editor.At(7, 48, 6), "[────]");
  EXPECT_EQ(editor.At(6, 48, 6), "      ");

  // A right drag, while it is held, outlines its rectangle in the fill's colour.
  editor.SendBytes("\x1B[<2;" + at(testing::TopViewCell(0, 0)) + "M");
  editor.SendBytes("\x1B[<34;" + at(testing::TopViewCell(1, 0)) + "M");
  ASSERT_TRUE(editor.Shows(5, 32, "[──]"));
  EXPECT_EQ(editor.CellAt(5, 32).Fore, 0xFFFF00FFu);
  editor.SendBytes("\x1B[<2;" + at(testing::TopViewCell(1, 0)) + "m");
  ASSERT_TRUE(editor.Shows(5, 32, "    "));
  editor.Type("z");  // the level as it was loaded: nothing left unsaved
  ASSERT_TRUE(editor.Shows(1, 40, "Undid "));
}

// Ctrl + click on a view moves the other views' slices to its cell.
TEST(TerminalViews, CtrlClickMovesTheSlices) {
  SmallLevelEditor e;
  ConsoleEditor& editor = *e.editor;
  ASSERT_TRUE(Ready(editor));
  auto ctrlClick = [&](TextCell c) {
    const std::string at = std::to_string(c.Column) + ";" + std::to_string(c.Row);
    editor.SendBytes("\x1B[<16;" + at + "M\x1B[<16;" + at + "m");
  };
  ctrlClick(testing::TopViewCell(3, 2));
  ASSERT_TRUE(editor.Shows(2, 40, "   x: 3          y: 2          z: 1 "));
  // Side view A is now at x = 3, 7 cells right of the top view: y 4, z 2
  // at column 32 + 2 (7 + 4), row 5 + 3 - 2.
  ctrlClick({6, 54});
  ASSERT_TRUE(editor.Shows(2, 40, "   x: 3          y: 4          z: 2 "));
  editor.Type("z");
  ASSERT_TRUE(editor.Shows(1, 40, "Nothing to undo"));  // nothing was painted
}

// A resize while a question is typed lays the views out again at once and
// keeps the question and what was typed; too small a terminal says so on
// row 1, and a large one shows the views wider.
TEST(TerminalViews, ResizedInTheMiddleOfAQuestion) {
  ConsoleEditor editor({.Environment = "COLORTERM=truecolor"});
  ASSERT_TRUE(editor.Shows(1, 1, "Terrafix v0.5"));
  ASSERT_TRUE(editor.Click(1, 53, std::string(SavePrompt)));
  editor.Type("cas");
  editor.Tmux("resize-window -t editor -x 60 -y 20");
  ASSERT_TRUE(editor.Shows(1, 40, std::string(SavePrompt).substr(0, 21)));
  editor.Tmux("resize-window -t editor -x 1 -y 1");
  editor.Tmux("resize-window -t editor -x 200 -y 60");
  // Laid out again at once, the question still open: side view A reaches
  // column 199 (see below).
  ASSERT_TRUE(ShowsBackground(editor, 5, 199, 0xFF000000u));
  ASSERT_TRUE(editor.Shows(1, 40, std::string(SavePrompt) + "cas"));
  editor.Tmux("resize-window -t editor -x 140 -y 80");
  ASSERT_TRUE(ShowsBackground(editor, 5, 140, 0u));  // at 140 columns side view A ends before the last
  ASSERT_TRUE(editor.Shows(1, 40, std::string(SavePrompt) + "cas"));
  editor.Type("tle");
  editor.Enter();
  ASSERT_TRUE(editor.Shows(1, 40, "File saved as 'castle'"));
  EXPECT_TRUE(fs::exists(editor.Path() / "castle.dat"));
  editor.Tmux("resize-window -t editor -x 60 -y 20");
  editor.Type(" ");
  ASSERT_TRUE(editor.Shows(1, 1, "Too small: needs 80 x 24"));
  editor.Tmux("resize-window -t editor -x 200 -y 60");
  editor.Type("j");
  ASSERT_TRUE(editor.Shows(1, 1, "Terrafix v0.5 "));
  // 169 columns for the views: 41 cells of the top view (to column 113),
  // a gap of one cell, then side view A (42 cells wide) from column 116 to 199.
  ASSERT_TRUE(ShowsBackground(editor, 5, 199, 0xFF000000u));
  EXPECT_EQ(editor.CellAt(5, 200).Back, 0u);
  EXPECT_EQ(editor.CellAt(5, 113).Back, 0xFF000000u);  // the top view's last cell: air on air
  EXPECT_EQ(editor.CellAt(5, 114).Back, 0u);           // the gap: the terminal's own
  EXPECT_EQ(editor.CellAt(5, 115).Back, 0u);
  EXPECT_EQ(editor.CellAt(5, 116).Back, 0xFF000000u);
}

// At 80 x 24 every part shows: the palette, the current block by name, the
// cell under the pointer and the box; nothing says the terminal is small.
TEST(TerminalViews, EveryPartShowsAt80By24) {
  ConsoleEditor editor({.Columns = 80, .Rows = 24});
  ASSERT_TRUE(editor.Shows(1, 1, "Terrafix v0.5 "));
  EXPECT_EQ(editor.At(1, 40, 25), testing::MenuLine);
  EXPECT_EQ(editor.At(testing::PaletteRow(11), 2, 5), "plant");
  ASSERT_TRUE(editor.Click(testing::PaletteRow(9), testing::PaletteColumn));  // gravel
  ASSERT_TRUE(editor.Shows(22, 1, "  Gravel "));
  EXPECT_EQ(editor.At(21, 1, 14), " current tile:");
  ASSERT_TRUE(editor.PointerReadAt(testing::TopViewCell(3, 2)));
  ASSERT_TRUE(editor.Shows(23, 1, "at 3,2,0 Air "));
  editor.Type("a");
  ASSERT_TRUE(editor.Shows(24, 1, "box 256 x 256 x 64"));
}

// What the editor writes to the terminal: nothing while idle, little for a
// painted cell, and a whole screen of hills in 24-bit colour at 200 x 60
// within 64 KiB.
TEST(TerminalViews, WhatTheTerminalIsSent) {
  testing::WorkingFolder folder;
  // Hills: grass on dirt on stone, water in the valleys below height 30.
  auto hills = [](int x, int y, int z) -> TileId {
    const int ground = 28 + (x * 7 % 23 + y * 5 % 19) / 4 + ((x / 16 + y / 16) % 3) * 2;
    if (z < ground - 4) return 1;
    if (z < ground) return 3;
    if (z == ground) return 2;
    return z < 31 ? 8 : 0;
  };
  WriteWorld(folder.Path() / "hills.cw", hills, 128, 128, 64);
  ConsoleEditor editor(folder.Path(), {.Environment = "COLORTERM=truecolor", .Arguments = "hills.cw",
                                       .Columns = 200, .Rows = 60});
  ASSERT_TRUE(editor.Shows(2, 40, "   x: 0 "));
  for (int i = 0; i < 31; ++i) editor.Type("b");
  ASSERT_TRUE(editor.Shows(2, 71, "z: 31 "));
  const fs::path output = folder.Path() / "output";
  editor.RecordOutput(output);
  auto settled = [&] {  // once nothing more comes for half a second
    std::error_code error;
    uintmax_t size = fs::file_size(output, error);
    for (int i = 0; i < 50; ++i) {
      std::this_thread::sleep_for(100ms);
      const uintmax_t now = fs::file_size(output, error);
      if (now == size && i >= 4) return error ? uintmax_t{0} : now;
      if (now != size) i = 0;
      size = now;
    }
    return size;
  };
  ASSERT_TRUE(editor.PointerReadAt(40, 100));
  const uintmax_t before = settled();
  std::this_thread::sleep_for(1s);
  EXPECT_EQ(settled(), before) << "an idle editor writes nothing";

  // One cell painted: the cell's two characters and the readouts that name it.
  ASSERT_TRUE(editor.Click(testing::StoneRow, testing::PaletteColumn));
  ASSERT_TRUE(editor.PointerReadAt(testing::TopViewCell(10, 10)));
  const uintmax_t beforePaint = settled();
  ASSERT_TRUE(editor.Click(testing::TopViewCell(10, 10)));
  ASSERT_TRUE(editor.Shows(23, 1, "at 10,10,31 Stone "));
  EXPECT_LT(settled() - beforePaint, 1024u);

  // A resize draws everything again: the whole screen, hills and all.
  editor.Tmux("resize-window -t editor -x 200 -y 59");
  const uintmax_t beforeRedraw = settled();
  editor.Tmux("resize-window -t editor -x 200 -y 60");
  const uintmax_t redraw = settled() - beforeRedraw;
  EXPECT_GT(redraw, 200u * 50) << "every character of the views, at least one byte each";
  EXPECT_LT(redraw, 64u * 1024);
  EXPECT_EQ(editor.At(1, 1, 13), "Terrafix v0.5");
}

// Input no user means: a paste of 10,000 characters into a question, a
// terminal resized to 1 x 1 and back, a mouse report past the terminal,
// and no TERM at all. The editor keeps working through all of it.
TEST(TerminalViews, InputNoUserMeans) {
  ConsoleEditor editor({.Before = "unset TERM"});
  ASSERT_TRUE(editor.Shows(1, 1, "Terrafix v0.5"));
  EXPECT_EQ(editor.CellAt(testing::StoneRow, testing::PaletteColumn).Back,
            testing::PaletteColour + uint32_t(NearestPaletteEntry(TileColour(1, 1))))
      << "no TERM: 256 colours";
  ASSERT_TRUE(editor.Click(1, 53, std::string(SavePrompt)));
  std::string paste;
  for (int i = 0; i < 10'000; ++i) paste += char('a' + i % 26);
  testing::WriteWholeFile(editor.Path() / "paste", paste);
  editor.Tmux("load-buffer -b long '" + (editor.Path() / "paste").string() + "'");
  editor.Tmux("paste-buffer -b long -t editor");
  ASSERT_TRUE(editor.Shows(2, 1, paste.substr(24, 26)));  // the answer runs on below row 1
  editor.Key("Escape");  // clears the answer, and a blank answer cancels
  ASSERT_TRUE(editor.Shows(1, 40, std::string(SavePrompt) + " "));
  editor.Enter();
  ASSERT_TRUE(editor.Shows(1, 40, testing::MenuLine));
  editor.Tmux("resize-window -t editor -x 1 -y 1");
  editor.SendBytes("\x1B[<0;50;50M\x1B[<0;50;50m");  // past a terminal of 1 x 1
  editor.Type("j");
  editor.Tmux("resize-window -t editor -x 140 -y 80");
  editor.Type("j");
  ASSERT_TRUE(editor.Shows(2, 40, "   x: 2 "));
  EXPECT_EQ(editor.At(1, 1, 13), "Terrafix v0.5");
  EXPECT_EQ(editor.At(1, 40, 25), testing::MenuLine);
  ASSERT_TRUE(editor.Click(testing::StoneRow, testing::PaletteColumn));
  EXPECT_TRUE(editor.Shows(testing::OptionsRow + 17, 1, "  Stone "));
}

}  // namespace
}  // namespace terrafix
