#include "platform/WindowMarker.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include "support/TempDir.h"

namespace zevode {

namespace {

TEST(WindowMarkerTest, HeldMarkerIsSeenUntilReleased) {
  TempDir dir;
  EXPECT_FALSE(WindowMarker::Exists(dir.Path(), "KorvexDevil"));
  WindowMarker marker;
  ASSERT_TRUE(marker.Hold(dir.Path(), "KorvexDevil"));
  EXPECT_TRUE(WindowMarker::Exists(dir.Path(), "KorvexDevil"));
  EXPECT_FALSE(WindowMarker::Exists(dir.Path(), "ZEVode"));
  WindowMarker second;
  EXPECT_FALSE(second.Hold(dir.Path(), "KorvexDevil"));
  EXPECT_TRUE(dir.Exists("KorvexDevil.window"));
  marker.Release();
  EXPECT_FALSE(WindowMarker::Exists(dir.Path(), "KorvexDevil"));
  EXPECT_FALSE(dir.Exists("KorvexDevil.window"));  // nothing left behind
  EXPECT_FALSE(second.Held());                     // its failed attempt removed nothing either
  second.Release();
  EXPECT_FALSE(dir.Exists("KorvexDevil.window"));
}

TEST(WindowMarkerTest, HoldingAnotherTitleOrMovingKeepsOneFile) {
  TempDir dir;
  WindowMarker marker;
  ASSERT_TRUE(marker.Hold(dir.Path(), "ZEVode"));
  ASSERT_TRUE(marker.Hold(dir.Path(), "ZEVode V1.46"));
  EXPECT_FALSE(dir.Exists("ZEVode.window"));
  EXPECT_TRUE(dir.Exists("ZEVode V1.46.window"));
  {
    WindowMarker moved(std::move(marker));
    EXPECT_FALSE(marker.Held());
    marker.Release();  // the moved-from marker owns no file
    EXPECT_TRUE(WindowMarker::Exists(dir.Path(), "ZEVode V1.46"));
  }
  EXPECT_FALSE(dir.Exists("ZEVode V1.46.window"));
}

TEST(WindowMarkerTest, OtherProcessSeesTheMarkerAndItDiesWithItsHolder) {
  TempDir dir;
  int toParent[2];
  ASSERT_EQ(::pipe(toParent), 0);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    WindowMarker marker;
    const char held = marker.Hold(dir.Path(), "ZEVode V1.46") ? '1' : '0';
    (void)!::write(toParent[1], &held, 1);
    ::pause();  // killed by the parent while holding the marker
    ::_exit(0);
  }
  char held = 0;
  ASSERT_EQ(::read(toParent[0], &held, 1), 1);
  EXPECT_EQ(held, '1');
  EXPECT_TRUE(WindowMarker::Exists(dir.Path(), "ZEVode V1.46"));
  ::kill(child, SIGKILL);
  ::waitpid(child, nullptr, 0);
  EXPECT_FALSE(WindowMarker::Exists(dir.Path(), "ZEVode V1.46"));
  // The dead holder's file stays behind; it blocks no one.
  EXPECT_TRUE(dir.Exists("ZEVode V1.46.window"));
  WindowMarker next;
  EXPECT_TRUE(next.Hold(dir.Path(), "ZEVode V1.46"));
  next.Release();
  EXPECT_FALSE(dir.Exists("ZEVode V1.46.window"));
  ::close(toParent[0]);
  ::close(toParent[1]);
}

}  // namespace

}  // namespace zevode
