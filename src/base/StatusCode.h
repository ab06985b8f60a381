#pragma once

namespace zevode {

// The system's status values, with their numbers. Every operation returns one;
// kOk is success. The numbers up to 20 are the system's own; the ones above
// are ours, where a caller must tell apart what the system's codes merge.
enum StatusCode : int {
  kOk = 0,                 // success
  kFileError = 3,          // file or data error, or a file dialog cancelled
  kWriteFailed = 4,        // a file being written failed, or a save was cancelled
  kVerifyDiffers = 6,      // verify found differences or was stopped
  kCancelled = 7,          // cancelled in a header box, or programming stopped
  kWrongAnswer = 8,        // programmer detection got a wrong answer
  kTimeOut = 10,           // port time-out
  kEndOfHexData = 11,      // end of HEX data
  kRecordWithoutData = 12, // HEX record without data
  kLibraryError = 13,      // device library cannot be read, entry missing, too few fields
  kNoFurtherEntry = 15,    // no further library entry
  kInvalidDevice = 17,     // device line failed validation (message shown)
  kChipBufferWrite = 19,   // creating or writing the ChipBuffer failed
  kChipBufferDelete = 20,  // deleting the ChipBuffer failed
  kOnlyBlankCells = 21,    // a read found only 0xFF cells and saved nothing (blank cells not saved)
  kChipUnfit = 22,         // this programmer cannot run the operation on the chip (message shown)
  kWrongChip = 23,         // the chip in the socket answered another identity than the chip selected
};

}  // namespace zevode
