#pragma once

#include <cstdio>
#include <string>

#include "cli/ExitStatus.h"
#include "cli/TemporaryFile.h"

namespace zevode {

struct CliRun;

// "-" as a file name: the standard input for a file that is read, the
// standard output for one that is written.
inline constexpr const char* kStandardStream = "-";

inline constexpr const char* kNotARegularFileFormat =
    "'%s' ist keine gewöhnliche Datei (ein Gerät oder eine Pipe)\nund wird nicht gelesen.\n\n"
    "Für die Standardeingabe '-' angeben.";
inline constexpr const char* kInputIsTerminal = "Die Standardeingabe ist ein Terminal: keine Daten für '-'.";

// A data file that a command reads. "-" is the standard input, copied in
// whole into a temporary file first: the file layer reads a source more than
// once (the format, the size, the data), and a pipe cannot be read twice.
// Any other name is used as it is, unless it names a device or a pipe, which
// would never end or wait for a writer.
class InputFile {
 public:
  // kSuccess, or the exit status after its notice.
  ExitStatus Open(CliRun& run, const std::string& name);
  // As Open, but a named file is copied too: whatever happens to it later,
  // the command works on what it held now.
  ExitStatus OpenCopy(CliRun& run, const std::string& name);
  // The file to read.
  const std::string& Path() const { return path_; }

 private:
  ExitStatus Copy(CliRun& run, std::FILE* from, const std::string& name);

  TemporaryFile copy_;
  std::string path_;
};

// A data file that a command writes. "-" is the standard output: the file is
// written to a temporary file, which reaches the standard output only once
// the command succeeded, so a failed or cancelled read sends nothing. Any
// other name is used as it is.
class OutputFile {
 public:
  // kSuccess, or the exit status after its notice.
  ExitStatus Open(CliRun& run, const std::string& name);
  // The file to write.
  const std::string& Path() const { return path_; }
  // Whether the file is on its way to the standard output.
  bool ToStandardOutput() const { return !copy_.Path().empty(); }
  // After the command: a successful one's file to the standard output. The
  // command's status, or kFileError after the notice.
  ExitStatus Deliver(CliRun& run, ExitStatus status);

 private:
  TemporaryFile copy_;
  std::string path_;
};

}  // namespace zevode
