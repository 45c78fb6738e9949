// A new level from the command line, as New makes it, of any size, in the
// format its name's ending names:
//   terrafix --new [--force] WIDTH LENGTH HEIGHT NAME
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "formats/header_template.h"

namespace terrafix {

struct NewLevelPlan {
  int32_t Width = 0, Length = 0, Height = 0;
  std::string Name;
  bool Force = false;  // an existing file of that name is replaced
};

// The plan the arguments after --new ask for; false, with why, for
// arguments that ask for none.
bool PlanNewLevel(const std::vector<std::string>& arguments, NewLevelPlan& plan, std::string& why);

// Writes the level as Save writes (temporaries, then one rename); returns
// the exit status: 0 written, 1 not, with why on standard error.
int MakeNewLevel(const NewLevelPlan& plan, const HeaderTemplate& header);

}  // namespace terrafix
