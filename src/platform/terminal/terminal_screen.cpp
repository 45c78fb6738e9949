// The terminal in raw mode on its alternate screen, with mouse reports on.
// The text grid is kept here; what changed is written out each time input is
// gathered, so a pass that redraws everything sends only its differences.
// The terminal is put back as it was on every way out: the end of the
// program, the signals that end it from outside, and a stop from the shell
// (Ctrl+Z there, SIGTSTP), after which SIGCONT takes it again and redraws.
#include "platform/terminal/terminal_screen.h"

#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/screen/screen.h"
#include "platform/terminal/palette_colours.h"
#include "platform/terminal/terminal_keys.h"
#include "platform/text/cp437.h"
#include "platform/text/utf8.h"

namespace terrafix {

namespace {

// Alternate screen, cursor hidden, mouse reports of every move in SGR form.
constexpr const char* EnterSequence = "\x1B[?1049h\x1B[H\x1B[2J\x1B[?25l\x1B[?1003h\x1B[?1006h";
constexpr const char* LeaveSequence = "\x1B[?1006l\x1B[?1003l\x1B[?25h\x1B[?1049l";
constexpr const char* ClearSequence = "\x1B[H\x1B[2J";
constexpr int LoneEscMilliseconds = 30;
// Bytes taken from the terminal ahead of the key queue: enough for any key's
// or mouse report's sequence; the rest of a long paste waits in the terminal.
constexpr size_t ReadAhead = 64;

int TerminalInput = STDIN_FILENO, TerminalOutput = STDOUT_FILENO;
termios SavedTerminal;
bool TerminalChanged = false;
// Set by a resize and by a continue after a stop: everything is drawn again.
volatile sig_atomic_t TerminalResized = 0;

void NoteResize(int) { TerminalResized = 1; }

void WriteAll(const char* data, size_t length) {
  while (length > 0) {
    ssize_t n = write(TerminalOutput, data, length);
    if (n <= 0) return;
    data += n;
    length -= static_cast<size_t>(n);
  }
}

// Safe in a signal handler: only write and tcsetattr.
void RestoreTerminal() {
  if (!TerminalChanged) return;
  TerminalChanged = false;
  WriteAll(LeaveSequence, std::strlen(LeaveSequence));
  tcsetattr(TerminalInput, TCSAFLUSH, &SavedTerminal);
}


// `lineEnds`: output keeps the terminal's line-end handling, for a program's messages.
void RawMode(bool lineEnds) {
  termios raw = SavedTerminal;
  raw.c_iflag &= ~static_cast<tcflag_t>(BRKINT | ICRNL | INPCK | ISTRIP | IXON);
  if (!lineEnds) raw.c_oflag &= ~static_cast<tcflag_t>(OPOST);
  raw.c_cflag |= CS8;
  // Ctrl+C still ends the program; everything else arrives as keys.
  raw.c_lflag &= ~static_cast<tcflag_t>(ECHO | ICANON | IEXTEN);
  raw.c_cc[VSUSP] = _POSIX_VDISABLE;
  raw.c_cc[VMIN] = 0;
  raw.c_cc[VTIME] = 0;
  tcsetattr(TerminalInput, TCSADRAIN, &raw);  // keys typed meanwhile stay to be read
}

void TakeTerminal() {
  TerminalChanged = true;
  RawMode(false);
  WriteAll(EnterSequence, std::strlen(EnterSequence));
}

// Only calls that are safe in a signal handler: write, tcsetattr, signal, raise.
void StopForTheShell(int) {
  const int saved = errno;
  RestoreTerminal();
  signal(SIGTSTP, SIG_DFL);
  raise(SIGTSTP);  // stops here until SIGCONT
  errno = saved;
}

void ContinueFromTheShell(int) {
  const int saved = errno;
  struct sigaction stop {};
  stop.sa_handler = StopForTheShell;
  sigemptyset(&stop.sa_mask);
  sigaction(SIGTSTP, &stop, nullptr);
  if (!TerminalChanged) TakeTerminal();
  TerminalResized = 1;
  errno = saved;
}

// How the terminal shows colour, as its environment tells.
enum class ColourDepth { None, Palette256, Full24Bit };

ColourDepth DepthOfTheTerminal() {
  const char* noColour = std::getenv("NO_COLOR");
  const char* term = std::getenv("TERM");
  if ((noColour && *noColour) || (term && std::string_view(term) == "dumb")) return ColourDepth::None;
  const char* colourTerm = std::getenv("COLORTERM");
  const std::string_view depth = colourTerm ? colourTerm : "";
  return depth == "truecolor" || depth == "24bit" ? ColourDepth::Full24Bit : ColourDepth::Palette256;
}

// The most characters the editor keeps for a terminal: more than any screen shows.
constexpr int MostRows = 300;
constexpr int MostColumns = 1000;
constexpr uint32_t TerminalDefault = 0;  // the terminal's own colour, not one of ours
constexpr uint32_t TextColour = 0xFFFFFFFF;

// A character beneath the text: painted or not, and a glyph over it.
struct CellLook {
  uint32_t Colour = TerminalDefault;
  char32_t Letter = U' ';
  char32_t Glyph = 0;
  uint32_t GlyphColour = TerminalDefault;
};

// What one character of the terminal shows.
struct ShownCharacter {
  char32_t Character = U' ';
  uint32_t Fore = TerminalDefault;
  uint32_t Back = TerminalDefault;
  bool operator==(const ShownCharacter&) const = default;
};

class TerminalScreen : public ScreenBackend {
 public:
  explicit TerminalScreen(ColourDepth depth) : Depth(depth) {
    Text.fill(' ');
    FollowResize();
    Resized = false;
  }
  ~TerminalScreen() override { RestoreTerminal(); }

