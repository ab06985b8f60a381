#include <gtest/gtest.h>

#include <QProcess>
#include <QProcessEnvironment>
#include <QThread>
#include <filesystem>

#include <signal.h>

#include <QProgressBar>
#include <QPushButton>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>

#include "app/MainDialog.h"
#include "app/WindowSession.h"
#include "gui/CloseOnSignal.h"
#include "gui/MainWindow.h"
#include "gui/QtUi.h"
#include "gui/GuiTestSupport.h"
#include "platform/ProcessEnvironment.h"
#include "platform/WindowMarker.h"
#include "support/ChipLogText.h"
#include "support/TempDir.h"

namespace zevode {

namespace {

// True once signal is no longer pending for process: it was read. A signal
// sent while the same one is pending would merge with it.
bool SignalTaken(qint64 process, int signal) {
  std::ifstream status("/proc/" + std::to_string(process) + "/status");
  const unsigned long long bit = 1ull << (signal - 1);
  for (std::string line; std::getline(status, line);) {
    for (const char* field : {"SigPnd:", "ShdPnd:"}) {
      if (line.rfind(field, 0) == 0 && (std::stoull(line.substr(std::strlen(field)), nullptr, 16) & bit) != 0) {
        return false;
      }
    }
  }
  return true;
}

// The real program started in dir, its markers in dir/markers.
class CloseOnSignalTest : public ::testing::Test {
 protected:
  void SetUp() override {
    environment = dir.MakeEnvironment();
    QProcessEnvironment variables = QProcessEnvironment::systemEnvironment();
    variables.insert(QStringLiteral("XDG_RUNTIME_DIR"), QString::fromStdString(dir.Path() + "markers"));
    variables.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    variables.insert(QStringLiteral("HOME"), QString::fromStdString(environment.HomeDirectory));
    program.setProcessEnvironment(variables);
    program.setWorkingDirectory(QString::fromStdString(dir.Path()));
    program.setProcessChannelMode(QProcess::MergedChannels);
  }
  void TearDown() override {
    if (program.state() != QProcess::NotRunning) {
      program.kill();
      program.waitForFinished(5000);
    }
  }

  // Starts the program and waits until its window holds its marker.
  void Start() {
    program.start(QStringLiteral(ZEVODE_PROGRAM), {});
    ASSERT_TRUE(program.waitForStarted(5000));
    for (int i = 0; i < 200 && !WindowMarker::Exists(environment.MarkerDirectory, "ZEVode V1.46"); ++i) {
      QThread::msleep(50);
    }
    ASSERT_TRUE(WindowMarker::Exists(environment.MarkerDirectory, "ZEVode V1.46"));
  }

  TempDir dir;
  Environment environment;
  QProcess program;
};

TEST_F(CloseOnSignalTest, SignalClosesTheIdleWindowWithItsSettingsAndLeavesNoMarker) {
  WriteQuietStart(dir, "[ZEVode INI-Section]\nFFSave=1\n");
  Start();
  program.terminate();  // SIGTERM, as at logout
  ASSERT_TRUE(program.waitForFinished(10000)) << program.readAll().toStdString();
  EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(program.exitCode(), 0);
  // The close sequence ran (no socket box held it up): the settings file was rewritten.
  const std::string saved = dir.Read("KORVEX.INI");
  EXPECT_NE(saved.find("FFSave=1\n"), std::string::npos);
  EXPECT_NE(saved.find("LastFile="), std::string::npos) << saved;
  EXPECT_FALSE(WindowMarker::Exists(environment.MarkerDirectory, "ZEVode V1.46"));
  EXPECT_TRUE(std::filesystem::is_empty(environment.MarkerDirectory));
}

// Start-up notices hold nothing up: no programmer answers, and each box
// that start-up shows is answered as it comes; the window then closes with
// its settings saved, as at any other time.
TEST_F(CloseOnSignalTest, SignalUnderAStartUpBoxEndsTheWindowAsAtAnyOtherTime) {
  for (const bool twice : {false, true}) {
    SCOPED_TRACE(twice);
    WriteQuietStart(dir, "");
    dir.Write("KORVEX.INI", "[Simulator]\nEnabled=1\nFault=unplugged\n");
    Start();
    program.terminate();
    if (twice) {
      for (int i = 0; i < 200 && !SignalTaken(program.processId(), SIGTERM); ++i) QThread::msleep(10);
      program.terminate();
    }
    ASSERT_TRUE(program.waitForFinished(10000)) << program.readAll().toStdString();
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0);
    EXPECT_NE(dir.Read("KORVEX.INI").find("LastFile="), std::string::npos);
    EXPECT_TRUE(StartAllowed(environment.MarkerDirectory));
  }
}

// The window in this process, its signals held back as main does; the
// signals are sent to this thread, which reads them.
class CloseOnSignalInProcessTest : public ::testing::Test {
 protected:
  void SetUp() override { CloseOnSignal::HoldBackSignals(); }

