/*
 * Two box file keys: one writes the shown box out as a level of its own through the export
 * command, the other reads a level through the place command into the editor's clipboard.
 * HandleBoxFileKey matches the key against both, and messages go to row one through EditorWork.
 * Export copies the box's cells into a clipboard first, then moves them into a fresh level whose
 * top plane is all zeros.
 */
#include "editor/box_files.h"

#include <utility>

#include "editor/box_commands.h"
#include "files/load_save_commands.h"
#include "level/clipboard.h"
#include "platform/screen/line_input.h"

namespace terrafix {

namespace {

constexpr std::string_view ExportKey = "e";
constexpr std::string_view PlaceKey = "p";

constexpr std::string_view NoBoxToExportMessage = "No box to export: Shift + drag on a view selects one; a selects the whole level";

void Export(const EditorState& state, const Level& level, const HeaderTemplate& header, EditorWork& work) {
  // With no box shown there is nothing to export, and the message says how to select one.
  if (!state.BoxShown) return SayOnRowOne(work, std::string(NoBoxToExportMessage));
  // A non-empty text from BoxTooLarge is the reason the box is refused, and it is shown as it
  // stands.
  if (std::string tooLarge = BoxTooLarge(state.Box); !tooLarge.empty()) return SayOnRowOne(work, std::move(tooLarge));
  // The box as a level of its own, of no format yet: written new in the
  // format the name asks for.
  Clipboard cells;
  CopyBox(level, state.Box, cells);
  Level part;
  part.Width = cells.Width, part.Length = cells.Length, part.Height = cells.Height;
  part.Cells = std::move(cells.Cells);
  // The new part's top plane gets one zero for each of its plan cells, as PlanCells counts them.
  part.TopPlane.assign(PlanCells(part), 0);
  ExportCommand(part, header);
}

void Place(const HeaderTemplate& header, EditorWork& work) {
  Level placed;
  // When PlaceCommand gives false, the clipboard keeps what it held and nothing is said.
  if (!PlaceCommand(placed, header)) return;
  // The placed level's cells are moved into the clipboard and replace whatever it held.
  work.Clip = {placed.Width, placed.Length, placed.Height, std::move(placed.Cells)};
  SayOnRowOne(work, "Placed " + SizeText(work.Clip.Width, work.Clip.Length, work.Clip.Height) +
                " in the clipboard: v or t pastes it");
}

}  // namespace

void HandleBoxFileKey(const EditorState& state, const Level& level, const HeaderTemplate& header, EditorWork& work,
                      std::string_view key) {
  if (key == ExportKey) Export(state, level, header, work);
  if (key == PlaceKey) Place(header, work);
}

}  // namespace terrafix
