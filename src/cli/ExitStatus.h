#pragma once

namespace zevode {

// What zevode-cli tells its caller; the help text and the README list them.
enum class ExitStatus : int {
  kSuccess = 0,
  kDiffers = 1,       // verify found differences, the chip is not blank, programming failed
  kUsage = 2,         // unknown command, option, chip or manufacturer; unfit arguments
  kNoProgrammer = 3,  // no port access, no programmer found, or the link timed out
  kFileError = 4,     // data file, device library, image file or the output could not be used
  kCancelled = 5,     // the question was answered Cancel, or Ctrl-C stopped the run
  kBlankChip = 6,     // read: the chip holds only 0xFF and blank cells are not saved (--ff-save saves them)
};

inline int ToInt(ExitStatus status) { return static_cast<int>(status); }

}  // namespace zevode
