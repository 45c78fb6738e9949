// The yes/no questions that guard New and Quit.
#pragma once

#include <string_view>

#include "formats/header_template.h"
#include "level/level.h"

namespace terrafix {

constexpr std::string_view NewQuestion = "Create new file? Unsaved data will be lost. (y/n) ";
constexpr std::string_view QuitQuestion = "Quit Terrafix? Unsaved data will be lost. (y/n) ";
constexpr std::string_view NewSizeQuestion = "Size (blank for 256 x 256 x 64): ";

// Asked until "y" or "n": "y" asks the size, then reads headers.dat again and
// makes `made` a new level of that size (and gives true). A size that is no
// size, or one this machine has no memory for, is refused with why, and
// nothing changes.
bool ConfirmNew(Level& made, HeaderTemplate& header);
// Asked until "y" or "n": "y" ends the program with status 0.
void ConfirmQuit();

}  // namespace terrafix
