/*
 * Lays out and draws the toolbar: the menu squares, the option and palette boxes with their labels
 * and marks, the current-tile box and the readout lines. WindowBoxes holds every box where a
 * window puts it, and ToolbarBoxes shifts the option and palette boxes to the state's options
 * position; drawing and hit tests take their boxes from that result. DrawToolbar writes text and
 * boxes in an order that keeps boxes from being painted over and then marks the chosen entries,
 * while PaintToolbarCells repaints boxes and marks alone. TileName pairs the palette boxes' Values
 * with PaletteLabels by index.
 */
#include "display/toolbar.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <span>
#include <string_view>

#include "display/tile_colours.h"
#include "display/view_geometry.h"
#include "level/block_names.h"
#include "platform/screen/screen.h"
#include "platform/text/number_text.h"

namespace terrafix {

namespace {

using enum ToolbarAction;
// Given as ColourTile to every box that is not a palette box; ToolbarBoxColour reads ColourTile
// only for SetTile boxes, so this value is never drawn.
constexpr TileId NoTile = 0;
constexpr TileId AirSwatchTile = 19;  // air has no colour of its own; its box shows white

// Where the window has them, its option lines from WindowOptionsRow and
// WindowOptionsColumn.
constexpr ToolbarBoxList WindowBoxes = {{
    {312, 0, 318, 6, NewLevel, 0, NoTile},
    {361, 0, 367, 6, Load, 0, NoTile},
    {416, 0, 422, 6, Save, 0, NoTile},
    {472, 0, 479, 6, Quit, 0, NoTile},
    {800, 440, 807, 446, SetViewMode, 2, NoTile},
    {848, 440, 855, 446, SetViewMode, 1, NoTile},
    {976, 440, 983, 446, SetViewMode, 3, NoTile},
    {800, 448, 807, 454, SetZoom, 1, NoTile},
    {880, 448, 887, 454, SetZoom, 2, NoTile},
    {960, 448, 967, 454, SetZoom, 3, NoTile},
    {984, 456, 991, 462, ToggleGrid, 0, NoTile},
    {800, 464, 807, 470, SetTile, 0, AirSwatchTile},
    {800, 472, 807, 478, SetTile, 1, 1},
    {800, 480, 807, 486, SetTile, 2, 2},
    {800, 488, 807, 494, SetTile, 3, 3},
    {800, 496, 807, 502, SetTile, 4, 4},
    {800, 504, 807, 510, SetTile, 5, 5},
    {800, 512, 807, 518, SetTile, 8, 8},
    {800, 520, 807, 526, SetTile, 10, 10},
    {800, 528, 807, 534, SetTile, 12, 12},
    {800, 536, 807, 542, SetTile, 13, 13},
    {800, 544, 807, 550, SetTile, 17, 17},
    {800, 552, 807, 558, SetTile, 18, 18},
}};

// Indices into WindowBoxes and into ToolbarBoxes' result, which keeps the same order: layouts at 4
// to 6, zooms at 7 to 9, the grid at 10 and the twelve palette boxes at 11 to 22. Reordering
// WindowBoxes means changing these.
constexpr size_t FirstLayoutBox = 4, FirstZoomBox = 7, GridBox = 10, FirstPaletteBox = 11;

constexpr std::string_view TitleLines[] = {
    "Terrafix v0.5",
    "Slice editor by the Terrafix authors",
    "Made in 2026 by the Terrafix authors.",
};
// The build stops if either of these two lines changes length.
static_assert(TitleLines[1].size() == 36 && TitleLines[2].size() == 37);

// One label per palette box, in the palette boxes' order: DrawToolbar writes label i beside box 11
// + i and TileName pairs them by the same index, so both lists must stay twelve long.
constexpr std::string_view PaletteLabels[] = {"air",  "stone", "grass", "dirt",   "darker stones", "wood",
                                              "water", "lava", "sand",  "gravel", "tree wood",     "plant"};
// Rows and columns from where the option lines begin.
constexpr int32_t ZoomLine = 1, GridLine = 2, GridColumn = 23, FirstPaletteLine = 3, CurrentLine = 16;
// The 14 characters of " current tile:" written at OptionsColumn fill columns OptionsColumn to
// OptionsColumn + 13, so the box at OptionsColumn + CurrentBoxColumn sits just after the colon.
constexpr int32_t CurrentBoxColumn = 14;
// On a terminal, more lines below: the current block's name, the cell under
// the pointer and the box's size, within the options' width.
constexpr int32_t CurrentNameLine = 17, PointerLine = 18, BoxSizeLine = 19, PanelWidth = 30;
constexpr char32_t CurrentMark = U'\u2022';  // a bullet on the current layout, zoom, grid and tile
// The same column the menu line starts at on row 1, so rows 1 to 3 line up.
constexpr int ReadoutColumn = 40;
constexpr int BoxReadoutColumn = 66;  // past the pointer's readouts

// A box's text cell, from 1.
int32_t RowOf(const ToolbarBox& b) { return b.Top / TextCellPixels + 1; }
int32_t ColumnOf(const ToolbarBox& b) { return b.Left / TextCellPixels + 1; }

// Black on a light colour, white on a dark one.
uint32_t MarkColourOn(uint32_t colour) {
  // Red counts twice, green five times, blue once; the weights add up to 8, so the test asks
  // whether the weighted mean passes 128. White gives 2040 > 1024 and a black mark; pure blue
  // gives 255 and a white mark.
  const uint32_t r = (colour >> 16) & 0xFF, g = (colour >> 8) & 0xFF, b = colour & 0xFF;
  return 2 * r + 5 * g + b > 8 * 128 ? 0xFF000000 : 0xFFFFFFFF;
}

// The bullet goes on the box's top-left text cell, in a colour chosen against the box's own so it
// stays visible on any palette colour.
void MarkBox(const ToolbarBox& b) {
  MarkTextCell(RowOf(b), ColumnOf(b), CurrentMark, MarkColourOn(ToolbarBoxColour(b)));
}

void DrawToolbarBox(const ToolbarBox& b) {
  DrawBox(static_cast<float>(b.Left), static_cast<float>(b.Top), static_cast<float>(b.Right),
          static_cast<float>(b.Bottom), ToolbarBoxColour(b), true);
}

// Draws boxes[first] up to boxes[first + count - 1]; callers keep first + count within the 23
// boxes.
void DrawBoxes(const ToolbarBoxList& boxes, size_t first, size_t count) {
  for (size_t i = first; i < first + count; ++i) DrawToolbarBox(boxes[i]);
}

// The cursor is set first so each line starts at the given cell whatever was printed before it.
void WriteLine(int32_t row, int32_t column, std::string_view text) {
  SetTextCursor(row, column);
  PrintText(text, PrintEnding::LineBreak);
}

}  // namespace

// The four menu squares keep their window place; each later box moves by the options' offset in
// text cells, in pixels. With OptionsColumn two more than WindowOptionsColumn every option and
// palette box moves two text cells' worth of pixels right; with the state at the window's own
// position nothing moves.
ToolbarBoxList ToolbarBoxes(const EditorState& state) {
  ToolbarBoxList boxes = WindowBoxes;
  const int32_t across = (state.OptionsColumn - WindowOptionsColumn) * TextCellPixels;
  const int32_t down = (state.OptionsRow - WindowOptionsRow) * TextCellPixels;
  for (size_t i = MenuSquareCount; i < boxes.size(); ++i) {
    boxes[i].Left += across, boxes[i].Right += across;
    boxes[i].Top += down, boxes[i].Bottom += down;
  }
  return boxes;
}

// A palette box shows its ColourTile at strength 1, so the air box shows AirSwatchTile's colour
// while its Value stays 0.
uint32_t ToolbarBoxColour(const ToolbarBox& box) {
  return box.Action == SetTile ? TileColour(box.ColourTile, 1) : BoxRed;
}

// Inclusive on all four sides: the box from 312 to 318 catches x from 312 through 318.
bool BoxContains(const ToolbarBox& box, int32_t x, int32_t y) {
  return box.Left <= x && x <= box.Right && box.Top <= y && y <= box.Bottom;
}

void PrintTitle() {
  SetTextCursor(1, 1);
  for (std::string_view line : TitleLines) PrintText(line, PrintEnding::LineBreak);
}

namespace {

// A terminal marks what is chosen (a window shows it in the views).
void MarkChosen(const EditorState& state, const ToolbarBoxList& boxes) {
  // The menu squares are skipped. Layout box Values follow their labels' order, 2 for top, 1 for
  // top and sides and 3 for sides, matching LayoutTop, LayoutTopAndSides and LayoutSides, so a
  // mark lands on the label that describes the current layout.
  for (const ToolbarBox& b : std::span<const ToolbarBox>(boxes).subspan(MenuSquareCount)) {
    const bool chosen = (b.Action == SetViewMode && b.Value == state.ViewMode) ||
                        (b.Action == SetZoom && b.Value == state.Zoom) ||
                        (b.Action == ToggleGrid && state.GridVisible == 1) ||
                        (b.Action == SetTile && b.Value == state.CurrentTile);
    if (chosen) MarkBox(b);
  }
}

// Subtracting 1 turns the 1-based column and row into pixels. The box is one text cell wide, and
// its bottom stops one pixel above the cell's last pixel row.
void DrawCurrentTileBox(const EditorState& state) {
  const float left = static_cast<float>((state.OptionsColumn + CurrentBoxColumn - 1) * TextCellPixels);
  const float top = static_cast<float>((state.OptionsRow + CurrentLine - 1) * TextCellPixels);
  DrawBox(left, top, left + TextCellPixels - 1, top + TextCellPixels - 2, TileColour(state.CurrentTile, 1), true);
}

}  // namespace

// Writing a line repaints its row, so each group's boxes are drawn after its label line and the
// marks go last where nothing later covers them.
void DrawToolbar(const EditorState& state) {
  const ToolbarBoxList boxes = ToolbarBoxes(state);
  const int32_t row = state.OptionsRow, column = state.OptionsColumn;
  WriteLine(1, 40, " New   Load   Save   Quit");
  DrawBoxes(boxes, 0, MenuSquareCount);
  WriteLine(row, column, " top   top and sides   sides");
  DrawBoxes(boxes, FirstLayoutBox, 3);
  WriteLine(row + ZoomLine, column, " zoom x1   zoom x2   zoom x3");
  DrawBoxes(boxes, FirstZoomBox, 3);
  WriteLine(row + GridLine, column + GridColumn, " grid");
  DrawBoxes(boxes, GridBox, 1);
  // Each label is written before the box of the next entry: a box drawn
  // first would be painted over by the text of its row.
  DrawToolbarBox(boxes[FirstPaletteBox]);
  for (size_t i = 0; i < std::size(PaletteLabels); ++i) {
    WriteLine(row + FirstPaletteLine + static_cast<int32_t>(i), column + 1, PaletteLabels[i]);
    if (i + 1 < std::size(PaletteLabels)) DrawToolbarBox(boxes[FirstPaletteBox + i + 1]);
  }
  WriteLine(row + CurrentLine, column, " current tile:");
  DrawCurrentTileBox(state);
  MarkChosen(state, boxes);
}

// No text is written, so labels already on screen keep their characters and only the cells'
// colours and the bullets change.
void PaintToolbarCells(const EditorState& state) {
  const ToolbarBoxList boxes = ToolbarBoxes(state);
  DrawBoxes(boxes, 0, boxes.size());
  DrawCurrentTileBox(state);
  MarkChosen(state, boxes);
}

// Row 2 holds the slices and the layer, row 3 the pointer and, with a box shown, the box's extent
// from BoxReadoutColumn; each empty PrintText with NextZone steps to the next zone before the
// first label.
void PrintReadouts(const EditorState& state) {
  SetTextCursor(2, ReadoutColumn);
  PrintText("", PrintEnding::NextZone);
  PrintText("x:", PrintEnding::None);
  PrintNumber(state.SliceX, PrintEnding::NextZone);
  PrintText("y:", PrintEnding::None);
  PrintNumber(state.SliceY, PrintEnding::NextZone);
  PrintText("z:", PrintEnding::None);
  PrintNumber(state.Layer, PrintEnding::LineBreak);
  SetTextCursor(3, ReadoutColumn);
  PrintText("", PrintEnding::NextZone);
  PrintText("mx:", PrintEnding::None);
  PrintNumber(state.MouseX, PrintEnding::NextZone);
  PrintText("my:", PrintEnding::None);
  PrintNumber(state.MouseY, PrintEnding::LineBreak);
  if (!state.BoxShown) return;
  const CellBox& b = state.Box;
  std::string box = "box " + std::to_string(b.X0) + ".." + std::to_string(b.X1) + " x " + std::to_string(b.Y0) +
                    ".." + std::to_string(b.Y1) + " x " + std::to_string(b.Z0) + ".." + std::to_string(b.Z1) + ": " +
                    std::to_string(BoxWidth(b)) + " x " + std::to_string(BoxLength(b)) + " x " +
                    std::to_string(BoxHeight(b)) + " = " + WithThousands(BoxCells(b));
  // Truncated so the text ends at the screen's last column: were TextColumns 80, at most 15
  // characters would remain.
  box.resize(std::min(box.size(), static_cast<size_t>(TextColumns - BoxReadoutColumn + 1)));  // within the row
  SetTextCursor(3, BoxReadoutColumn);
  PrintText(box, PrintEnding::None);
}

void PrintPanelReadouts(const EditorState& state, const Level& level) {
  // Nothing is written unless the views are drawn as text.
  if (!state.TextViews) return;
  auto line = [&](int32_t offset, std::string text) {
    text.resize(std::min(text.size(), static_cast<size_t>(PanelWidth)));
    WriteLine(state.OptionsRow + offset, state.OptionsColumn, text);
  };
  line(CurrentNameLine, "  " + BlockName(state.CurrentTile));
  const ViewCell cell = ViewCellAt(state, level, state.MouseX, state.MouseY);
  // The pointer line is written only while the pointer is over a view cell; a negative MouseX
  // skips it.
  if (state.MouseX >= 0 && cell.View != SliceView::None) {
    const TileId tile = CellAt(level, CellIndexOf(state, level, cell));
    int32_t x, y, z;
    LevelCellOf(state, cell, x, y, z);
    line(PointerLine, "at " + std::to_string(x) + "," + std::to_string(y) + "," + std::to_string(z) + " " +
                          BlockName(tile));
  }
  if (state.BoxShown) {
    const CellBox& b = state.Box;
    line(BoxSizeLine, "box " + std::to_string(BoxWidth(b)) + " x " + std::to_string(BoxLength(b)) + " x " +
                          std::to_string(BoxHeight(b)));
  }
}

// A linear search over the palette boxes' Values, which for the air box is 0 rather than its
// colour tile, so tile 0 gets the "air" label. A tile with no palette box gets its number instead.
std::string TileName(TileId tile) {
  for (size_t i = 0; i < std::size(PaletteLabels); ++i) {
    if (WindowBoxes[FirstPaletteBox + i].Value == tile) return std::string(PaletteLabels[i]);
  }
  return "tile " + std::to_string(tile);
}

}  // namespace terrafix
