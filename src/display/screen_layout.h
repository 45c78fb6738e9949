// Where the parts of the editor stand: a window's fixed places, or on a
// terminal a layout for its size. Rows 1 to 3 hold the title, the menu line
// and the readouts as in a window; below them the option lines and the
// palette stand on the left and the views take the rest.
#pragma once

#include <string>

#include "level/editor_state.h"

namespace terrafix {

// The smallest terminal that shows every part.
constexpr int TerminalLeastRows = 24;
constexpr int TerminalLeastColumns = 80;

// Sets the state's layout for the screen it is shown on, as that is now
// (a terminal may have been resized since the last pass). On the first
// layout for a terminal its views start at zoom 2, cells square.
void FitLayoutToScreen(EditorState& state);

// For a terminal smaller than every part needs, what row 1 says; empty
// otherwise.
std::string TooSmallNote();

}  // namespace terrafix
