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
  marker.Release();
  EXPECT_FALSE(WindowMarker::Exists(dir.Path(), "KorvexDevil"));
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
  ::close(toParent[0]);
  ::close(toParent[1]);
}

}  // namespace

}  // namespace zevode
