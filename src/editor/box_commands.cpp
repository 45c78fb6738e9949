/*
 * Turns the box-editing keys into actions on the level, the selection box and the clipboard.
 * HandleBoxKey looks the key's code up in BoxKeys, wraps the state, level, history and work in a
 * BoxContext, and Act dispatches to one handler. Handlers that change the level get an UndoStep
 * from the box edits and hand it to Did, which records the message in it and pushes it;
 * clipboard-only actions and refusals only say a message on row one.
 */
#include "editor/box_commands.h"

#include <utility>

#include "display/toolbar.h"
#include "display/view_geometry.h"
#include "editor/box_edits.h"
#include "editor/selection.h"
#include "platform/machine/machine_memory.h"
#include "platform/screen/key_codes.h"
#include "platform/screen/line_input.h"
#include "platform/text/number_text.h"

namespace terrafix {

namespace {

enum class BoxAction {
  SelectAll, Unselect, Fill, Clear, Replace, FloodSlice, FloodLevel, Copy, Cut, Paste, PasteOverAir,
  TurnAnticlockwise, TurnClockwise, Mirror
};

struct BoxKey {
  int Code;
  BoxAction Action;
};

// Letters and their Ctrl combinations share actions, and Delete arrives as an extended code. The
// lookup stops at the first entry with a matching code.
constexpr BoxKey BoxKeys[] = {
    {'a', BoxAction::SelectAll},   {KeyCtrlA, BoxAction::SelectAll},
    {KeyEsc, BoxAction::Unselect}, {'f', BoxAction::Fill},
    {ExtendedCode(ScanDelete), BoxAction::Clear},
    {'r', BoxAction::Replace},     {'o', BoxAction::FloodSlice},
    {'l', BoxAction::FloodLevel},  {'c', BoxAction::Copy},
    {KeyCtrlC, BoxAction::Copy},   {'x', BoxAction::Cut},
    {KeyCtrlX, BoxAction::Cut},    {'v', BoxAction::Paste},
    {KeyCtrlV, BoxAction::Paste},  {'t', BoxAction::PasteOverAir},
    {'[', BoxAction::TurnAnticlockwise}, {']', BoxAction::TurnClockwise},
    {'m', BoxAction::Mirror},
};

constexpr uint8_t Air = 0;

constexpr std::string_view NoBoxMessage = "No box: Shift + drag on a view selects one; a selects the whole level";
constexpr std::string_view NoCellMessage = "No cell of the level under the pointer";
constexpr std::string_view OutsideBoxMessage = "The cell under the pointer is outside the box";
constexpr std::string_view NothingToPasteMessage = "Nothing to paste";
constexpr std::string_view EmptyClipboardMessage = "The clipboard is empty: c copies the box into it";

// Qualified with terrafix:: so the calls reach the public three-number SizeText instead of these
// overloads.
std::string SizeText(const CellBox& b) { return terrafix::SizeText(BoxWidth(b), BoxLength(b), BoxHeight(b)); }
std::string SizeText(const Clipboard& c) { return terrafix::SizeText(c.Width, c.Length, c.Height); }

// The level cell under the pointer (not the plane above the top); false for none.
bool CellUnderPointer(const EditorState& s, const Level& level, int32_t& x, int32_t& y, int32_t& z) {
  const ViewCell cell = ViewCellAt(s, level, s.MouseX, s.MouseY);
  if (cell.View == SliceView::None) return false;
  LevelCellOf(s, cell, x, y, z);
  // The top view at a Layer equal to Height shows the plane above the top, which holds no level
  // cell, so it counts as none.
  return z < level.Height;
}

// The slice of the view under the pointer, as a box.
CellBox SliceUnderPointer(const EditorState& s, const Level& level) {
  // Starts from the whole level and pins one axis to the plane of the view under the pointer. The
  // default branch serves side view B; Flood calls this only after CellUnderPointer has found a
  // view.
  CellBox slice = WholeLevel(level);
  switch (ViewCellAt(s, level, s.MouseX, s.MouseY).View) {
    case SliceView::Top: slice.Z0 = slice.Z1 = s.Layer; break;
    case SliceView::SideA: slice.X0 = slice.X1 = s.SliceX; break;
    default: slice.Y0 = slice.Y1 = s.SliceY; break;
  }
  return slice;
}

// Everything an action works on.
struct BoxContext {
  EditorState& State;
  Level& TheLevel;
  UndoHistory& History;
  EditorWork& Work;
  void Say(std::string text) { SayOnRowOne(Work, std::move(text)); }
  // A step done, kept with what it did for undo and redo to say.
  void Did(UndoStep step, std::string text) {
    // The message is stored in the step before being moved into Say, so undo and redo can repeat
    // it.
    step.Done = text;
    PushStep(History, std::move(step));
    Say(std::move(text));
  }
};

void Fill(BoxContext& c, uint8_t tile, std::string_view done) {
  if (!c.State.BoxShown) return c.Say(std::string(NoBoxMessage));
  // The count is of every cell in the box, worked out before FillBox runs.
  const std::string text = std::string(done) + " " + WithThousands(BoxCells(c.State.Box)) + " cells";
  c.Did(FillBox(c.TheLevel, c.State.Box, tile), text);
}

void Replace(BoxContext& c) {
  int32_t x, y, z;
  if (!CellUnderPointer(c.State, c.TheLevel, x, y, z)) return c.Say(std::string(NoCellMessage));
  const auto from = static_cast<uint8_t>(ReadCell(c.TheLevel, x, y, z));
  const auto to = static_cast<uint8_t>(c.State.CurrentTile);
  size_t changed = 0;
  // Every cell holding the clicked cell's tile becomes the current tile, within BoxOrLevel's
  // region.
  UndoStep step = ReplaceInBox(c.TheLevel, BoxOrLevel(c.State, c.TheLevel), from, to, changed);
  std::string text = "Replaced " + WithThousands(changed) + " " + TileName(from) + " by " + TileName(to);
  // When nothing changed the message is still said but no step is pushed, so undo never lands on a
  // step that did nothing.
  if (changed == 0) return c.Say(std::move(text));
  c.Did(std::move(step), std::move(text));
}

void Flood(BoxContext& c, bool throughLevel) {
  int32_t x, y, z;
  if (!CellUnderPointer(c.State, c.TheLevel, x, y, z)) return c.Say(std::string(NoCellMessage));
  // With a box shown, the seed must lie inside it.
  if (c.State.BoxShown && !BoxHolds(c.State.Box, x, y, z)) return c.Say(std::string(OutsideBoxMessage));
  CellBox region = BoxOrLevel(c.State, c.TheLevel);
  // A slice flood stays on the clicked view's plane: clicking the top view at layer 5 with a box
  // spanning heights 0 to 10 floods only layer 5 of the box.
  if (!throughLevel) IntersectBoxes(region, SliceUnderPointer(c.State, c.TheLevel), region);
  size_t changed = 0;
  UndoStep step = FloodFill(c.TheLevel, region, x, y, z, static_cast<uint8_t>(c.State.CurrentTile), changed);
  std::string text = "Flood filled " + WithThousands(changed) + " cells";
  if (changed == 0) return c.Say(std::move(text));
  c.Did(std::move(step), std::move(text));
}

// The box into the clipboard; false (and said why) when it cannot be.
bool Copy(BoxContext& c, std::string_view done) {
  // The comma operator says the message, then returns false.
  if (!c.State.BoxShown) return c.Say(std::string(NoBoxMessage)), false;
  const CellBox& box = c.State.Box;
  // An empty text means the box fits in memory.
  if (std::string tooLarge = BoxTooLarge(box); !tooLarge.empty()) return c.Say(std::move(tooLarge)), false;
  CopyBox(c.TheLevel, box, c.Work.Clip);
  c.Say(std::string(done) + " " + SizeText(box));
  return true;
}

void Paste(BoxContext& c, bool overAir) {
  if (ClipboardEmpty(c.Work.Clip)) return c.Say(std::string(NothingToPasteMessage));
  int32_t x, y, z;
  if (!CellUnderPointer(c.State, c.TheLevel, x, y, z)) return c.Say(std::string(NoCellMessage));
  CellBox part;
  PastedPart(c.TheLevel, c.Work.Clip, x, y, z, part);  // (the cell at the corner is the level's)
  UndoStep step = PasteClipboard(c.TheLevel, c.Work.Clip, x, y, z, overAir, part);
  // The box becomes the pasted part, so the next box action works on what was just pasted.
  SetBox(c.State, part);
  // Compares the cells placed with the clipboard's: a part of 6 x 10 x 10 from a 10 x 10 x 10
  // clipboard reads "Pasted 6 x 10 x 10 of 10 x 10 x 10".
  const bool whole = BoxCells(part) == c.Work.Clip.Cells.size();
  c.Did(std::move(step), "Pasted " + SizeText(part) + (whole ? "" : " of " + SizeText(c.Work.Clip)));
}

void Turn(BoxContext& c, bool clockwise) {
  // Only the clipboard changes, so no undo step is pushed.
  if (ClipboardEmpty(c.Work.Clip)) return c.Say(std::string(EmptyClipboardMessage));
  TurnClipboard(c.Work.Clip, clockwise);
  c.Say(std::string("Turned the clipboard ") + (clockwise ? "clockwise" : "anticlockwise") + ": " +
        SizeText(c.Work.Clip));
}

void Act(BoxContext& c, BoxAction action) {
  switch (action) {
    case BoxAction::SelectAll: SetBox(c.State, WholeLevel(c.TheLevel)); break;
    case BoxAction::Unselect: ClearBox(c.State); break;
    case BoxAction::Fill: Fill(c, static_cast<uint8_t>(c.State.CurrentTile), "Filled"); break;
    case BoxAction::Clear: Fill(c, Air, "Cleared"); break;
    case BoxAction::Replace: Replace(c); break;
    case BoxAction::FloodSlice: Flood(c, false); break;
    case BoxAction::FloodLevel: Flood(c, true); break;
    case BoxAction::Copy: Copy(c, "Copied"); break;
    case BoxAction::Cut:
      // The box is copied first and cleared to air only if the copy succeeded, so a box too large
      // is neither copied nor cleared.
      if (Copy(c, "Cut")) c.Did(FillBox(c.TheLevel, c.State.Box, Air), "Cut " + SizeText(c.State.Box));
      break;
    case BoxAction::Paste: Paste(c, false); break;
    case BoxAction::PasteOverAir: Paste(c, true); break;
    case BoxAction::TurnAnticlockwise: Turn(c, false); break;
    case BoxAction::TurnClockwise: Turn(c, true); break;
    case BoxAction::Mirror:
      if (ClipboardEmpty(c.Work.Clip)) return c.Say(std::string(EmptyClipboardMessage));
      MirrorClipboard(c.Work.Clip);
      c.Say("Mirrored the clipboard: " + SizeText(c.Work.Clip));
      break;
  }
}

}  // namespace

std::string SizeText(int32_t width, int32_t length, int32_t height) {
  return std::to_string(width) + " x " + std::to_string(length) + " x " + std::to_string(height);
}

std::string BoxTooLarge(const CellBox& box) {
  // Measured as the box's cell count against MemoryForALevel; an empty text means it fits.
  if (BoxCells(box) <= MemoryForALevel()) return {};
  return "A box of " + SizeText(box) + " needs " + MemoryText(BoxCells(box)) + ", more than this machine has";
}

void HandleBoxKey(EditorState& state, Level& level, UndoHistory& history, EditorWork& work, std::string_view key) {
  // A code not in BoxKeys passes through the loop and does nothing.
  const int code = KeyCodeOf(key);
  for (const BoxKey& k : BoxKeys) {
    if (k.Code != code) continue;
    // Every action takes the memory it needs before it changes anything: one
    // that cannot have it (std::bad_alloc, refused by the main loop) changes nothing.
    BoxContext context{state, level, history, work};
    Act(context, k.Action);
    return;
  }
}

}  // namespace terrafix
