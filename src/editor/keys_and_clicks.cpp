/*
 * Turns keys and toolbar clicks into changes to editor state and the level. HandleKey moves slices
 * and pans through tables of member pointers. HandleUndoKey undoes or redoes and reports which
 * step. HandleSliceJump moves the slices to a Ctrl+left-clicked cell and holds until release.
 * HandleClick tests the menu squares first, which start New, Load, Save or Quit, and then the
 * option boxes. New and Load go through AsAStep, so replacing the level is itself an undo step.
 */
#include "editor/keys_and_clicks.h"

#include <algorithm>
#include <filesystem>
#include <functional>
#include <utility>

#include "display/toolbar.h"
#include "display/view_geometry.h"
#include "editor/confirmations.h"
#include "editor/selection.h"
#include "editor/unsaved_work.h"
#include "files/load_save_commands.h"
#include "platform/screen/key_codes.h"

namespace terrafix {

namespace {

// A key that moves a slice: which, by how much.
struct SliceKey {
  std::string_view Key;
  // A member pointer to the EditorState slice field that this key steps.
  int32_t EditorState::*Field;
  int32_t Step;
};

// Each pair of keys steps the same field by one, one each way.
constexpr SliceKey SliceKeys[] = {
    {"j", &EditorState::SliceX, +1}, {"g", &EditorState::SliceX, -1}, {"n", &EditorState::SliceY, +1},
    {"y", &EditorState::SliceY, -1}, {"b", &EditorState::Layer, +1},  {"u", &EditorState::Layer, -1},
};

// A key that moves the part shown: which pan, along the axis of which count
// of cells shown, which way.
struct PanKey {
  int Code;
  int32_t EditorState::*Field;
  // This ShownPart count sets the pan stride: a quarter of the cells shown along that axis, and at
  // least 1.
  int32_t ShownPart::*Shown;
  int32_t Direction;
};

// PageUp raises PanZ, whereas Up lowers PanY.
constexpr PanKey PanKeys[] = {
    {ExtendedCode(ScanLeft), &EditorState::PanX, &ShownPart::CountX, -1},
    {ExtendedCode(ScanRight), &EditorState::PanX, &ShownPart::CountX, +1},
    {ExtendedCode(ScanUp), &EditorState::PanY, &ShownPart::CountY, -1},
    {ExtendedCode(ScanDown), &EditorState::PanY, &ShownPart::CountY, +1},
    {ExtendedCode(ScanPageUp), &EditorState::PanZ, &ShownPart::CountZ, +1},
    {ExtendedCode(ScanPageDown), &EditorState::PanZ, &ShownPart::CountZ, -1},
};

// Opens and closes the picture window.
constexpr std::string_view PictureKey = "i";
// Undoes as Ctrl+Z does (which a terminal keeps for its shell).
constexpr std::string_view UndoKey = "z";

// A New or a Load (or anything else that makes a whole level) replaces the
// level as a step, and the new level counts as saved. The box was the old
// level's.
void AsAStep(EditorState& state, Level& level, UndoHistory& history, KeptWork& restored,
             const std::function<bool(Level&)>& command) {
  // The new level is made aside, so a command that gives false leaves the current level untouched.
  Level made;
  if (!command(made)) return;
  // An empty name means a new level; otherwise only the file name of the path is shown, as in
  // "Loaded x.lvl".
  std::string done = made.Name.empty() ? "New level" : "Loaded " + std::filesystem::path(made.Name).filename().string();
  ReplaceLevel(level, std::move(made), history, std::move(done));
  // The level is marked saved after the replacement step is pushed, and the box is cleared because
  // its coordinates belonged to the old level.
  MarkSaved(history);
  ClearBox(state);
  KeptLevelReplaced(restored);
}

void StartCommand(ToolbarAction action, EditorState& state, Level& level, HeaderTemplate& header,
                  UndoHistory& history, KeptWork& restored) {
  switch (action) {
    case ToolbarAction::NewLevel:
      AsAStep(state, level, history, restored, [&](Level& made) { return ConfirmNew(made, header); });
      break;
    case ToolbarAction::Load:
      AsAStep(state, level, history, restored, [&](Level& made) { return LoadCommand(made, header); });
      break;
    case ToolbarAction::Save:
      // MarkSaved and KeptLevelSaved run only from within this callback, and whether it is called
      // is left to SaveCommand.
      SaveCommand(level, header, [&] {
        MarkSaved(history);
        KeptLevelSaved(restored);
      });
      break;
    case ToolbarAction::Quit: ConfirmQuit(); break;
    default: break;
  }
}

void ApplyOption(EditorState& state, const ToolbarBox& box) {
  switch (box.Action) {
    case ToolbarAction::SetViewMode: state.ViewMode = box.Value; break;
    case ToolbarAction::SetZoom: state.Zoom = box.Value; break;
    // Any value other than 1 becomes 1, and 1 becomes 0.
    case ToolbarAction::ToggleGrid: state.GridVisible = state.GridVisible == 1 ? 0 : 1; break;
    case ToolbarAction::SetTile: state.CurrentTile = box.Value; break;
    default: break;
  }
}

}  // namespace

void HandleKey(EditorState& state, const Level& level, std::string_view key) {
  // 1 minus the value flips 0 and 1.
  if (key == PictureKey) state.PictureShown = 1 - state.PictureShown;
  for (const SliceKey& k : SliceKeys) {
    // Every entry is checked with no break; the keys in the table differ, so at most one matches.
    if (key != k.Key) continue;
    state.*k.Field += k.Step;
    BringSliceIntoView(state, level, k.Field);  // (which holds the slice within the level too)
  }
  const ShownPart part = PartShown(state, level);
  const int code = KeyCodeOf(key);
  for (const PanKey& k : PanKeys) {
    if (code != k.Code) continue;
    // With 40 cells shown across x, the right arrow adds 10 to PanX; with 3 shown it adds 1.
    // FitStateToLevel then holds the pan within the level.
    state.*k.Field += k.Direction * std::max(1, part.*k.Shown / 4);
    FitStateToLevel(state, level);
  }
}

void HandleUndoKey(std::string_view key, Level& level, UndoHistory& history, EditorWork& work) {
  const int code = KeyCodeOf(key);
  if (code == KeyCtrlZ || key == UndoKey) {
    // After Undo, Done counts the steps still done, so the step just undone sits at index Done;
    // after Redo, the step just redone is at Done - 1.
    SayOnRowOne(work, Undo(history, level) ? "Undid " + history.Steps[history.Done].Done : "Nothing to undo");
  } else if (code == KeyCtrlY) {
    SayOnRowOne(work, Redo(history, level) ? "Redid " + history.Steps[history.Done - 1].Done : "Nothing to redo");
  }
}

bool HandleSliceJump(EditorState& state, const Level& level, int32_t previousButtons) {
  constexpr int32_t LeftButtonAlone = 1, NoButton = 0;
  if (state.JumpHeld) {
    // Every pass while held returns true, and the hold ends only at a reading of no button, not at
    // an unreadable one.
    if (state.MouseButtons == NoButton) state.JumpHeld = 0;  // (unreadable: still held as far as is known)
    return state.JumpHeld == 1;
  }
  // Only a fresh press counts: no button held before, the left button alone, Ctrl down, and not a
  // select drag.
  if (previousButtons > NoButton || state.MouseButtons != LeftButtonAlone || !state.MouseCtrl || state.MouseSelect) {
    return false;
  }
  const ViewCell cell = ViewCellAt(state, level, state.MouseX, state.MouseY);
  if (cell.View == SliceView::None) return false;
  auto move = [&](int32_t EditorState::*slice, int32_t to) {
    state.*slice = to;
    BringSliceIntoView(state, level, slice);
  };
  switch (cell.View) {
    // In the top view, H sets SliceX and V sets SliceY; in SideA, H sets SliceY and V sets Layer;
    // in any other view, H sets SliceX and V sets Layer.
    case SliceView::Top: move(&EditorState::SliceX, cell.H), move(&EditorState::SliceY, cell.V); break;
    case SliceView::SideA: move(&EditorState::SliceY, cell.H), move(&EditorState::Layer, cell.V); break;
    default: move(&EditorState::SliceX, cell.H), move(&EditorState::Layer, cell.V); break;
  }
  state.JumpHeld = 1;
  return true;
}

void HandleClick(EditorState& state, Level& level, HeaderTemplate& header, UndoHistory& history,
                 KeptWork& restored, int32_t x, int32_t y) {
  const ToolbarBoxList list = ToolbarBoxes(state);
  const std::span<const ToolbarBox> boxes(list);
  // The first MenuSquareCount boxes are menu squares, and a hit starts its command and returns, so
  // no option box is tested.
  for (const ToolbarBox& square : boxes.first(MenuSquareCount)) {
    if (BoxContains(square, x, y)) {
      StartCommand(square.Action, state, level, header, history, restored);
      return;
    }
  }
  // Every option box that contains the point is applied, not only the first.
  for (const ToolbarBox& box : boxes.subspan(MenuSquareCount)) {
    if (BoxContains(box, x, y)) ApplyOption(state, box);
  }
}

}  // namespace terrafix
