#include "display/screen_layout.h"

#include <algorithm>

#include "platform/screen/screen.h"

namespace terrafix {

namespace {

constexpr int32_t TerminalStartZoom = 2;
constexpr int32_t FirstRowBelowReadouts = 5;  // after a blank row
constexpr int32_t OptionsWidth = 30;           // " top   top and sides   sides" and a blank
constexpr int32_t ViewsColumn = OptionsWidth + 2;

}  // namespace

void FitLayoutToScreen(EditorState& s) {
  if (ScreenHasFrame()) {
    // TextViews is set to 0, so a later layout on a terminal again counts as the first and resets
    // the zoom.
    s.TextViews = 0;
    s.OptionsRow = WindowOptionsRow, s.OptionsColumn = WindowOptionsColumn;
    s.ViewOriginX = WindowViewsX, s.ViewOriginY = WindowViewsY;
    return;
  }
  // Only the first terminal layout sets the zoom, so later resizes keep the zoom chosen since.
  if (!s.TextViews) s.Zoom = TerminalStartZoom;
  s.TextViews = 1;
  int rows, columns;
  TextGridSize(rows, columns);
  s.OptionsRow = FirstRowBelowReadouts, s.OptionsColumn = 1;
  // Text columns and rows count from 1 and pixels from 0: column 32 starts at pixel 31 *
  // TextCellPixels.
  s.ViewOriginX = (ViewsColumn - 1) * TextCellPixels;
  s.ViewOriginY = (FirstRowBelowReadouts - 1) * TextCellPixels;
  // The views get every column from ViewsColumn to the right edge: 80 columns leave 49. Likewise
  // 24 rows leave 20.
  s.ViewRoomColumns = std::max(0, columns - ViewsColumn + 1);
  s.ViewRoomRows = std::max(0, rows - FirstRowBelowReadouts + 1);
}

std::string TooSmallNote() {
  if (ScreenHasFrame()) return {};
  int rows, columns;
  TextGridSize(rows, columns);
  if (rows >= TerminalLeastRows && columns >= TerminalLeastColumns) return {};
  return "Too small: needs " + std::to_string(TerminalLeastColumns) + " x " + std::to_string(TerminalLeastRows);
}

}  // namespace terrafix
