/*
 * Makes a fresh level from the command line in two steps. PlanNewLevel reads the sides and the
 * name from the arguments. MakeNewLevel then refuses a bad or existing name and a level too large
 * for memory, before it lays the terrain and writes the file.
 */
#include "commands/new_command.h"

#include <cstdio>
#include <new>
#include <string>
#include <vector>

#include "files/level_names.h"
#include "files/level_saving.h"
#include "formats/level_formats.h"
#include "level/level.h"
#include "platform/files/file_system.h"
#include "platform/machine/machine_memory.h"

namespace terrafix {

namespace {

// Prints the level's name with the reason and returns exit status 1, so each refusal in
// MakeNewLevel is a single return.
int Failed(const NewLevelPlan& plan, const std::string& why) {
  std::fprintf(stderr, "terrafix: %s: %s\n", plan.Name.c_str(), why.c_str());
  return 1;
}

}  // namespace

bool PlanNewLevel(const std::vector<std::string>& arguments, NewLevelPlan& plan, std::string& why) {
  std::vector<std::string> rest;
  for (const std::string& argument : arguments) {
    if (argument == "--force") {
      plan.Force = true;
    } else {
      rest.push_back(argument);
    }
  }
  // --force may stand anywhere. The other four arguments are always read as width, length, height,
  // then name, in that order, through the pointer array below.
  if (rest.size() != 4) {
    why = "--new takes WIDTH LENGTH HEIGHT NAME";
    return false;
  }
  int32_t* sides[] = {&plan.Width, &plan.Length, &plan.Height};
  for (size_t i = 0; i < 3; ++i) {
    if (!ReadLevelSide(rest[i], *sides[i])) {
      why = "'" + rest[i] + "' is no side of a level: each side is 1 to " + std::to_string(LargestSide);
      return false;
    }
  }
  plan.Name = rest[3];
  // The ending is checked while planning, so a bad name is refused before any file is touched.
  if (FormEndingOf(plan.Name).empty()) {
    why = "the name to write " + plan.Name + " has no ending of a level (" + ListOfEndings(" or ") + ")";
    return false;
  }
  return true;
}

int MakeNewLevel(const NewLevelPlan& plan, const HeaderTemplate& header) {
  const LevelName name = NameOfLevelFile(plan.Name);
  if (const NameRefusal refusal = RefusalOf(name, true); refusal != NameRefusal::None) {
    return Failed(plan, std::string(TextsOf(refusal).Why));
  }
  if (!plan.Force && KindOfFile(name.Compressed()) != FileKind::Missing) {
    return Failed(plan, "it exists (--force replaces it)");
  }
  // Memory is compared before anything is allocated. bad_alloc is still caught below, for when the
  // estimate fits but allocation fails.
  if (const uint64_t needs = LevelMemory(plan.Width, plan.Length, plan.Height); needs > MemoryForALevel()) {
    const std::string size = std::to_string(plan.Width) + " x " + std::to_string(plan.Length) + " x " +
                             std::to_string(plan.Height);
    return Failed(plan, "a level of " + size + " needs " + MemoryText(needs) + ", more than this machine has");
  }
  Level level;
  try {
    LayNewTerrain(level, plan.Width, plan.Length, plan.Height);
  } catch (const std::bad_alloc&) {
    return Failed(plan, "no memory for the level");
  }
  std::string why, note;
  // (A new level has no spawn of its own: `note` would only say that the
  // template's does not fit a small level, and it goes to the middle.)
  if (!WriteLevelAs(name, level, header, why, note)) return Failed(plan, why);
  return 0;
}

}  // namespace terrafix
