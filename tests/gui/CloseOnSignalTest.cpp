#include <gtest/gtest.h>

#include <QProcess>
#include <QProcessEnvironment>
#include <QThread>
#include <filesystem>

#include "app/MainDialog.h"
#include "gui/GuiTestSupport.h"
#include "platform/ProcessEnvironment.h"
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

TEST_F(CloseOnSignalTest, UnderABoxTheCloseWaitsAndASecondSignalEndsAtOnce) {
  // No programmer answers: start-up stops at a box that no one answers.
  WriteQuietStart(dir, "");
  dir.Write("KORVEX.INI", "[Simulator]\nEnabled=1\nFault=unplugged\n");
  Start();
  program.terminate();
  EXPECT_FALSE(program.waitForFinished(1000));  // the close waits for the box
  EXPECT_EQ(dir.Read("KORVEX.INI").find("LastFile="), std::string::npos);
  program.terminate();
  ASSERT_TRUE(program.waitForFinished(10000));
  EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(program.exitCode(), 128 + 15);
  // Ended without the close sequence; nothing blocks a new start.
  EXPECT_EQ(dir.Read("KORVEX.INI").find("LastFile="), std::string::npos);
  EXPECT_TRUE(StartAllowed(environment.MarkerDirectory));
  EXPECT_TRUE(std::filesystem::is_empty(environment.MarkerDirectory));
}

}  // namespace

}  // namespace zevode
