// The real program where no window can be opened: in a tmux pane with no
// display, typed at with send-keys, clicked at with mouse reports, and read
// back with capture-pane.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "memory_screen.h"

namespace terrafix::testing {

// Where the editor shows things in a terminal of the tests' 140 x 80: the
// option lines from row 5 and the palette below them down column 1 (entry 0
// air, 1 stone, ... as in a window); the top view from row 5, column 32, a
// cell two characters wide at the start, zoom 2. Of a level 256 cells wide
// and long it shows 26 x 27 cells; side view A begins 27 cells to the right
// of the top view, and side view B 38 rows below its first, each 37 high.
constexpr int OptionsRow = 5;
constexpr int PaletteColumn = 1;
constexpr int PaletteRow(int entry) { return OptionsRow + 3 + entry; }
constexpr int StoneRow = PaletteRow(1), WaterRow = PaletteRow(6), SandRow = PaletteRow(8);
struct TextCell {
  int Row, Column;
};
constexpr TextCell TopViewCell(int x, int y) { return {5 + y, 32 + 2 * x}; }
// Side view A's cell (y, z) with the top 37 of 64 layers shown (z 0 to 36).
constexpr TextCell SideViewACell(int y, int z) { return {5 + 36 - z, 32 + 2 * (27 + y)}; }

struct ConsoleStart {
  std::string Before{};     // shell commands run in the folder just before the editor
  std::string Environment{};  // VAR=value words for the editor
  std::string Arguments{};    // the editor's command line
  bool CopyTemplate = true; // headers.dat into the folder first
  int Columns = 140, Rows = 80;  // the terminal's size
};

// A character of the terminal as it shows: its text and its colours, each 0
// for the terminal's own, 0xFFRRGGBB for a 24-bit colour, or PaletteColour
// + N for entry N of the 256-colour palette.
constexpr uint32_t PaletteColour = 0x100;
struct ShownCell {
  std::string Text = " ";
  uint32_t Fore = 0, Back = 0;
};

class ConsoleEditor {
 public:
  // In a fresh folder of its own.
  explicit ConsoleEditor(const ConsoleStart& start = {});
  // In `folder`, which the test keeps.
  ConsoleEditor(const std::filesystem::path& folder, const ConsoleStart& start);
  ~ConsoleEditor();
  ConsoleEditor(const ConsoleEditor&) = delete;
  ConsoleEditor& operator=(const ConsoleEditor&) = delete;

  // The working folder, and the folder beside it where the shell leaves how
  // the editor ended (status), the terminal's settings before and after it
  // (before, after) and what it wrote to standard error (errors); its state
  // folder, where it keeps unsaved work, is state/ there.
  const std::filesystem::path& Path() const { return Folder; }
  const std::filesystem::path& Side() const { return SideFolder; }
  const std::string& Socket() const { return SocketName; }

  void Tmux(const std::string& command);
  void Type(const std::string& text);
  void Key(const std::string& name);
  void Enter();
  // A press of the left button on text row `row`, column `column`, held until
  // the editor has seen it: until row 1 from column 40 shows `until`, or else
  // until the pointer readout shows the press's place. Then the release.
  bool Click(int row, int column, const std::string& until = "");
  bool Click(TextCell cell) { return Click(cell.Row, cell.Column); }
  // A move of the pointer with no button held, until the readout shows it.
  bool PointerReadAt(int row, int column);
  bool PointerReadAt(TextCell cell) { return PointerReadAt(cell.Row, cell.Column); }
  // Bytes as the terminal would send them (a mouse report).
  void SendBytes(const std::string& bytes);

  std::vector<std::string> Lines();
  // The screen with its colours, row after row from row 1.
  std::vector<std::vector<ShownCell>> ColouredScreen();
  // The character at `row`, `column` (both from 1) as it shows now.
  ShownCell CellAt(int row, int column);
  // From now on, every byte the editor writes to the terminal is appended to
  // `file` too.
  void RecordOutput(const std::filesystem::path& file);
  // The text on `row` from `column` (both from 1), `count` characters (as
  // UTF-8), blanks past the end.
  std::string At(int row, int column, int count);
  // Waits up to 10 s for the text to show there.
  bool Shows(int row, int column, const std::string& text);
  // Waits up to 10 s for the shell to report how the editor ended.
  bool Ended();
  // The process id of the editor (its shell's child), or 0.
  int EditorPid();

  // The menu commands: a click on the square, the name, Enter; true once the
  // command has shown `until` on row 1 from column 40.
  bool Save(const std::string& name, const std::string& until);
  bool Load(const std::string& name, const std::string& until);

 private:
  void Start(const ConsoleStart& start);
  std::unique_ptr<WorkingFolder> Own;
  std::filesystem::path Folder;
  std::filesystem::path SideFolder;
  std::string SocketName;
};

// Row 1 from column 40 when no question or message is there.
inline const std::string MenuLine = " New   Load   Save   Quit";


}  // namespace terrafix::testing
