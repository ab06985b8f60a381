#include "ops/BlankCheck.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "support/ExchangeRecorder.h"
#include "support/ExpectedTraces.h"
#include "support/LinkFixtureOf.h"
#include "support/RamChip.h"
#include "support/PoweredDown.h"
#include "link/LinkCommandScope.h"

namespace zevode {

namespace {

using Lines = std::vector<std::string>;

std::string Header(const std::string& name, const std::string& count) {
  return "*** " + name + " ***\n\n*** EEPROM Leertest  ***\n\nAnzahl Bytes: " + count +
         "\n\nEEPROM in Sockel 1 einsetzen !!\nBündig am unteren Ende, Nase zeigt zum Hebel";
}

std::string Difference(const std::string& address, const std::string& value) {
  return "Blank Check Fehler\nAdresse " + address + "\nByte 0xFF\nGelesen " + value;
}

const std::string kHeader64 = Header("TEST64", "64 (0x40)");

class BlankCheckTest : public SessionLinkFixture {
 protected:
  BlankCheckTest() {
    DeviceRecord& device = session.device;
    device.ChipName = "TEST64";
    device.Package = 28;
    device.MemorySize = 64;
    device.VccCode = 100;
    ui.onPump = [this] { ++pumps; };
  }

  // A box with a 64-byte erased chip in the socket.
  ProgrammerBox& PlugErasedChip() {
    ProgrammerBox& box = PlugBox();
    box.InsertChip(std::make_unique<RamChip>(std::vector<uint8_t>(64, 0xFF)));
    return box;
  }

  static RamChip& ChipOf(ProgrammerBox& box) { return static_cast<RamChip&>(*box.Chip()); }

  // Exchanges of the read loop at one address.
  static size_t ReadsAt(const ProgrammerBox& box, uint8_t low) {
    return static_cast<size_t>(std::count(box.Trace().begin(), box.Trace().end(), BoxExchange{6, low}));
  }

