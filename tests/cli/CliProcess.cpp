#include "CliProcess.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "support/TempDir.h"

namespace zevode {

namespace {

constexpr const char* kOutName = "cli-stdout.txt";
constexpr const char* kErrName = "cli-stderr.txt";
constexpr const char* kInName = "cli-stdin.txt";

}  // namespace

CliProcess::CliProcess(const TempDir& dir, const std::vector<std::string>& arguments, const std::string& input,
                       Output output, Input from)
    : dir_(dir) {
  dir.Write(kInName, input);
  dir.Write(kOutName, "");
  dir.Write(kErrName, "");
  std::vector<std::string> argv{ZEVODE_CLI};
  argv.insert(argv.end(), arguments.begin(), arguments.end());
  const std::string in = dir.File(kInName);
  const std::string out = dir.File(kOutName);
  const std::string err = dir.File(kErrName);
  std::vector<char*> pointers;
  pointers.reserve(argv.size() + 1);
  for (std::string& argument : argv) pointers.push_back(argument.data());
  pointers.push_back(nullptr);
  int pipeEnds[2] = {-1, -1};
  if (output == Output::kClosedPipe && ::pipe2(pipeEnds, O_CLOEXEC) != 0) return;
  int inputEnds[2] = {-1, -1};
  if (from == Input::kPipe && ::pipe2(inputEnds, O_CLOEXEC) != 0) return;
  pid_ = ::fork();
  if (pid_ != 0) {
    if (from == Input::kPipe) {
      ::close(inputEnds[0]);
      inputPipe_ = inputEnds[1];
    }
    if (output == Output::kClosedPipe) {
      ::close(pipeEnds[0]);
      ::close(pipeEnds[1]);
    }
    return;
  }
  // The child: only async-signal-safe calls until exec.
  const int inFd = from == Input::kPipe ? inputEnds[0] : ::open(in.c_str(), O_RDONLY);
  int outFd = pipeEnds[1];
  int errFd = pipeEnds[1];
  if (output == Output::kFiles) {
    outFd = ::open(out.c_str(), O_WRONLY | O_TRUNC);
    errFd = ::open(err.c_str(), O_WRONLY | O_TRUNC);
  } else {
    ::close(pipeEnds[0]);  // no reader is left
  }
  if (inFd < 0 || outFd < 0 || errFd < 0 || ::dup2(inFd, 0) < 0 || ::dup2(outFd, 1) < 0 || ::dup2(errFd, 2) < 0 ||
      ::chdir(dir.Path().c_str()) != 0) {
    ::_exit(127);
  }
  ::setenv("HOME", dir.Path().c_str(), 1);
  ::setenv("XDG_RUNTIME_DIR", dir.Path().c_str(), 1);
  ::execv(pointers[0], pointers.data());
  ::_exit(127);
}

CliProcess::~CliProcess() {
  if (inputPipe_ >= 0) ::close(inputPipe_);
  if (pid_ <= 0) return;
  ::kill(pid_, SIGKILL);
  ::waitpid(pid_, nullptr, 0);
}

std::string CliProcess::ErrSoFar() const { return dir_.Read(kErrName); }

bool CliProcess::WaitForErr(const std::string& text, size_t count, double seconds) const {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  for (;;) {
    const std::string err = ErrSoFar();
    size_t found = 0;
    for (size_t at = err.find(text); at != std::string::npos; at = err.find(text, at + text.size())) ++found;
    if (found >= count) return true;
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

void CliProcess::Send(const std::string& text) const {
  if (inputPipe_ >= 0) (void)!::write(inputPipe_, text.data(), text.size());
}

void CliProcess::Signal(int number) const { ::kill(pid_, number); }

CliResult CliProcess::Finish(double seconds) {
  if (inputPipe_ >= 0) ::close(inputPipe_);
  inputPipe_ = -1;
  CliResult result;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  int status = 0;
  while (::waitpid(pid_, &status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() > deadline) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, &status, 0);
      pid_ = -1;
      result.Err = "still running after the deadline";
      return result;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  pid_ = -1;
  result.ExitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  result.Out = dir_.Read(kOutName);
  result.Err = dir_.Read(kErrName);
  return result;
}

CliResult RunCli(const TempDir& dir, const std::vector<std::string>& arguments, const std::string& input) {
  CliProcess process(dir, arguments, input);
  return process.Finish();
}

CliResult RunCliPipeline(const TempDir& dir, const std::string& script) {
  dir.Write("pipeline.sh", script + "\n");
  const std::string command = "cd '" + dir.Path() + "' && HOME='" + dir.Path() + "' XDG_RUNTIME_DIR='" + dir.Path() +
                              "' CLI='" + ZEVODE_CLI + "' /bin/sh pipeline.sh <" + kInName + " >" + kOutName + " 2>" +
                              kErrName;
  dir.Write(kInName, "");
  const int status = std::system(command.c_str());
  CliResult result;
  result.ExitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  result.Out = dir.Read(kOutName);
  result.Err = dir.Read(kErrName);
  return result;
}

}  // namespace zevode