  bool HasFrame() const override { return false; }
  void Present(const uint32_t*) override {}

  void PutCharacter(int row, int column, unsigned char code) override {
    Text[TextIndex(row, column)] = code;
    InputCursor = false;
  }
  void ScrollUp() override {
    std::memmove(Text.data(), Text.data() + TextColumns, (Text.size() - TextColumns));
    std::fill(Text.end() - TextColumns, Text.end(), ' ');
  }
  void ClearText() override {
    Text.fill(' ');
    std::fill(Looks.begin(), Looks.end(), CellLook{});
  }
  void ShowInputCursor(int row, int column) override {
    InputCursor = true;
    CursorRow = row;
    CursorColumn = column;
  }

  void PaintCell(int row, int column, uint32_t colour, char32_t letter) override {
    if (CellLook* look = LookAt(row, column)) *look = {colour, letter, 0, TerminalDefault};
  }
  void MarkCell(int row, int column, char32_t glyph, uint32_t colour) override {
    if (CellLook* look = LookAt(row, column)) {
      look->Glyph = glyph;
      look->GlyphColour = colour;
    }
  }
  void GridSize(int& rows, int& columns) override {
    FollowResize();
    rows = Rows;
    columns = Columns;
  }
  void ClearCells() override { std::fill(Looks.begin(), Looks.end(), CellLook{}); }
  bool TakeResized() override {
    FollowResize();
    return std::exchange(Resized, false);
  }

  void GatherEvents(PointerState& pointer) override {
    Flush();
    pointer.Active = true;  // the terminal has no other window to lose its keys to
    ReadAheadOfTheKeys();
    ParseTerminalInput(Pending, pointer, false, Rows, Columns);
    // With room left in the key queue, what remains is an Esc on its own or
    // the start of a sequence or character still coming.
    if (!Pending.empty() && KeyQueueHasRoom()) {
      pollfd p{TerminalInput, POLLIN, 0};
      if (poll(&p, 1, LoneEscMilliseconds) > 0) {
        ReadAheadOfTheKeys();
        ParseTerminalInput(Pending, pointer, false, Rows, Columns);
      }
      if (KeyQueueHasRoom()) ParseTerminalInput(Pending, pointer, true, Rows, Columns);
    }
  }

  // Waits on the terminal's input; a resize of the terminal ends the wait too.
  void WaitForInput(int milliseconds) override {
    pollfd p{TerminalInput, POLLIN, 0};
    poll(&p, 1, milliseconds);
  }

