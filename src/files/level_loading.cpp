#include "files/level_loading.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <span>
#include <string>
#include <vector>

#include "files/compressor.h"
#include "files/level_decompression.h"
#include "platform/files/file_system.h"
#include "platform/programs/run_program.h"

namespace terrafix {

LevelReading ReadLevelFile(const LevelName& name, const HeaderTemplate& header, Level& loaded,
                           const SizeWanted& wanted) {
  std::vector<uint8_t> file;
  const LevelFormat* found = nullptr;
  if (KindOfFile(name.Compressed()) == FileKind::Regular) {
    // Read through one open file from start to end, however often: a file
    // renamed over it meanwhile (a conversion replacing it) is not read
    // half the one and half the other.
    const int fd = open(name.Compressed().c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
      LevelReading unread;
      unread.Refusal = LevelRefusal::NoFile;
      unread.Why = name.Compressed() + ": " + std::strerror(errno);
      return unread;
    }
    const LevelReading reading = DecompressLevel(
        [&](std::vector<uint8_t>& bytes, size_t limit, const OutputStart& start, std::string& errors) {
          return lseek(fd, 0, SEEK_SET) == 0 ? DecompressFrom(fd, bytes, limit, start, &errors) : ProgramCannotStart;
        },
        header, file, wanted);
    close(fd);
    if (reading.Refusal != LevelRefusal::None) return reading;
    found = reading.Format;
  } else if (name.Ending != LevelFileEnding || KindOfFile(name.File) != FileKind::Regular) {
    LevelReading missing;
    missing.Refusal = LevelRefusal::NoFile;
    missing.Why = "there is no " + name.Compressed();
    return missing;
  } else {
    // An uncompressed level left by an earlier version of the editor.
    std::string why;
    if (!ReadFileStart(name.File, file, LargestLevelFile, why)) {
      LevelReading unread;
      unread.Refusal = LevelRefusal::NoFile;
      unread.Why = why;
      return unread;
    }
  }
  const LevelReading reading = ReadLevelBytes(file, header, loaded, found);
  if (reading.Refusal == LevelRefusal::None) loaded.Name = name.File;
  return reading;
}

}  // namespace terrafix
