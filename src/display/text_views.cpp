#include "display/text_views.h"

#include <algorithm>
#include <array>

#include "display/tile_colours.h"
#include "display/view_geometry.h"
#include "level/block_names.h"

namespace terrafix {

namespace {

constexpr char32_t GridDot = U'\u00B7';
constexpr uint32_t GridDotColour = 0xFF808080;  // seen on dark tiles and light ones

// What each tile a cell can hold shows, worked out once: its colour, the
// same dimmed (behind an air cell), and the character a terminal without
// colour shows for it, its name's initial (air a blank).
struct TileLooks {
  static constexpr int Tiles = 256;
  std::array<uint32_t, Tiles> Full{}, Dimmed{};
  std::array<char32_t, Tiles> Initial{};
  TileLooks() {
    for (int t = 0; t < Tiles; ++t) {
      Full[t] = TileColour(t, 1);
      Dimmed[t] = TileColour(t, 2);
      Initial[t] = t == 0 ? U' ' : static_cast<char32_t>(BlockName(t)[0]);
    }
  }
};

const TileLooks& Looks() {
  static const TileLooks looks;
  return looks;
}

// The text cells, from 1, that a rectangle of pixels covers.
struct CharacterSpan {
  int32_t FirstRow, FirstColumn, LastRow, LastColumn;
};
CharacterSpan CharactersOf(const PixelRect& area) {
  return {area.Top / TextCellPixels + 1, area.Left / TextCellPixels + 1, area.Bottom / TextCellPixels + 1,
          area.Right / TextCellPixels + 1};
}

// The cell a view shows at (h, v) and the one behind it, whose colour
// shows dimmed through air: below the top view's layer, past side view A's
// x and side view B's y; none (the cell itself) at the level's edge.
void CellAndBehind(const EditorState& s, const Level& level, const ViewCell& cell, TileId& own, TileId& behind) {
  own = CellAt(level, CellIndexOf(s, level, cell));
  behind = own;
  const bool top = cell.View == SliceView::Top, sideA = cell.View == SliceView::SideA;
  if (top && s.Layer >= 1) behind = ReadCell(level, cell.H, cell.V, s.Layer - 1);
  if (sideA && s.SliceX < level.Width - 1) behind = ReadCell(level, s.SliceX + 1, cell.H, cell.V);
  if (!top && !sideA && s.SliceY < level.Length - 1) behind = ReadCell(level, cell.H, s.SliceY + 1, cell.V);
}

void DrawView(const EditorState& s, const Level& level, SliceView view, const ShownPart& p) {
  const bool top = view == SliceView::Top;
  const int32_t firstH = view == SliceView::SideA ? p.FirstY : p.FirstX;
  const int32_t countH = view == SliceView::SideA ? p.CountY : p.CountX;
  const int32_t firstV = top ? p.FirstY : p.FirstZ;
  const int32_t countV = top ? p.CountY : p.CountZ;
  for (int32_t v = firstV; v < firstV + countV; ++v) {
    for (int32_t h = firstH; h < firstH + countH; ++h) {
      const ViewCell cell{view, h, v};
      TileId own, behind;
      CellAndBehind(s, level, cell, own, behind);
      const TileLooks& looks = Looks();
      const uint32_t colour = own != 0 ? looks.Full[own] : looks.Dimmed[behind];
      const char32_t initial = looks.Initial[own != 0 ? own : behind];
      const CharacterSpan c = CharactersOf(PixelsOfCell(s, level, cell));
      for (int32_t row = c.FirstRow; row <= c.LastRow; ++row) {
        for (int32_t column = c.FirstColumn; column <= c.LastColumn; ++column) {
          PaintTextCell(row, column, colour, initial);
        }
      }
      if (s.GridVisible == 1) MarkTextCell(c.FirstRow, c.FirstColumn, GridDot, GridDotColour);
    }
  }
}

// The line glyph of a character on an outline's edges: corners, sides, and
// for an outline one character wide or high, its ends.
char32_t EdgeGlyph(bool top, bool bottom, bool left, bool right) {
  constexpr char32_t Across = U'\u2500', Down = U'\u2502', Square = U'\u25A1';
  constexpr char32_t TopLeft = U'\u250C', TopRight = U'\u2510', BottomLeft = U'\u2514', BottomRight = U'\u2518';
  if (left && right) return top && bottom ? Square : Down;
  if (top && bottom) return left ? U'[' : right ? U']' : Across;
  if (top) return left ? TopLeft : right ? TopRight : Across;
  if (bottom) return left ? BottomLeft : right ? BottomRight : Across;
  return Down;
}

}  // namespace

void DrawTextViews(const EditorState& s, const Level& level) {
  if (ScreenHasFrame()) return;
  const ShownPart p = PartShown(s, level);
  if (ShowsTopView(s.ViewMode)) DrawView(s, level, SliceView::Top, p);
  if (ShowsSideViews(s.ViewMode)) {
    DrawView(s, level, SliceView::SideA, p);
    DrawView(s, level, SliceView::SideB, p);
  }
}

void OutlineCharacters(const PixelRect& area, uint32_t colour) {
  const CharacterSpan c = CharactersOf(area);
  auto mark = [&](int32_t row, int32_t column) {
    MarkTextCell(row, column,
                 EdgeGlyph(row == c.FirstRow, row == c.LastRow, column == c.FirstColumn, column == c.LastColumn),
                 colour);
  };
  for (int32_t column = c.FirstColumn; column <= c.LastColumn; ++column) {
    mark(c.FirstRow, column);
    mark(c.LastRow, column);
  }
  for (int32_t row = c.FirstRow + 1; row < c.LastRow; ++row) {
    mark(row, c.FirstColumn);
    mark(row, c.LastColumn);
  }
}

}  // namespace terrafix