  void Beep(int, int) override { WriteAll("\a", 1); }

  [[noreturn]] void EndProcess(int status) override {
    RestoreTerminal();
    std::exit(status);
  }

  [[noreturn]] void EndBySignal(int signal) override {
    RestoreTerminal();
    ::signal(signal, SIG_DFL);
    raise(signal);
    _exit(128 + signal);
  }

  // The program may write messages below the editor's text: lines end as on
  // a terminal in its usual mode. The keyboard stays the editor's, so keys
  // typed meanwhile (Esc among them) are read as usual.
  void BeforeProgram() override {
    Flush();
    std::string at = std::string(PlainColours) + "\x1B[" + std::to_string(Rows) + ";1H\r\n";
    WriteAll(at.data(), at.size());
    RawMode(true);
  }
  void AfterProgram() override {
    RawMode(false);
    ShowAllAgain();
    Flush();
  }

 private:
  static constexpr const char* PlainColours = "\x1B[0m";

  void ReadAheadOfTheKeys() {
    char buffer[ReadAhead];
    while (Pending.size() < ReadAhead) {
      const ssize_t n = read(TerminalInput, buffer, ReadAhead - Pending.size());
      if (n <= 0) break;
      Pending.append(buffer, static_cast<size_t>(n));
    }
  }

  static size_t TextIndex(int row, int column) { return static_cast<size_t>(row - 1) * TextColumns + (column - 1); }

  CellLook* LookAt(int row, int column) {
    FollowResize();
    if (row < 1 || row > Rows || column < 1 || column > Columns) return nullptr;
    return &Looks[static_cast<size_t>(row - 1) * Columns + (column - 1)];
  }

  // After a resize (or a continue from the shell, which may follow one) the
  // grid takes the terminal's new size, keeping what it can of its looks,
  // and everything is shown again: what the terminal showed may be cut or moved.
  void FollowResize() {
    if (!TerminalResized && !Looks.empty()) return;
    TerminalResized = 0;
    winsize size{};
    int rows = 24, columns = 80;
    if (ioctl(TerminalOutput, TIOCGWINSZ, &size) == 0 && size.ws_row > 0 && size.ws_col > 0) {
      rows = std::min<int>(size.ws_row, MostRows);
      columns = std::min<int>(size.ws_col, MostColumns);
    }
    std::vector<CellLook> looks(static_cast<size_t>(rows) * columns);
    for (int r = 0; r < std::min(rows, Rows); ++r) {
      for (int c = 0; c < std::min(columns, Columns); ++c) {
        looks[static_cast<size_t>(r) * columns + c] = Looks[static_cast<size_t>(r) * Columns + c];
      }
    }
    Resized = Resized || rows != Rows || columns != Columns;
    Looks = std::move(looks);
    Rows = rows;
    Columns = columns;
    ShowAllAgain();
  }

  void ShowAllAgain() {
    Shown.assign(Looks.size(), ShownCharacter{});
    ClearFirst = true;
  }

  ShownCharacter Compose(int row, int column) const {
    const CellLook& look = Looks[static_cast<size_t>(row - 1) * Columns + (column - 1)];
    const bool colour = Depth != ColourDepth::None;
    const uint32_t back = colour ? look.Colour : TerminalDefault;
    if (row <= TextRows && column <= TextColumns) {
      const unsigned char text = Text[TextIndex(row, column)];
      if (text != ' ') return {Cp437ToUnicode(text), colour && back != TerminalDefault ? TextColour : TerminalDefault, back};
    }
    if (look.Glyph != 0) return {look.Glyph, colour ? look.GlyphColour : TerminalDefault, back};
    return {colour ? U' ' : look.Letter, TerminalDefault, back};
  }

  static void AppendNumber(std::string& out, unsigned value) {
    char digits[12];
    out.append(digits, std::to_chars(digits, digits + sizeof digits, value).ptr);
  }

  static void AppendMove(std::string& out, int row, int column) {
    out += "\x1B[";
    AppendNumber(out, static_cast<unsigned>(row));
    out += ';';
    AppendNumber(out, static_cast<unsigned>(column));
    out += 'H';
  }

