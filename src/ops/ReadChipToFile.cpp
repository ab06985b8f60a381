#include "ops/ReadChipToFile.h"

#include <array>

#include "base/Format.h"
#include "link/LinkCommandScope.h"
#include "link/ChipActions.h"
#include "ops/ChipReadout.h"
#include "ops/SaveBinaryFile.h"
#include "ops/SaveHexFile.h"
#include "session/Notices.h"
#include "session/Progress.h"
#include "session/Session.h"

namespace zevode {

namespace {

// The formats that the notice names as suitable, in its order, where they
// hold the chip.
struct SuitableFormat {
  HexFormat Format;
  const char* Name;
};
constexpr std::array kSuitableFormats = {
    SuitableFormat{HexFormat::Binary, "Binär"},
    SuitableFormat{HexFormat::IntelMCS86, "Intel MCS86"},
    SuitableFormat{HexFormat::Intel32, "Intel32"},
    SuitableFormat{HexFormat::MotorolaS2, "Motorola S2"},
    SuitableFormat{HexFormat::MotorolaS3, "Motorola S3"},
};

// 2^bits bytes as the notice writes them: "64kB", "1MB", "16MB".
std::string RangeText(int bits) {
  constexpr int kGiga = 30;
  constexpr int kMega = 20;
  constexpr int kKilo = 10;
  if (bits >= kGiga) return Formatted("%dGB", 1 << (bits - kGiga));
  if (bits >= kMega) return Formatted("%dMB", 1 << (bits - kMega));
  if (bits >= kKilo) return Formatted("%dkB", 1 << (bits - kKilo));
  return Formatted("%dB", 1 << bits);
}

}  // namespace

bool TooBigForFormat(uint32_t memorySize, HexFormat format) { return !FormatHolds(format, memorySize); }

std::string TooBigForFormatNotice(uint32_t memorySize, HexFormat format) {
  const HexFormatInfo* info = FindHexFormat(format);
  const std::string range = RangeText(info == nullptr ? 0 : info->AddressBits);
  std::string suitable;
  for (const SuitableFormat& candidate : kSuitableFormats) {
    if (FormatHolds(candidate.Format, memorySize)) suitable += std::string(candidate.Name) + "\n";
  }
  return Formatted(
      "Die aktuelle Bausteingröße beträgt mehr als %s !\nDas ausgewählte Datenformat unterstützt nur %s "
      "Daten.\nZum auslesen des Bausteines sind folgende Datei-Formate geeignet:\n\n%s\n\n*** Vorgang abgebrochen ! "
      "***",
      range.c_str(), range.c_str(), suitable.c_str());
}

StatusCode ReadChipToFile(Session& session, const std::string& path, HexFormat format) {
  LinkCommandScope command(session.link);
  SetProgressRange(session, session.device.MemorySize);
  EnterIdle(session);
  StatusCode result = kWriteFailed;
  // A programmer that did not answer while going idle has been reported; the
  // header would only ask for a chip that cannot be read.
  bool refused = false;
  bool saving = false;  // the save powers down itself
  if (!session.link.LinkFailed) {
    refused = ShowReadHeader(session, format) == Answer::kCancel;
    saving = !refused;
    if (saving) {
      result = FamilyOf(format) == HexFamily::None ? SaveBinaryFile(session, path) : SaveHexFile(session, path, format);
    }
  }
  if (!saving) PowerDown(session);
  SetProgressPosition(session, 0);
  if (session.CancelRequested != 0) MessageBoxBeep(session, kSaveCancelledNotice);
  // The result only once the chip is off: a link that died in the
  // power-down has been reported, and then nothing is success.
  if (refused) return kOk;  // nothing read, nothing written
  if (result != kOk) return result;
  if (session.link.LinkFailed) return kTimeOut;
  MessageBoxBeep(session, kChipReadNotice);
  return kOk;
}

}  // namespace zevode