  int pumps = 0;
};

TEST_F(BlankCheckTest, DifferencesAndAnswers) {
  struct Case {
    const char* name;
    std::vector<std::pair<uint8_t, uint8_t>> cells;  // address, value
    std::deque<Answer> answers;                      // header first
    Lines notices;                                   // after the header
    int pumps;
    StatusCode result;
  };
  const Case cases[] = {
      {"erased", {}, {}, {kChipIsBlank}, 64, kOk},
      // Retry goes on with the next byte; the one difference suppresses the final box.
      {"byte 10 is 0x7F", {{10, 0x7F}}, {Answer::kOk, Answer::kRetry}, {Difference("10", "0x7F")}, 64, kVerifyDiffers},
      {"two differences retried", {{10, 0x7F}, {63, 0x00}}, {}, {Difference("10", "0x7F"), Difference("63", "0x00")},
       64, kVerifyDiffers},
      // Cancel ends the loop after the byte's own progress step.
      {"cancel in the first difference", {{10, 0x7F}, {20, 0x00}}, {Answer::kOk, Answer::kCancel},
       {Difference("10", "0x7F")}, 11, kVerifyDiffers},
      {"difference at the last byte", {{63, 0xFE}}, {}, {Difference("63", "0xFE")}, 64, kVerifyDiffers},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ProgrammerBox& box = PlugErasedChip();
    for (const auto& [address, value] : c.cells) ChipOf(box).cells[address] = value;
    ui.calls.clear();
    ui.answers = c.answers;
    pumps = 0;

    EXPECT_EQ(BlankCheck(session), c.result);

    Lines expected{kHeader64};
    expected.insert(expected.end(), c.notices.begin(), c.notices.end());
    EXPECT_EQ(ui.Notices(), expected);
    EXPECT_EQ(pumps, c.pumps);
    EXPECT_EQ(ReadsAt(box, 10), 1u);  // a retried byte is not read again
    ExpectPoweredDown(box);
    EXPECT_EQ(ui.CallsStartingWith("SetProgressRange"), Lines{"SetProgressRange 50"});
    EXPECT_EQ(ui.CallsStartingWith("SetProgressPosition").back(), "SetProgressPosition 0");
    EXPECT_EQ(ui.CallsStartingWith("AllowCancel"), Lines{"AllowCancel 1"});
    EXPECT_EQ(ui.CallsStartingWith("SetStatusText"), Lines{"SetStatusText Leertest"});
  }
}

TEST_F(BlankCheckTest, MessageKindsAndOrderOfAClean64ByteRun) {
  PlugErasedChip();
  BlankCheck(session);
  const Lines head = {"SetProgressRange 50", "MessageBox[OKCancel] " + kHeader64, "AllowCancel 1",
                      "SetStatusText Leertest", "RepaintNow", "PumpMessages", "SetProgressPosition 1"};
  ASSERT_GE(ui.calls.size(), head.size());
  EXPECT_EQ(Lines(ui.calls.begin(), ui.calls.begin() + static_cast<long>(head.size())), head);
  const Lines tail = {"PumpMessages", "SetProgressPosition 64", "SetProgressPosition 0",
                      "MessageBox[OK] Baustein ist leer"};
  EXPECT_EQ(Lines(ui.calls.end() - static_cast<long>(tail.size()), ui.calls.end()), tail);
}

TEST_F(BlankCheckTest, CancelInTheHeaderPowersNothing) {
  ProgrammerBox& box = PlugErasedChip();
  ui.answers = {Answer::kCancel};
  EXPECT_EQ(BlankCheck(session), kOk);
  EXPECT_EQ(ui.calls, (Lines{"SetProgressRange 50", "MessageBox[OKCancel] " + kHeader64}));
  for (const BoxExchange& exchange : box.Trace()) {
    if (exchange.Code == 0) {
      EXPECT_EQ(exchange.Data & 0xC0, 0) << "supply switch of 24 or 28 pins";
    }
    if (exchange.Code == 8) {
      EXPECT_EQ(exchange.Data, 0) << "supply or programming-voltage switch";
    }
  }
  EXPECT_EQ(box.ShiftRegister(), 0);  // no level was ever shifted in
  ExpectPoweredDown(box);
}

TEST_F(BlankCheckTest, AbbrechenAtABarStepEndsAfterThePowerDown) {
  ProgrammerBox& box = PlugErasedChip();
  ui.onPump = [this] {
    if (++pumps == 5) session.CancelRequested = 1;
  };
  ui.onMessageBox = [&](const std::string& text) {
    if (text == kBlankCheckCancelled) ExpectPoweredDown(box);
  };
  EXPECT_EQ(BlankCheck(session), kVerifyDiffers);
  EXPECT_EQ(ui.Notices(), (Lines{kHeader64, kBlankCheckCancelled}));
  EXPECT_EQ(pumps, 5);
  EXPECT_EQ(ReadsAt(box, 5), 0u);
  const Lines tail = {"SetProgressPosition 0", "MessageBox[OK] Leertest abgebrochen !"};
  EXPECT_EQ(Lines(ui.calls.end() - 2, ui.calls.end()), tail);
}

TEST_F(BlankCheckTest, OneByteChipReadsExactlyOneByte) {
  ProgrammerBox& box = PlugBox();
  box.InsertChip(std::make_unique<RamChip>(std::vector<uint8_t>{0xFF}));
  session.device.MemorySize = 1;
  session.device.ChipName = "ONE";
  ui.onMessageBox = [&](const std::string& text) {
    if (text.rfind("*** ONE", 0) == 0) box.ClearTrace();  // the chip is idle while the header shows
  };
  BlankCheck(session);
  EXPECT_EQ(ui.Notices(), (Lines{Header("ONE", "1 (0x1)"), kChipIsBlank}));
  // 28 pins, one byte: every address line but the ones given is held at 1.
  const Trace powerUp = Trace{{8, 0x00}} + VoltageShift(100, 0, 0x00) + Settle(0x00) + Trace{{0, 0x80}} +
                        Settle(0x00) + Trace{{6, 0x00}, {2, 0xF8}, {0, 0x8F}, {4, 0x40}, {4, 0xC0}};
  const Trace read = {{4, 0x80}, {4, 0x00}, {6, 0x00}, {2, 0xF8}, {0, 0x8F}, {4, 0x00}, {8, 0x00}, {4, 0x80}, {4, 0xC0}};
  const Trace powerDown = VoltageShift(100, 0, 0xC0) +
                          Trace{{8, 0x00}, {8, 0x00}, {0, 0x00}, {6, 0x00}, {2, 0x00}, {10, 0x00}} +
                          VoltageShift(0, 0, 0xC0) + Trace{{4, 0x00}} + Settle(0x00);
  EXPECT_EQ(box.Trace(), powerUp + read + powerDown);
  EXPECT_EQ(pumps, 1);
  ExpectPoweredDown(box);
}

// A dead link is a failure, not data: one time-out notice, no verdict built
// from stale answers, and the power-down is still attempted.
TEST_F(BlankCheckTest, BoxUnpluggedMidRunEndsWithOneTimeOutNoticeAndAttemptsThePowerDown) {
  // Where the tenth bar step falls, counted on a healthy box.
  ProgrammerBox& healthy = PlugErasedChip();
  uint64_t exchangesAtTenthStep = 0;
  ui.onPump = [&] {
    if (++pumps == 10) exchangesAtTenthStep = healthy.Exchanges();
  };
  BlankCheck(session);
  ASSERT_GT(exchangesAtTenthStep, 0u);

  // The same run with the box unplugged just after the address of byte 10.
  BoxConfig config;
  config.Fault = *ParseBoxFault("unplug-after=" + std::to_string(exchangesAtTenthStep + 1));
  auto box = std::make_unique<ProgrammerBox>(config);
  ProgrammerBox& dying = *box;
  std::vector<uint8_t> cells(64, 0xFF);
  cells[10] = 0x00;
  dying.InsertChip(std::make_unique<RamChip>(cells));
  auto recorder = std::make_unique<ExchangeRecorder>(std::move(box), 0x378);
  ExchangeRecorder& attempts = *recorder;
  session.link.Port = std::move(recorder);
  simulatedBox = &dying;
  ui.calls.clear();
  pumps = 0;
  ui.onPump = [this] { ++pumps; };

  EXPECT_EQ(BlankCheck(session), kTimeOut);

  EXPECT_EQ(ui.Notices(), (Lines{kHeader64, kTimeOutMessage}));
  EXPECT_EQ(pumps, 10);
  EXPECT_TRUE(dying.Unplugged());
  EXPECT_EQ(dying.Trace().back(), (BoxExchange{6, 10}));
  // Byte 10's read, the end of reading and the whole power-down were still
  // sent; the trace ends with them.
  const Trace expectedTail = ReadEndAndPowerDownAfterLostBox(10);
  EXPECT_EQ(LastOf(attempts.attempted, expectedTail), expectedTail);
  EXPECT_EQ(ui.CallsStartingWith("SetProgressPosition").back(), "SetProgressPosition 0");
  EXPECT_TRUE(session.link.LinkFailed);
}

TEST_F(BlankCheckTest, BoxThatNeverAnswersGetsOneNoticeAndNoHeader) {
  BoxConfig config;
  config.Fault.Kind = BoxFault::kUnplugged;
  PlugBox(config);
  session.settings.MessageBeap = 1;
  EXPECT_EQ(BlankCheck(session), kTimeOut);
  EXPECT_EQ(ui.calls, (Lines{"SetProgressRange 50", "Beep", kTimeOutBox}));
}

TEST_F(BlankCheckTest, EachCommandStartsWithAHealthyLinkInsideTheFrame) {
  // A failed run inside a command frame's scope does not spoil the next one.
  BoxConfig config;
  config.Fault.Kind = BoxFault::kUnplugged;
  PlugBox(config);
  {
    LinkCommandScope frame(session.link);
    BlankCheck(session);
  }
  ProgrammerBox& box = PlugErasedChip();
  ui.calls.clear();
  {
    LinkCommandScope frame(session.link);
    BlankCheck(session);
  }
  EXPECT_EQ(ui.Notices(), (Lines{kHeader64, kChipIsBlank}));
  ExpectPoweredDown(box);
}

}  // namespace

}  // namespace zevode
