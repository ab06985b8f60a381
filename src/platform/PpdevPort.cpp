#include "platform/PpdevPort.h"

#include <fcntl.h>
#include <linux/ppdev.h>
#include <pthread.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <condition_variable>
#include <csignal>
#include <mutex>
#include <optional>
#include <thread>

#include "base/PathParts.h"
#include "platform/ParportMap.h"

namespace zevode {

namespace {

constexpr uint8_t kEmptyBus = 0xFF;
constexpr std::chrono::milliseconds kNudgeInterval{20};

void IgnoreSignal(int) {}

// PPCLAIM blocks while another driver holds the port. A watchdog thread
// interrupts the claim with a signal once the deadline has passed; it keeps
// nudging until the claim returns, so that a signal arriving just before the
// call cannot be lost.
bool ClaimWithin(int fd, std::chrono::milliseconds deadline, int& error) {
  struct sigaction quiet {};
  struct sigaction previous {};
  quiet.sa_handler = IgnoreSignal;
  sigemptyset(&quiet.sa_mask);
  quiet.sa_flags = 0;  // no SA_RESTART: the claim returns EINTR
  ::sigaction(SIGALRM, &quiet, &previous);

  const pthread_t claimer = ::pthread_self();
  std::mutex mutex;
  std::condition_variable finished;
  bool done = false;
  std::thread watchdog([&] {
    std::unique_lock lock(mutex);
    if (finished.wait_for(lock, deadline, [&] { return done; })) return;
    while (!done) {
      ::pthread_kill(claimer, SIGALRM);
      finished.wait_for(lock, kNudgeInterval, [&] { return done; });
    }
  });
  const int result = ::ioctl(fd, PPCLAIM);
  error = result == 0 ? 0 : errno;
  {
    std::lock_guard lock(mutex);
    done = true;
  }
  finished.notify_one();
  watchdog.join();
  ::sigaction(SIGALRM, &previous, nullptr);
  return result == 0;
}

std::optional<uint16_t> ReportedBaseServing(const std::string& procDirectory, uint16_t port) {
  for (int offset = 0; offset <= 2 && offset <= port; ++offset) {
    const auto base = static_cast<uint16_t>(port - offset);
    if (ParportAtBase(procDirectory, base)) return base;
  }
  return std::nullopt;
}

PpdevResult ClaimedDevice(const PpdevPort::Where& where, uint16_t base, int& fd) {
  fd = -1;
  if (!ParportAtBase(where.ProcDirectory, base)) return PpdevResult::kNotReported;
  const std::string path = PpdevPort::DevicePath(where, base);
  const int opened = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
  if (opened < 0) {
    if (errno == ENOENT || errno == ENXIO || errno == ENODEV) return PpdevResult::kNoDevice;
    if (errno == EACCES || errno == EPERM) return PpdevResult::kNoPermission;
    return PpdevResult::kFailed;
  }
  int error = 0;
  if (!ClaimWithin(opened, where.ClaimDeadline, error)) {
    ::close(opened);
    return error == EINTR ? PpdevResult::kBusy : PpdevResult::kFailed;
  }
  int forward = 0;
  (void)::ioctl(opened, PPDATADIR, &forward);  // forward is also the port's default
  fd = opened;
  return PpdevResult::kOpened;
}

}  // namespace

std::string PpdevPort::DevicePath(const Where& where, uint16_t base) {
  const std::optional<ReportedParport> port = ParportAtBase(where.ProcDirectory, base);
  return WithSlash(where.DevDirectory) + (port ? port->Name : std::string("parport"));
}

PpdevResult PpdevPort::Open(const Where& where, uint16_t base, std::unique_ptr<PpdevPort>& port) {
  int fd = -1;
  const PpdevResult result = ClaimedDevice(where, base, fd);
  if (result == PpdevResult::kOpened) port.reset(new PpdevPort(where, fd, base));
  return result;
}

PpdevPort::PpdevPort(Where where, int fd, uint16_t base) : where_(std::move(where)), fd_(fd), base_(base) {}

PpdevPort::~PpdevPort() {
  if (fd_ < 0) return;
  (void)::ioctl(fd_, PPRELEASE);  // the close releases the port as well
  ::close(fd_);
}

bool PpdevPort::Serve(uint16_t port) {
  if (fd_ >= 0 && port >= base_ && port - base_ <= 2) return true;
  if (unserved_[port]) return false;
  const std::optional<uint16_t> base = ReportedBaseServing(where_.ProcDirectory, port);
  int fd = -1;
  if (!base || ClaimedDevice(where_, *base, fd) != PpdevResult::kOpened) {
    unserved_[port] = true;
    return false;
  }
  if (fd_ >= 0) {
    (void)::ioctl(fd_, PPRELEASE);  // the close releases the port as well
    ::close(fd_);
  }
  fd_ = fd;
  base_ = *base;
  return true;
}

uint8_t PpdevPort::In(uint16_t port) {
  if (!Serve(port)) return kEmptyBus;
  unsigned char value = kEmptyBus;
  const unsigned long request = port == base_ ? PPRDATA : port == base_ + 1 ? PPRSTATUS : PPRCONTROL;
  // A refused read reads as the empty bus, as an absent port does.
  if (::ioctl(fd_, request, &value) != 0) return kEmptyBus;
  return value;
}

void PpdevPort::Out(uint16_t port, uint8_t value) {
  if (!Serve(port)) return;
  unsigned char byte = value;
  // The status register cannot be written. A refused write is lost, as on a
  // port without a device; the missing answer then times out.
  if (port == base_) (void)::ioctl(fd_, PPWDATA, &byte);
  if (port == base_ + 2) (void)::ioctl(fd_, PPWCONTROL, &byte);
}

}  // namespace zevode
