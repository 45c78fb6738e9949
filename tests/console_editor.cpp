/*
 * Runs the editor binary in a detached tmux session with a socket of its own and drives it as a
 * user would, with typed text, named keys and SGR mouse reports sent as raw bytes. The screen is
 * read back through capture-pane, either as plain lines or with colour escapes decoded into cells.
 * A shell in the pane runs the editor in the working folder. It writes the terminal settings from
 * before and after, the editor's errors and its exit status to a temporary side folder, which is
 * also the editor's XDG_STATE_HOME. The waiting helpers poll for up to ten seconds, so Click, Load
 * and Save return false when the awaited text never shows.
 */
#include "console_editor.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <thread>

#include "files/load_save_commands.h"

namespace terrafix::testing {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {
// Counts the sessions started in this process; together with the pid it makes each socket name
// unique.
int Started = 0;

// Whether process `pid` is alive: neither gone nor ended and unreaped.
bool Running(int pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  if (!std::getline(stat, line)) return false;
  // rfind is used because the name in parentheses may hold ')'; the state letter sits two past the
  // last one, and Z is a process that ended but is unreaped.
  const size_t end = line.rfind(')');  // after the name, which may hold anything
  return end != std::string::npos && end + 2 < line.size() && line[end + 2] != 'Z';
}
// The row-1 columns clicked to open the load and save prompts.
constexpr int LoadColumn = 46, SaveColumn = 53;
}  // namespace

// Folder is read from Own, so this works only while Own is declared before Folder.
ConsoleEditor::ConsoleEditor(const ConsoleStart& start) : Own(std::make_unique<WorkingFolder>()), Folder(Own->Path()) {
  Start(start);
}

// The caller's folder is neither owned nor removed here.
ConsoleEditor::ConsoleEditor(const fs::path& folder, const ConsoleStart& start) : Folder(folder) { Start(start); }

void ConsoleEditor::Start(const ConsoleStart& start) {
  // Each editor has a tmux server of its own: one being killed must not be found by the next.
  SocketName = "terrafix-test-" + std::to_string(getpid()) + "-" + std::to_string(++Started);
  std::string pattern = (fs::temp_directory_path() / "terrafix-side-XXXXXX").string();
  // mkdtemp replaces the X's inside pattern's own buffer, which is why a writable data() is
  // passed.
  SideFolder = mkdtemp(pattern.data());
  if (start.CopyTemplate) {
    // skip_existing keeps a headers.dat that a test already put in the folder.
    fs::copy_file(fs::path(TERRAFIX_DATA) / "headers.dat", Folder / "headers.dat", fs::copy_options::skip_existing);
  }
  // This opens a single quote that each use closes after a file name, as in 'side/status', so
  // paths with spaces survive the shell.
  const std::string side = "'" + SideFolder.string() + "/";
  // The shell stays to report how the editor ended, even after Ctrl+C.
  std::string inside = "trap true INT; cd '" + Folder.string() + "' && stty -g > " + side + "before'; " +
                       start.Before + (start.Before.empty() ? "" : "; ") +
                       "env -u DISPLAY -u WAYLAND_DISPLAY ASAN_OPTIONS=detect_leaks=0 XDG_STATE_HOME=" + side +
                       "state' " + start.Environment + " " +
                       TERRAFIX_BINARY + " " + start.Arguments + " 2> " + side + "errors'; echo \\$? > " + side +
                       "status'; stty -g > " + side + "after'; echo shell again; sleep 600";
  // The pane's command sits in double quotes for the shell that std::system runs, which is why $?
  // is escaped: it must reach the pane's shell unexpanded. Every later call targets the session
  // named editor.
  Tmux("new-session -d -x " + std::to_string(start.Columns) + " -y " + std::to_string(start.Rows) +
       " -s editor \"" + inside + "\"");
}

ConsoleEditor::~ConsoleEditor() {
  // The editor, hung up on, keeps its unsaved work in the side folder: the
  // folder goes only once it has ended, or the work would go elsewhere (the
  // user's own state folder) and be offered to the next test's editor.
  const int pid = EditorPid();
  // The pid is read first, because after kill-server tmux can no longer name the pane's processes.
  Tmux("kill-server");
  // Waits at most 500 times 20 ms, which is ten seconds.
  for (int i = 0; pid > 0 && Running(pid) && i < 500; ++i) std::this_thread::sleep_for(20ms);
  // An error_code keeps remove_all from throwing out of the destructor.
  std::error_code ignored;
  fs::remove_all(SideFolder, ignored);
}

void ConsoleEditor::Tmux(const std::string& command) {
  // Output is discarded and the result ignored, so a failed tmux command shows only in what the
  // screen does next.
  std::string line = "tmux -L " + SocketName + " " + command + " >/dev/null 2>&1";
  std::system(line.c_str());
}
void ConsoleEditor::Type(const std::string& text) { Tmux("send-keys -t editor -l '" + text + "'"); }
void ConsoleEditor::Key(const std::string& name) { Tmux("send-keys -t editor " + name); }
void ConsoleEditor::Enter() { Tmux("send-keys -t editor Enter"); }

// Hovers first so the pointer readout confirms the position, then presses button 0 and releases it
// at the same SGR coordinates; the release is sent even when the awaited text never shows.
bool ConsoleEditor::Click(int row, int column, const std::string& until) {
  if (!PointerReadAt(row, column)) return false;
  const std::string at = std::to_string(column) + ";" + std::to_string(row);
  SendBytes("\x1B[<0;" + at + "M");
  // With no until text, the press is confirmed by the mx readout on row 3: column 10 gives "mx: 75
  // ".
  bool seen = until.empty() ? Shows(3, 43, "mx: " + std::to_string(8 * (column - 1) + 3) + " ") : Shows(1, 40, until);
  SendBytes("\x1B[<0;" + at + "m");
  return seen;
}

bool ConsoleEditor::PointerReadAt(int row, int column) {
  // Button code 35 is a motion report with no button held, in xterm's SGR mouse encoding.
  SendBytes("\x1B[<35;" + std::to_string(column) + ";" + std::to_string(row) + "M");
  return Shows(3, 43, "mx: " + std::to_string(8 * (column - 1) + 3) + " ");
}

void ConsoleEditor::SendBytes(const std::string& bytes) {
  std::string hex;
  char two[4];
  // Each byte becomes " %02x", which is three characters plus the terminator, hence four; -H makes
  // tmux send the bytes as they are, escapes included.
  for (unsigned char b : bytes) std::snprintf(two, sizeof two, " %02x", b), hex += two;
  Tmux("send-keys -t editor -H" + hex);
}

std::vector<std::string> ConsoleEditor::Lines() {
  std::vector<std::string> lines;
  std::string screen = CommandOutput("tmux -L " + SocketName + " capture-pane -p -t editor");
  // A trailing newline adds no empty line: "ab\ncd\n" gives two lines.
  for (size_t start = 0, end; start < screen.size(); start = end + 1) {
    end = screen.find('\n', start);
    if (end == std::string::npos) end = screen.size();
    lines.push_back(screen.substr(start, end - start));
  }
  return lines;
}

namespace {

// The characters of UTF-8 text, each as its bytes.
std::vector<std::string> CharactersOf(const std::string& text) {
  std::vector<std::string> characters;
  for (unsigned char c : text) {
    // A continuation byte (10xxxxxx) joins the character before it, so C3 A9 is one entry; a
    // continuation byte with nothing before it stands alone.
    if ((c & 0xC0) == 0x80 && !characters.empty()) characters.back() += static_cast<char>(c);
    else characters.emplace_back(1, static_cast<char>(c));
  }
  return characters;
}

int CharacterCount(const std::string& text) { return static_cast<int>(CharactersOf(text).size()); }

}  // namespace

std::string ConsoleEditor::At(int row, int column, int count) {
  std::vector<std::string> lines = Lines();
  std::vector<std::string> line = CharactersOf(row <= static_cast<int>(lines.size()) ? lines[row - 1] : "");
  // Rows and columns count from 1; short or missing rows are padded with spaces, so the result
  // always has count characters.
  line.resize(std::max(line.size(), static_cast<size_t>(column - 1 + count)), " ");
  std::string text;
  for (int i = column - 1; i < column - 1 + count; ++i) text += line[static_cast<size_t>(i)];
  return text;
}

bool ConsoleEditor::Shows(int row, int column, const std::string& text) {
  // Compares by characters, so a multi-byte character takes one column; polls up to 500 times 20
  // ms.
  for (int i = 0; i < 500; ++i) {
    if (At(row, column, CharacterCount(text)) == text) return true;
    std::this_thread::sleep_for(20ms);
  }
  return false;
}

namespace {

// Applies the parameters of one SGR sequence ("38;2;255;0;0", "49", "0").
void ApplyColours(const std::string& parameters, uint32_t& fore, uint32_t& back) {
  std::vector<int> p;
  for (size_t start = 0; start <= parameters.size();) {
    size_t end = parameters.find_first_of(";:", start);
    if (end == std::string::npos) end = parameters.size();
    // Parameters are split on ';' or ':', and an empty one counts as 0, so "" resets like "0".
    p.push_back(end > start ? std::stoi(parameters.substr(start, end - start)) : 0);
    start = end + 1;
  }
  for (size_t i = 0; i < p.size(); ++i) {
    const int v = p[i];
    // Codes 30 to 39 and 90 to 97 set the foreground and all others the background; a code no
    // branch below matches, such as 1, changes nothing.
    uint32_t* target = (v >= 30 && v <= 39) || (v >= 90 && v <= 97) ? &fore : &back;
    if (v == 0) fore = back = 0;
    else if (v == 39 || v == 49) *target = 0;
    else if ((v == 38 || v == 48) && i + 1 < p.size() && p[i + 1] == 2 && i + 4 < p.size()) {
      *target = 0xFF000000u | uint32_t(p[i + 2]) << 16 | uint32_t(p[i + 3]) << 8 | uint32_t(p[i + 4]);
      i += 4;
    } else if ((v == 38 || v == 48) && i + 2 < p.size() && p[i + 1] == 5) {
      *target = PaletteColour + uint32_t(p[i + 2]);
      i += 2;
    } else if ((v >= 30 && v <= 37) || (v >= 40 && v <= 47)) *target = PaletteColour + uint32_t(v % 10);
    else if ((v >= 90 && v <= 97) || (v >= 100 && v <= 107)) *target = PaletteColour + 8 + uint32_t(v % 10);
  }
}

}  // namespace

std::vector<std::vector<ShownCell>> ConsoleEditor::ColouredScreen() {
  // -e keeps the colour escapes and -N keeps trailing spaces; fore and back carry across newlines,
  // since they are not reset for each row.
  const std::string screen = CommandOutput("tmux -L " + SocketName + " capture-pane -p -e -N -t editor");
  std::vector<std::vector<ShownCell>> rows(1);
  uint32_t fore = 0, back = 0;
  for (size_t i = 0; i < screen.size();) {
    if (screen[i] == '\n') {
      rows.emplace_back();
      ++i;
    } else if (screen[i] == '\x1B' && i + 1 < screen.size() && screen[i + 1] == '[') {
      size_t end = i + 2;
      while (end < screen.size() && !(screen[end] >= 0x40 && screen[end] <= 0x7E)) ++end;
      if (end < screen.size() && screen[end] == 'm') ApplyColours(screen.substr(i + 2, end - i - 2), fore, back);
      i = end + 1;
    } else {
      size_t end = i + 1;
      while (end < screen.size() && (static_cast<unsigned char>(screen[end]) & 0xC0) == 0x80) ++end;
      // Each UTF-8 character, with its continuation bytes, is one cell.
      rows.back().push_back({screen.substr(i, end - i), fore, back});
      i = end;
    }
  }
  return rows;
}

ShownCell ConsoleEditor::CellAt(int row, int column) {
  const std::vector<std::vector<ShownCell>> screen = ColouredScreen();
  // Positions past the captured screen give a default ShownCell instead of reading out of range.
  if (row > static_cast<int>(screen.size()) || column > static_cast<int>(screen[row - 1].size())) return {};
  return screen[row - 1][column - 1];
}

void ConsoleEditor::RecordOutput(const fs::path& file) {
  // -O pipes only what the pane outputs, and >> appends it to the file.
  Tmux("pipe-pane -O -t editor 'cat >> \"" + file.string() + "\"'");
}

bool ConsoleEditor::Ended() {
  std::error_code error;
  for (int i = 0; i < 100; ++i) {
    // On error file_size returns its largest value, hence the error check; the shell writes
    // "after" only once the editor has ended and "status" is written; waits up to ten seconds.
    if (fs::file_size(SideFolder / "after", error) > 0 && !error) return true;
    std::this_thread::sleep_for(100ms);
  }
  return false;
}

int ConsoleEditor::EditorPid() {
  const std::string shell = CommandOutput("tmux -L " + SocketName + " list-panes -t editor -F '#{pane_pid}'");
  // pane_pid is the shell, and -n picks its newest child, which is the editor while it runs; atoi
  // of empty output gives 0, which the destructor treats as no process.
  const std::string child = CommandOutput("pgrep -P " + std::to_string(std::atoi(shell.c_str())) + " -n");
  return std::atoi(child.c_str());
}

bool ConsoleEditor::Save(const std::string& name, const std::string& until) {
  // Click waits for the prompt at row 1, column 40; the name is then typed, and until is awaited
  // at the same place.
  if (!Click(1, SaveColumn, std::string(SavePrompt))) return false;
  Type(name);
  Enter();
  return Shows(1, 40, until);
}

bool ConsoleEditor::Load(const std::string& name, const std::string& until) {
  if (!Click(1, LoadColumn, std::string(LoadPrompt))) return false;
  Type(name);
  Enter();
  return Shows(1, 40, until);
}

}  // namespace terrafix::testing
