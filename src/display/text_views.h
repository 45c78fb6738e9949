// The slice views on a terminal: each view cell one or more whole
// characters, so that a mouse report (a whole character) hits exactly one.
#pragma once

#include "level/editor_state.h"
#include "level/level.h"
#include "platform/screen/screen.h"

namespace terrafix {

// Paints each cell the views show in its tile's colour (an air cell the
// tile behind it, dimmed, as in a window), or with the tile's initial on a
// terminal without colour; with the grid on, a dot in each cell. Nothing on
// a window.
void DrawTextViews(const EditorState& state, const Level& level);

// The outline of a rectangle of pixels on a terminal: line glyphs over the
// characters along its edges, in `colour`.
void OutlineCharacters(const PixelRect& area, uint32_t colour);

}  // namespace terrafix
