#include <gtest/gtest.h>

#include <QProcess>
#include <QProcessEnvironment>

#include "app/CompanionWindow.h"
#include "gui/GuiTestSupport.h"
#include "platform/VersionText.h"
#include "platform/ProcessEnvironment.h"
#include "platform/WindowMarker.h"
#include "support/TempDir.h"

namespace zevode {

namespace {

struct Started {
  bool finished;
  int exitCode;
  QByteArray output;
};

// Starts the real program in dir with its markers there; waits up to
// milliseconds for it to end, and ends it when it does not.
Started StartProgram(const TempDir& dir, int milliseconds) {
  QProcess program;
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), QString::fromStdString(dir.Path() + "markers"));
  environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
  environment.insert(QStringLiteral("HOME"), QString::fromStdString(dir.Path() + "home"));
  program.setProcessEnvironment(environment);
  program.setWorkingDirectory(QString::fromStdString(dir.Path()));
  program.setProcessChannelMode(QProcess::MergedChannels);
  program.start(QStringLiteral(ZEVODE_PROGRAM), {});
  EXPECT_TRUE(program.waitForStarted(5000));
  const bool finished = program.waitForFinished(milliseconds);
  if (!finished) {
    program.kill();
    program.waitForFinished(5000);
  }
  return {finished, program.exitCode(), program.readAll()};
}

TEST(SecondStartTest, EndsAtOnceAndSilentlyWhileAnOperationRuns) {
  TempDir dir;
  const Environment environment = dir.MakeEnvironment();
  dir.Write("EEP_LIST.CSV", ":Atmel;Y\n");  // a working directory, not one to leave for the per-user one
  for (const char* title : {kBusyTitle, "ZEVode"}) {
    SCOPED_TRACE(title);
    WindowMarker first;
    ASSERT_TRUE(first.Hold(environment.MarkerDirectory, title));
    const Started second = StartProgram(dir, 5000);
    EXPECT_TRUE(second.finished);
    EXPECT_EQ(second.exitCode, 0);
    EXPECT_EQ(second.output.toStdString(), "");
  }
  // Nothing was started: no settings written, no socket notice.
  EXPECT_FALSE(dir.Exists("KORVEX.INI"));
}

TEST(SecondStartTest, AnIdleFirstInstanceDoesNotRefuse) {
  TempDir dir;
  const Environment environment = dir.MakeEnvironment();
  // The simulated box behind the port: the started program touches no real port.
  WriteQuietStart(dir, "");
  WindowMarker first;
  ASSERT_TRUE(first.Hold(environment.MarkerDirectory, WindowTitle(FileVersionString())));
  const Started second = StartProgram(dir, 1500);
  EXPECT_FALSE(second.finished);  // it opened its window and waited for the user
}

}  // namespace

}  // namespace zevode
