#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace zevode {

class TempDir;

// What a finished run of the real zevode-cli left.
struct CliResult {
  int ExitCode = -1;  // -1: ended by a signal
  std::string Out;
  std::string Err;
};

// The real zevode-cli, started in dir (its working directory) with HOME and
// XDG_RUNTIME_DIR there too, its standard input from input (no terminal),
// its output collected in files of dir.
class CliProcess {
 public:
  // Where stdout and stderr go: files of dir, or a pipe that no one reads
  // any more (`zevode-cli ... 2>&1 | head -c 20` once head has ended).
  enum class Output { kFiles, kClosedPipe };

  // Where stdin comes from: a file that holds input, or a pipe that Send
  // writes to (closed by Finish).
  enum class Input { kFile, kPipe };

  CliProcess(const TempDir& dir, const std::vector<std::string>& arguments, const std::string& input = "",
             Output output = Output::kFiles, Input from = Input::kFile);
  ~CliProcess();
  CliProcess(const CliProcess&) = delete;
  CliProcess& operator=(const CliProcess&) = delete;

  // What stderr holds so far.
  std::string ErrSoFar() const;
  // Waits up to seconds until stderr holds text count times; true when it does.
  bool WaitForErr(const std::string& text, size_t count = 1, double seconds = 30) const;
  // Writes text to the program's standard input (Input::kPipe).
  void Send(const std::string& text) const;
  void Signal(int number) const;
  // Waits up to seconds for the end (then kills it and fails the result).
  CliResult Finish(double seconds = 60);

 private:
  const TempDir& dir_;
  pid_t pid_ = -1;
  int inputPipe_ = -1;  // the writing end of Input::kPipe
};

// Starts zevode-cli and waits for it.
CliResult RunCli(const TempDir& dir, const std::vector<std::string>& arguments, const std::string& input = "");

// A shell pipeline around the real zevode-cli, run by /bin/sh in dir (HOME
// and XDG_RUNTIME_DIR there too) with "$CLI" naming the program: its exit
// status (the last command's), its standard output and standard error.
CliResult RunCliPipeline(const TempDir& dir, const std::string& script);

}  // namespace zevode
