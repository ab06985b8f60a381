#include "platform/WindowMarker.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstddef>
#include <cstring>
#include <functional>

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

// Another user binds our markers' names first (they are predictable): his
// sockets do not count as ours, and ours are held all the same. Another
// user's process needs root to be made: a child that gives up root.
TEST(WindowMarkerTest, NamesBoundByAnotherUserAreNotOurs) {
  if (::getuid() != 0) GTEST_SKIP() << "needs root to run a process as another user";
  TempDir dir;
  const std::string box = "sim:" + dir.File("sim-chip.bin");
  struct Case {
    const char* name;
    std::string squatted;
    std::function<bool(WindowMarker&)> hold;
    std::function<bool()> exists;
  };
  const Case cases[] = {
      {"window title", WindowMarker::TitleName(dir.Path(), "ZEVode V1.46"),
       [&](WindowMarker& marker) { return marker.Hold(dir.Path(), "ZEVode V1.46"); },
       [&] { return WindowMarker::Exists(dir.Path(), "ZEVode V1.46"); }},
      {"box", WindowMarker::BoxName(box), [&](WindowMarker& marker) { return marker.HoldBox(box); },
       [&] { return WindowMarker::BoxExists(box); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.squatted.rfind("zevode-0:", 0), 0u) << c.squatted;  // the user id is part of the name
    int toParent[2];
    ASSERT_EQ(::pipe(toParent), 0);
    const pid_t squatter = ::fork();
    ASSERT_GE(squatter, 0);
    if (squatter == 0) {
      constexpr uid_t kNobody = 65534;
      char bound = '0';
      if (::setresgid(kNobody, kNobody, kNobody) == 0 && ::setresuid(kNobody, kNobody, kNobody) == 0) {
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::memcpy(address.sun_path + 1, c.squatted.data(), c.squatted.size());
        const auto length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + c.squatted.size());
        if (::bind(fd, reinterpret_cast<const sockaddr*>(&address), length) == 0) bound = '1';
      }
      (void)!::write(toParent[1], &bound, 1);
      ::pause();
      ::_exit(0);
    }
    char bound = 0;
    ASSERT_EQ(::read(toParent[0], &bound, 1), 1);
    EXPECT_EQ(bound, '1');
    EXPECT_FALSE(c.exists());
    WindowMarker marker;
    EXPECT_TRUE(c.hold(marker));
    EXPECT_TRUE(c.exists());
    WindowMarker second;
    EXPECT_FALSE(c.hold(second));  // still one holder at a time
    marker.Release();
    EXPECT_FALSE(c.exists());
    ::kill(squatter, SIGKILL);
    ::waitpid(squatter, nullptr, 0);
    ::close(toParent[0]);
    ::close(toParent[1]);
  }
}

// A box is one per user, whatever the session: its marker does not depend
// on the window markers' directory.
// A box is held by one marker at a time, whoever asks, and free again once released.
TEST(WindowMarkerTest, ABoxIsHeldByOneMarkerUntilReleased) {
  TempDir dir;
  const std::string box = "sim:" + dir.File("sim-chip.bin");
  WindowMarker marker;
  ASSERT_TRUE(marker.HoldBox(box));
  EXPECT_TRUE(WindowMarker::BoxExists(box));
  EXPECT_FALSE(WindowMarker::BoxExists("sim:" + dir.File("other.bin")));
  WindowMarker second;
  EXPECT_FALSE(second.HoldBox(box));
  marker.Release();
  EXPECT_FALSE(WindowMarker::BoxExists(box));
}

}  // namespace

}  // namespace zevode
