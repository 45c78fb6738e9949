/*
 * Maps between level cells, view cells and screen pixels. PartShown decides which cells each axis
 * shows (in a window up to the fixed maxima, on a terminal what FitToRoom fits) and clamps the
 * pans into range; every other function calls it afresh, so all agree with the state as it stands.
 * ViewCellAt and NearestCellOf turn pixels into cells, PixelsOfCell turns cells back into pixels,
 * LevelCellOf supplies the axis each view holds fixed, and FitStateToLevel with BringSliceIntoView
 * keep slices and pans inside the level.
 */
#include "display/view_geometry.h"

#include <algorithm>

#include "level/floor_divide.h"

namespace terrafix {

namespace {

bool InRange(int32_t v, int32_t count) { return v >= 0 && v < count; }

// The first cell shown along an axis of `extent` cells of which `count` show.
int32_t First(int32_t pan, int32_t extent, int32_t count) { return std::clamp(pan, 0, extent - count); }

// A height's cell row in a side view whose first cell row is `firstRow`; the
// same turns a row into a height.
int32_t SideRow(const ShownPart& p, int32_t firstRow, int32_t z) { return firstRow + p.FirstZ + p.CountZ - 1 - z; }

// Side view A starts at row 0 of the views; B starts CountZ rows plus a gap below it.
int32_t FirstRowOf(const EditorState& s, SliceView view, const ShownPart& p) {
  return view == SliceView::SideB ? SideViewBFirstRow(s, p) : 0;
}

// The cells a view shows across: y in side view A, x in the others.
int32_t FirstAcross(SliceView view, const ShownPart& p) { return view == SliceView::SideA ? p.FirstY : p.FirstX; }
int32_t CountAcross(SliceView view, const ShownPart& p) { return view == SliceView::SideA ? p.CountY : p.CountX; }

// On a terminal both the column gap and the row gap shrink to TextViewGap.
int32_t Gap(const EditorState& s, int32_t windowGap) { return s.TextViews ? TextViewGap : windowGap; }

// On a terminal, the most cells each view shows along x, y and up, for the
// room the terminal has: side view A above side view B, and in layout 1 the
// top view beside them, its x as wide as side view B's.
void FitToRoom(const EditorState& s, const Level& level, ShownPart& p) {
  // Room in pixels divided by a cell's pixels: at zoom 2 a cell is two characters wide, so 80 room
  // columns give 40 cells. Both results are at least 1.
  const int32_t across = std::max(1, s.ViewRoomColumns * TextCellPixels / CellPixelsAcross(s));
  const int32_t down = std::max(1, s.ViewRoomRows * TextCellPixels / CellPixelsDown(s));
  // Side views A and B stack, so each gets half of the rows left after the gap between them.
  p.CountZ = std::clamp((down - TextViewGap) / 2, 1, level.Height);
  if (s.ViewMode != LayoutTopAndSides) {
    p.CountX = std::min(level.Width, across);
    // Layout 2 shows y downward in the top view; layout 3 shows y across side view A.
    p.CountY = std::min(level.Length, s.ViewMode == LayoutTop ? down : across);
    return;
  }
  // In layout 1 the top view and the side views share the columns: x takes half of them and y the
  // rest, y also capped by the rows because the top view shows y downward.
  const int32_t shared = across - TextViewGap;
  p.CountX = std::clamp(shared / 2, 1, level.Width);
  p.CountY = std::clamp(shared - p.CountX, 1, std::min(level.Length, down));
}

}  // namespace

int32_t CellPixelsAcross(const EditorState& s) {
  if (!s.TextViews) return s.Zoom;
  // Any zoom other than 1 or 2 takes the four-character width.
  return s.Zoom == 1 ? TextCellPixels : s.Zoom == 2 ? 2 * TextCellPixels : 4 * TextCellPixels;
}

int32_t CellPixelsDown(const EditorState& s) {
  if (!s.TextViews) return s.Zoom;
  return s.Zoom == 3 ? 2 * TextCellPixels : TextCellPixels;
}

ShownPart PartShown(const EditorState& s, const Level& level) {
  ShownPart p;
  p.CountX = std::min(level.Width, ViewCellsAcross);
  p.CountY = std::min(level.Length, ViewCellsAcross);
  p.CountZ = std::min(level.Height, ViewCellsUp);
  // On a terminal FitToRoom replaces all three counts before the pans are clamped against them.
  if (s.TextViews) FitToRoom(s, level, p);
  p.FirstX = First(s.PanX, level.Width, p.CountX);
  p.FirstY = First(s.PanY, level.Length, p.CountY);
  p.FirstZ = First(s.PanZ, level.Height, p.CountZ);
  return p;
}

int32_t SideViewShift(const EditorState& s, const ShownPart& p) {
  return s.ViewMode == LayoutTopAndSides ? p.CountX + Gap(s, SideViewGap) : 0;
}

int32_t SideViewBFirstRow(const EditorState& s, const ShownPart& p) { return p.CountZ + Gap(s, SideViewBGap); }

ViewCell ViewCellAt(const EditorState& s, const Level& level, int32_t x, int32_t y) {
  const ShownPart p = PartShown(s, level);
  // FloorDivide rather than / so that pixels left of or above the origin give negative cells and
  // miss every view instead of landing in cell 0.
  const int32_t c = FloorDivide(x - s.ViewOriginX, CellPixelsAcross(s));
  const int32_t r = FloorDivide(y - s.ViewOriginY, CellPixelsDown(s));
  if (ShowsTopView(s.ViewMode) && InRange(c, p.CountX) && InRange(r, p.CountY)) {
    return {SliceView::Top, p.FirstX + c, p.FirstY + r};
  }
  if (!ShowsSideViews(s.ViewMode)) return {};
  // One column shift serves both side views, since B lies directly below A.
  const int32_t h = c - SideViewShift(s, p);
  for (SliceView view : {SliceView::SideA, SliceView::SideB}) {
    const int32_t z = SideRow(p, FirstRowOf(s, view, p), r);
    // The row is turned into a height and tested against the heights shown; side view A is tried
    // before B.
    if (InRange(h, CountAcross(view, p)) && InRange(z - p.FirstZ, p.CountZ)) {
      return {view, FirstAcross(view, p) + h, z};
    }
  }
  return {};
}

ViewCell ShownCellNearest(const EditorState& s, const Level& level, const ViewCell& cell) {
  const ShownPart p = PartShown(s, level);
  if (cell.View == SliceView::Top) {
    return {cell.View, std::clamp(cell.H, p.FirstX, p.FirstX + p.CountX - 1),
            std::clamp(cell.V, p.FirstY, p.FirstY + p.CountY - 1)};
  }
  const int32_t first = FirstAcross(cell.View, p);
  return {cell.View, std::clamp(cell.H, first, first + CountAcross(cell.View, p) - 1),
          std::clamp(cell.V, p.FirstZ, p.FirstZ + p.CountZ - 1)};
}

ViewCell NearestCellOf(const EditorState& s, const Level& level, SliceView view, int32_t x, int32_t y) {
  const ShownPart p = PartShown(s, level);
  const int32_t c = FloorDivide(x - s.ViewOriginX, CellPixelsAcross(s));
  const int32_t r = FloorDivide(y - s.ViewOriginY, CellPixelsDown(s));
  // The cell is computed without limits and then clamped, so a drag beyond a view's edge stays on
  // that edge's cell.
  if (view == SliceView::Top) return ShownCellNearest(s, level, {view, p.FirstX + c, p.FirstY + r});
  return ShownCellNearest(s, level,
                          {view, FirstAcross(view, p) + c - SideViewShift(s, p), SideRow(p, FirstRowOf(s, view, p), r)});
}

PixelRect PixelsOfCell(const EditorState& s, const Level& level, const ViewCell& cell) {
  const ShownPart p = PartShown(s, level);
  const bool top = cell.View == SliceView::Top;
  // The inverse of ViewCellAt: the view cell's column and row from the shown part's start, then
  // pixels from the origin.
  const int32_t column = top ? cell.H - p.FirstX : cell.H - FirstAcross(cell.View, p) + SideViewShift(s, p);
  const int32_t row = top ? cell.V - p.FirstY : SideRow(p, FirstRowOf(s, cell.View, p), cell.V);
  const int32_t across = CellPixelsAcross(s), down = CellPixelsDown(s);
  const int32_t left = s.ViewOriginX + across * column, upper = s.ViewOriginY + down * row;
  return {left, upper, left + across - 1, upper + down - 1};
}

size_t CellIndexOf(const EditorState& s, const Level& level, const ViewCell& cell) {
  int32_t x, y, z;
  LevelCellOf(s, cell, x, y, z);
  return CellIndex(level, x, y, z);
}

void LevelCellOf(const EditorState& s, const ViewCell& cell, int32_t& x, int32_t& y, int32_t& z) {
  switch (cell.View) {
    case SliceView::Top: x = cell.H, y = cell.V, z = s.Layer; break;
    case SliceView::SideA: x = s.SliceX, y = cell.H, z = cell.V; break;
    default: x = cell.H, y = s.SliceY, z = cell.V; break;
  }
}

void FitStateToLevel(EditorState& s, const Level& level) {
  s.SliceX = std::clamp(s.SliceX, 0, level.Width - 1);
  s.SliceY = std::clamp(s.SliceY, 0, level.Length - 1);
  // Layer may equal Height, the plane above the top layer, unlike the slices, which stop at the
  // last cell.
  s.Layer = std::clamp(s.Layer, 0, level.Height);
  const ShownPart p = PartShown(s, level);
  // Storing the clamped starts keeps the pans from drifting beyond what PartShown would show.
  s.PanX = p.FirstX, s.PanY = p.FirstY, s.PanZ = p.FirstZ;
}

void BringSliceIntoView(EditorState& s, const Level& level, int32_t EditorState::*slice) {
  // The first call puts slices and pans in range before bring compares them.
  FitStateToLevel(s, level);
  const ShownPart p = PartShown(s, level);
  auto bring = [](int32_t& pan, int32_t at, int32_t count) {
    if (at < pan) pan = at;
    if (at >= pan + count) pan = at - count + 1;
  };
  // With PanX 0, CountX 256 and SliceX 300, bring sets PanX to 45 so x 300 is the last column
  // shown.
  if (slice == &EditorState::SliceX) bring(s.PanX, s.SliceX, p.CountX);
  if (slice == &EditorState::SliceY) bring(s.PanY, s.SliceY, p.CountY);
  // The plane above the top shows with the top layer.
  if (slice == &EditorState::Layer) bring(s.PanZ, std::min(s.Layer, level.Height - 1), p.CountZ);
  // The second call clamps the pan bring moved and stores PartShown's starts again.
  FitStateToLevel(s, level);
}

}  // namespace terrafix
