#include <gtest/gtest.h>

#include <QProcess>
#include <QProcessEnvironment>
#include <QThread>
#include <filesystem>

#include <signal.h>

#include <QProgressBar>
#include <QPushButton>
#include <cstdio>

#include "app/MainDialog.h"
#include "app/WindowSession.h"
#include "gui/CloseOnSignal.h"
#include "gui/MainWindow.h"
#include "gui/QtUi.h"
#include "gui/GuiTestSupport.h"
#include "platform/WindowMarker.h"
#include "support/TempDir.h"

namespace zevode {

namespace {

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
    if (twice) program.terminate();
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
// socket powered down (the simulated box writes the chip's image only then)
// and the window closed with its settings saved.
TEST_F(CloseOnSignalInProcessTest, TwoSignalsDuringAnOperationPowerDownAndClose) {
  WriteQuietStart(dir, "");
  dir.Write("KORVEX.INI", "[Hardware]\nMessageBeap=0\n[Simulator]\nEnabled=1\nSpeed=real\n");
  dir.Write("sim-chip.bin", std::string(32768, '\xFF'));
  ui.Window().Attach(&controller);
  controller.OnInitDialog();
  CloseOnSignal closeOnSignal(ui.Window());
  std::vector<std::string> boxes;
  bool signalled = false;
  // The question before the blank check is answered OK; the first progress
  // step comes once the chip is powered.
  AnswerNextBox(QStringLiteral("OK"), [&](const std::string& text) { boxes.push_back(text); });
  QObject::connect(ui.Window().Progress(), &QProgressBar::valueChanged, [&](int value) {
    if (signalled || value == 0) return;
    signalled = true;
    std::remove(dir.File("sim-chip.bin").c_str());
    ::raise(SIGTERM);
    ::raise(SIGTERM);
  });
  QTimer::singleShot(0, [&] {
    ui.Window().findChild<QPushButton*>(QStringLiteral("control1000"))->click();
  });
  ui.Window().exec();
  EXPECT_TRUE(signalled);
  EXPECT_EQ(boxes.size(), 1u);
  EXPECT_FALSE(ui.Window().isVisible());
  EXPECT_EQ(dir.Read("sim-chip.bin"), std::string(32768, '\xFF'));
  EXPECT_NE(dir.Read("KORVEX.INI").find("LastFile="), std::string::npos);
}

}  // namespace

}  // namespace zevode