  TempDir dir;
  QtUi ui;
  WindowSession session{ui, dir.MakeEnvironment()};
  MainDialog controller{session};
};

// SIGTERM twice while "Leertest" runs: the operation is cancelled, the
// socket powered down (the simulated chip's log tells) and the window closed
// with its settings saved.
TEST_F(CloseOnSignalInProcessTest, TwoSignalsDuringAnOperationPowerDownAndClose) {
  WriteQuietStart(dir, "");
  dir.Write("KORVEX.INI", "[Hardware]\nMessageBeap=0\n[Simulator]\nEnabled=1\nSpeed=real\nLog=box.log\n");
  dir.Write("sim-chip.bin", std::string(32768, '\xFF'));
  ui.Window().Attach(&controller);
  controller.OnInitDialog();
  CloseOnSignal closeOnSignal(ui.Window());
  std::vector<std::string> boxes;
  bool signalled = false;
  // The question before the blank check is answered OK; the first progress
  // step comes once the chip is powered. The second signal goes once the
  // first was read: while one is pending, another merges with it.
  AnswerNextBox(QStringLiteral("OK"), [&](const std::string& text) { boxes.push_back(text); });
  QTimer second;
  QObject::connect(&second, &QTimer::timeout, [&] {
    sigset_t pending;
    sigpending(&pending);
    if (sigismember(&pending, SIGTERM) == 1) return;
    second.stop();
    ::raise(SIGTERM);
  });
  QObject::connect(ui.Window().Progress(), &QProgressBar::valueChanged, [&](int value) {
    if (signalled || value == 0) return;
    signalled = true;
    ::raise(SIGTERM);
    second.start(0);
  });
  QTimer::singleShot(0, [&] {
    ui.Window().findChild<QPushButton*>(QStringLiteral("control1000"))->click();
  });
  ui.Window().exec();
  // The window may close before the second signal is read: it is taken here.
  for (int i = 0; i < 100 && second.isActive(); ++i) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  sigset_t term;
  sigemptyset(&term);
  sigaddset(&term, SIGTERM);
  const timespec now{0, 0};
  (void)sigtimedwait(&term, nullptr, &now);
  EXPECT_FALSE(second.isActive());
  EXPECT_TRUE(signalled);
  EXPECT_EQ(boxes.size(), 1u);
  EXPECT_FALSE(ui.Window().isVisible());
  const std::vector<std::string> events = ChipLogEvents(dir.Read("box.log"));
  ASSERT_FALSE(events.empty());
  EXPECT_EQ(events.back(), "supply off");
  EXPECT_EQ(dir.Read("sim-chip.bin"), std::string(32768, '\xFF'));
  EXPECT_NE(dir.Read("KORVEX.INI").find("LastFile="), std::string::npos);
}

}  // namespace

}  // namespace zevode