  // The escape sequence that sets one colour, foreground or background.
  void AppendColour(std::string& out, uint32_t colour, bool background) const {
    if (colour == TerminalDefault) {
      out += background ? "\x1B[49m" : "\x1B[39m";
      return;
    }
    if (Depth == ColourDepth::Full24Bit) {
      out += background ? "\x1B[48;2;" : "\x1B[38;2;";
      AppendNumber(out, (colour >> 16) & 0xFF);
      out += ';';
      AppendNumber(out, (colour >> 8) & 0xFF);
      out += ';';
      AppendNumber(out, colour & 0xFF);
    } else {
      out += background ? "\x1B[48;5;" : "\x1B[38;5;";
      AppendNumber(out, static_cast<unsigned>(NearestPaletteEntry(colour)));
    }
    out += 'm';
  }

  // Writes the characters that differ from what the terminal shows.
  void Flush() {
    FollowResize();
    std::string out;
    ShownCharacter pen;  // the colours the terminal writes in now: its own between flushes
    if (ClearFirst) {
      ClearFirst = false;
      out += PlainColours;
      out += ClearSequence;
    }
    for (int r = 1; r <= Rows; ++r) {
      int next = 0;  // the column the terminal's cursor stands on after our last write on this row
      for (int c = 1; c <= Columns; ++c) {
        const size_t i = static_cast<size_t>(r - 1) * Columns + (c - 1);
        const ShownCharacter wanted = Compose(r, c);
        if (wanted == Shown[i]) continue;
        if (c != next) AppendMove(out, r, c);
        if (wanted.Fore != pen.Fore) AppendColour(out, wanted.Fore, false);
        if (wanted.Back != pen.Back) AppendColour(out, wanted.Back, true);
        pen.Fore = wanted.Fore;
        pen.Back = wanted.Back;
        AppendUtf8(out, wanted.Character);
        Shown[i] = wanted;
        next = c + 1;
      }
    }
    if (pen.Fore != TerminalDefault || pen.Back != TerminalDefault) out += PlainColours;
    if (InputCursor && CursorRow <= Rows && CursorColumn <= Columns) {
      AppendMove(out, CursorRow, CursorColumn);
      out += "\x1B[?25h";
      CursorOn = true;
    } else if (CursorOn && !InputCursor) {
      out += "\x1B[?25l";
      CursorOn = false;
    }
    if (!out.empty()) WriteAll(out.data(), out.size());
  }

  const ColourDepth Depth;
  std::array<unsigned char, TextColumns * TextRows> Text{};
  // The terminal's characters, row after row: what is wanted beneath the
  // text, and what the terminal shows.
  int Rows = 0, Columns = 0;
  bool Resized = false;  // since TakeResized last asked
  std::vector<CellLook> Looks;
  std::vector<ShownCharacter> Shown;
  bool ClearFirst = true;
  std::string Pending;
  bool InputCursor = false;
  bool CursorOn = false;
  int CursorRow = 1, CursorColumn = 1;
};

}  // namespace

std::unique_ptr<ScreenBackend> OpenTerminalScreen() {
  return OpenTerminalScreenOn(STDIN_FILENO, STDOUT_FILENO);
}

std::unique_ptr<ScreenBackend> OpenTerminalScreenOn(int input, int output) {
  if (!isatty(input) || !isatty(output)) return nullptr;
  if (tcgetattr(input, &SavedTerminal) != 0) return nullptr;
  TerminalInput = input;
  TerminalOutput = output;
  // Without SA_RESTART: a wait on input ends, and the screen is drawn again.
  struct sigaction action {};
  sigemptyset(&action.sa_mask);
  action.sa_handler = NoteResize;
  sigaction(SIGWINCH, &action, nullptr);
  action.sa_handler = StopForTheShell;
  sigaction(SIGTSTP, &action, nullptr);
  action.sa_handler = ContinueFromTheShell;
  sigaction(SIGCONT, &action, nullptr);
  TakeTerminal();
  return std::make_unique<TerminalScreen>(DepthOfTheTerminal());
}

}  // namespace terrafix
