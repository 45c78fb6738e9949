/*
 * Guards the New and Quit commands with yes/no questions. After a yes, ConfirmNew reads a size
 * line and checks two things: that the line parses and that the machine has memory for a level of
 * that size. Only then does it read the header template again and lay new terrain into `made`. Any
 * refusal returns false before either of those happens. ConfirmQuit ends the program on a yes.
 */
#include "editor/confirmations.h"

#include <algorithm>
#include <string>

#include "platform/machine/machine_memory.h"
#include "platform/screen/line_input.h"
#include "platform/screen/screen.h"

namespace terrafix {

namespace {

// A refusal on row 1, until a key.
void Refuse(std::string text) {
  // Spaces pad the text to at least MessageWidth so it covers whatever row 1 showed before, and a
  // longer text is kept whole.
  text += ", press any key to continue...";
  text.resize(std::max(text.size(), MessageWidth), ' ');
  ShowMessage(text);
}

}  // namespace

bool ConfirmNew(Level& made, HeaderTemplate& header) {
  if (!AskYesOrNo(NewQuestion, QuestionRow, QuestionColumn)) return false;
  BlankRowFrom(QuestionRow, QuestionColumn);
  const std::string answer = InputLine(NewSizeQuestion);
  int32_t width = NewLevelWidth, length = NewLevelLength, height = NewLevelHeight;
  // A blank or whitespace-only answer keeps the NewLevel default sizes, so only a non-blank answer
  // has to parse.
  if (answer.find_first_not_of(" \t") != std::string::npos && !ReadLevelSize(answer, width, length, height)) {
    // Only the first 20 characters of the answer are echoed back.
    Refuse("'" + answer.substr(0, 20) + "' is no size: type width, length and height, each 1 to " +
           std::to_string(LargestSide));
    return false;
  }
  const std::string size = std::to_string(width) + " x " + std::to_string(length) + " x " + std::to_string(height);
  // The check runs before the header is read or terrain is laid, so a refusal leaves both
  // untouched.
  if (const uint64_t needs = LevelMemory(width, length, height); needs > MemoryForALevel()) {
    Refuse("A level of " + size + " needs " + MemoryText(needs) + ", more than this machine has");
    return false;
  }
  ReadHeaderTemplate(header);
  LayNewTerrain(made, width, length, height);
  return true;
}

void ConfirmQuit() {
  if (AskYesOrNo(QuitQuestion, QuestionRow, QuestionColumn)) EndProgram(0);
}

}  // namespace terrafix
