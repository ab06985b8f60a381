#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/StartOptions.h"
#include "platform/WindowMarker.h"
#include "support/ShippedData.h"
#include "support/TempDir.h"

namespace zevode {

namespace {

namespace fs = std::filesystem;

struct Ran {
  int status = -1;  // exit code; -1 when the command did not end normally
  std::string output;
};

// Runs a shell command; its standard output in output, its errors in errors.
Ran RunCommand(const std::string& command, std::string* errors = nullptr) {
  TempDir scratch;
  const std::string full = command + " 2>" + scratch.File("errors");
  Ran ran;
  FILE* pipe = ::popen(full.c_str(), "r");
  if (pipe == nullptr) return ran;
  char buffer[4096];
  size_t got = 0;
  while ((got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) ran.output.append(buffer, got);
  const int status = ::pclose(pipe);
  ran.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  if (errors != nullptr) *errors = scratch.Read("errors");
  return ran;
}

// cmake --install of this build tree into prefix.
void Install(const std::string& prefix) {
  std::string errors;
  const Ran installed =
      RunCommand(std::string("'") + ZEVODE_CMAKE_COMMAND + "' --install '" + ZEVODE_BINARY_DIR + "' --prefix '" + prefix + "'",
          &errors);
  ASSERT_EQ(installed.status, 0) << installed.output << errors;
}

// Width and height from a PNG file's header; 0 x 0 when it is none.
std::pair<uint32_t, uint32_t> PngSize(const std::string& path) {
  const std::string bytes = ReadWholeFile(path);
  if (bytes.size() < 24 || bytes.compare(0, 8, "\x89PNG\r\n\x1a\n") != 0 || bytes.compare(12, 4, "IHDR") != 0) {
    return {0, 0};
  }
  auto at = [&](size_t offset) {
    uint32_t value = 0;
    for (size_t i = 0; i < 4; ++i) value = (value << 8) | static_cast<uint8_t>(bytes[offset + i]);
    return value;
  };
  return {at(16), at(20)};
}

mode_t ModeOf(const std::string& path) {
  struct stat status {};
  if (::stat(path.c_str(), &status) != 0) return 0;
  return status.st_mode & 07777;
}

// The value of key in [group] of a desktop entry; empty when it has none.
std::string DesktopValue(const std::string& entry, const std::string& group, const std::string& key) {
  std::string current;
  size_t start = 0;
  while (start < entry.size()) {
    size_t end = entry.find('\n', start);
    if (end == std::string::npos) end = entry.size();
    const std::string line = entry.substr(start, end - start);
    start = end + 1;
    if (!line.empty() && line.front() == '[' && line.back() == ']') {
      current = line.substr(1, line.size() - 2);
    } else if (current == group && line.rfind(key + "=", 0) == 0) {
      return line.substr(key.size() + 1);
    }
  }
  return "";
}

std::vector<std::string> Words(const std::string& line) {
  std::vector<std::string> words;
  size_t start = 0;
  while (start < line.size()) {
    const size_t end = line.find(' ', start);
    if (end != start) words.push_back(line.substr(start, end - start));
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return words;
}

TEST(InstallTest, PrefixHoldsProgramLibraryDesktopEntryIconsAndManualPage) {
  TempDir prefix;
  Install(prefix.Path());

  EXPECT_EQ(ModeOf(prefix.File("bin/zevode")) & 0111, 0111u);
  EXPECT_EQ(fs::exists(prefix.File("bin/zevode-cli")), ZEVODE_HAS_CLI == 1);

  // The shipped library as the project ships it, for reading only.
  EXPECT_EQ(prefix.Read("share/zevode/EEP_LIST.CSV"), ReadWholeFile(ShippedDataPath("EEP_LIST.CSV")));
  EXPECT_EQ(ModeOf(prefix.File("share/zevode/EEP_LIST.CSV")), 0444u);

  const std::string desktop = prefix.File("share/applications/zevode.desktop");
  std::string errors;
  const Ran validated = RunCommand("desktop-file-validate '" + desktop + "'", &errors);
  EXPECT_EQ(validated.status, 0) << "desktop-file-validate (package desktop-file-utils) missing?\n" << errors;
  EXPECT_EQ(validated.output + errors, "");
  const std::string entry = ReadWholeFile(desktop);
  EXPECT_EQ(DesktopValue(entry, "Desktop Entry", "Exec"), "zevode --user-dir");
  EXPECT_EQ(DesktopValue(entry, "Desktop Entry", "Icon"), "zevode");
  EXPECT_EQ(DesktopValue(entry, "Desktop Action Simulator", "Exec"), "zevode --user-dir --simulator");

  for (uint32_t size : {16u, 22u, 24u, 32u, 48u, 64u, 128u, 256u}) {
    SCOPED_TRACE(size);
    const std::string icon = prefix.File("share/icons/hicolor/" + std::to_string(size) + "x" + std::to_string(size) +
                                         "/apps/zevode.png");
    EXPECT_EQ(PngSize(icon), std::make_pair(size, size));
  }

  const Ran manual =
      RunCommand("MANWIDTH=80 MANPAGER=cat man -l '" + prefix.File("share/man/man1/zevode.1") + "'", &errors);
  EXPECT_EQ(manual.status, 0) << "man (package man-db) missing?\n" << errors;
  EXPECT_EQ(errors, "");
  EXPECT_EQ(manual.output.rfind("ZEVODE(1)", 0), 0u) << manual.output;
  for (const char* text : {"BEZEICHNUNG", "Flash-Bausteine",
                           "--user-dir", "--dir VERZEICHNIS", "sudo usermod -aG lp BENUTZER", "ÜBERSICHT"}) {
    EXPECT_NE(manual.output.find(text), std::string::npos) << text;
  }
}

// zevode-cli's manual page and its bash completion, tried in a real bash
// with the installed program and a library in --dir.
TEST(InstallTest, CommandLineHasItsManualPageAndCompletion) {
  if (ZEVODE_HAS_CLI != 1) GTEST_SKIP() << "zevode-cli is not built";
  TempDir prefix;
  Install(prefix.Path());
  std::string errors;
  const Ran manual =
      RunCommand("MANWIDTH=80 MANPAGER=cat man -l '" + prefix.File("share/man/man1/zevode-cli.1") + "'", &errors);
  EXPECT_EQ(manual.status, 0) << errors;
  EXPECT_EQ(errors, "");
  EXPECT_EQ(manual.output.rfind("ZEVODE-CLI(1)", 0), 0u) << manual.output;
  for (const char* text : {"BEZEICHNUNG", "ÜBERSICHT", "--repeat", "--log DATEI", "PROTOKOLL", "RÜCKGABEWERTE"}) {
    EXPECT_NE(manual.output.find(text), std::string::npos) << text;
  }

  TempDir work;
  work.Write("EEP_LIST.CSV", ":Test;Y\nTINY64;DIP28;0;5000;1000;0;64;1;0;0;Y\nTWIN;DIP28;0;5000;1000;0;64;1;0;0;Y\n"
                             ":Other;Y\nTWIN;DIP28;0;5000;1000;0;64;1;0;0;Y\nAT28C64;DIP28;0;5000;1000;0;64;1;0;0;Y\n");
  work.Write("firmware.hex", "");
  work.Write("fw.bin", "");
  const std::string program = prefix.File("bin/zevode-cli");
  // What the completion offers for the words typed so far (the last one is being completed).
  const std::string script =
      "source '" + prefix.File("share/bash-completion/completions/zevode-cli") + "'\n"
      "complete -p zevode-cli\n"
      "offer() { COMP_WORDS=(\"$@\"); COMP_CWORD=$((${#COMP_WORDS[@]} - 1)); _zevode_cli; "
      "echo \"${COMPREPLY[*]}\"; }\n"
      "cd '" + work.Path() + "'\n"
      "P='" + program + "'\n"
      "offer \"$P\" pro\n"
      "offer \"$P\" \"\"\n"
      "offer \"$P\" read --for\n"
      "offer \"$P\" read -f s\n"
      "offer \"$P\" --dir . blank T\n"
      "offer \"$P\" --dir . program A\n"
      "offer \"$P\" --dir . program TINY64 fi\n"
      "offer \"$P\" --dir . -p TWIN verify fw\n"
      "offer \"$P\" help e\n"
      "offer \"$P\" --dir . info TINY64 \"\"\n";
  work.Write("complete.sh", script);
  const Ran completed = RunCommand("bash --norc --noprofile '" + work.File("complete.sh") + "'", &errors);
  EXPECT_EQ(completed.status, 0) << errors;
  EXPECT_EQ(errors, "");
  EXPECT_EQ(completed.output,
            "complete -F _zevode_cli zevode-cli\n"
            "program\n"
            "list info detect blank verify program erase id read sum dump convert help\n"
            "--format\n"
            "s1 s2 s3\n"
            "TINY64 TWIN\n"
            "AT28C64\n"
            "firmware.hex\n"
            "fw.bin\n"
            "erase\n"
            "\n");

  // The commands offered are those the help lists, in its order: a command
  // added to the program without its completion fails here.
  const Ran help = RunCommand("'" + program + "' --help", &errors);
  std::string listed;
  std::istringstream lines(help.output);
  bool inCommands = false;
  for (std::string line; std::getline(lines, line);) {
    if (line == "Befehle:") inCommands = true;
    if (line.empty()) inCommands = false;
    if (!inCommands || line.size() < 3 || line.compare(0, 2, "  ") != 0 || line[2] == ' ') continue;
    listed += (listed.empty() ? "" : " ") + line.substr(2, line.find(' ', 2) - 2);
  }
  const std::size_t offered = completed.output.find('\n', completed.output.find('\n') + 1) + 1;
  EXPECT_EQ(completed.output.substr(offered, completed.output.find('\n', offered) - offered), listed);
}

// Starts the installed program as a desktop launcher would: the Exec line's
// program from the prefix's bin/, in a working directory of its own, with a
// user's surroundings under root.
class DesktopStartTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Install(prefix.Path());
    for (const char* folder : {"home", "data", "run", "cwd", "cache", "config"}) {
      ASSERT_EQ(::mkdir(root.File(folder).c_str(), 0700), 0);
    }
  }

  // Starts the program with the Exec line of the desktop entry's group,
  // waits until its window is up, closes it with SIGTERM (as a logout does)
  // and returns its exit code.
  int StartAndClose(const std::string& group) {
    const std::string exec = DesktopValue(prefix.Read("share/applications/zevode.desktop"), group, "Exec");
    return StartWordsAndClose(Words(exec));
  }

  // The same for a command line typed into a shell in the start directory.
  int StartWordsAndClose(std::vector<std::string> words) {
    EXPECT_FALSE(words.empty());
    if (words.empty()) return -1;
    words[0] = prefix.File("bin/" + words[0]);
    return Launch(std::move(words), Variables());
  }

  std::vector<std::string> Variables() const {
    std::vector<std::string> environment = {
        "HOME=" + root.File("home"),
        "XDG_DATA_HOME=" + root.File("data"),
        "XDG_RUNTIME_DIR=" + root.File("run"),
        "XDG_CACHE_HOME=" + root.File("cache"),
        "XDG_CONFIG_HOME=" + root.File("config"),
        "PATH=" + prefix.File("bin") + ":/usr/bin:/bin",
        "LANG=C.UTF-8",
        "QT_QPA_PLATFORM=offscreen",
    };
    // A sanitizer build keeps its settings in the program it starts.
    for (const char* name : {"ASAN_OPTIONS", "UBSAN_OPTIONS", "LSAN_OPTIONS"}) {
      if (const char* value = std::getenv(name)) environment.push_back(std::string(name) + "=" + value);
    }
    return environment;
  }

  // Runs the installed zevode-cli in the start directory with the variables
  // of Variables(); its output and errors in the result.
  Ran RunCliThere(const std::string& arguments, std::string* errors) {
    std::string command = "cd '" + root.File("cwd") + "' && env -i";
    for (const std::string& variable : Variables()) command += " '" + variable + "'";
    return RunCommand(command + " '" + prefix.File("bin/zevode-cli") + "' " + arguments, errors);
  }

  int Launch(std::vector<std::string> words, std::vector<std::string> environment) {
    const pid_t child = ::fork();
    if (child == 0) {
      if (::chdir(root.File("cwd").c_str()) != 0) ::_exit(120);
      const int log = ::open(logs.File("output").c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
      ::dup2(log, 1);
      ::dup2(log, 2);
      std::vector<char*> argv;
      argv.reserve(words.size() + 1);
      for (std::string& word : words) argv.push_back(word.data());
      argv.push_back(nullptr);
      std::vector<std::string> env = std::move(environment);
      std::vector<char*> envp;
      envp.reserve(env.size() + 1);
      for (std::string& variable : env) envp.push_back(variable.data());
      envp.push_back(nullptr);
      ::execve(argv[0], argv.data(), envp.data());
      ::_exit(121);
    }
    EXPECT_GT(child, 0);
    bool up = false;
    for (int i = 0; i < 400 && !up; ++i) {
      up = WindowMarker::Exists(root.File("run"), "ZEVode V1.46");
      if (!up) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    EXPECT_TRUE(up) << logs.Read("output");
    ::kill(child, SIGTERM);
    int status = 0;
    pid_t ended = 0;
    for (int i = 0; i < 400 && ended == 0; ++i) {
      ended = ::waitpid(child, &status, WNOHANG);
      if (ended == 0) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    if (ended == 0) {
      ADD_FAILURE() << "the program did not end on SIGTERM\n" << logs.Read("output");
      ::kill(child, SIGKILL);
      ::waitpid(child, &status, 0);
      return -1;
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  // Every file and folder under root but the caches, which belong to the
  // libraries (fontconfig), not to the program.
  std::set<std::string> Tree() const {
    std::set<std::string> tree;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(root.Path())) {
      std::string name = entry.path().string().substr(root.Path().size());
      if (name == "cache" || name.rfind("cache/", 0) == 0) continue;
      tree.insert(entry.is_directory() ? name + "/" : name);
    }
    return tree;
  }

  TempDir prefix;
  TempDir root;
  TempDir logs;
};

TEST_F(DesktopStartTest, FirstStartMakesThePerUserDirectoryAndLaterStartsKeepTheUsersLibrary) {
  const std::string shipped = ReadWholeFile(ShippedDataPath("EEP_LIST.CSV"));
  const std::set<std::string> expected = {"home/", "data/", "run/", "cwd/", "config/", "data/zevode/",
                                    "data/zevode/EEP_LIST.CSV", "data/zevode/KORVEX.INI"};

  // First start, the simulator action: the directory appears with a copy of
  // the shipped library, the window comes up without a notice (a missing
  // library would hold it in a box) and the close writes the settings there.
  ASSERT_EQ(StartAndClose("Desktop Action Simulator"), 0) << logs.Read("output");
  EXPECT_EQ(Tree(), expected);  // nothing in the start directory, home or the marker folder
  EXPECT_EQ(ModeOf(root.File("data/zevode")), 0700u);
  EXPECT_EQ(root.Read("data/zevode/EEP_LIST.CSV"), shipped);
  std::string settings = root.Read("data/zevode/KORVEX.INI");
  ASSERT_NE(settings.find("ManufIndex=0\n"), std::string::npos) << settings;

  // The shipped library's last manufacturer (Xicor, the seventh) survives a
  // start only when the lists hold all seven.
  settings.replace(settings.find("ManufIndex=0\n"), 13, "ManufIndex=6\n");
  root.Write("data/zevode/KORVEX.INI", settings);
  ASSERT_EQ(StartAndClose("Desktop Action Simulator"), 0) << logs.Read("output");
  EXPECT_NE(root.Read("data/zevode/KORVEX.INI").find("ManufIndex=6\n"), std::string::npos);

  // The user edits his library down to one manufacturer: the next start
  // keeps his file and lists only what it holds.
  const std::string edited = ":Eigene;Y\nMEIN28C64;DIP28;12000;5000;1000;10000;8192;1;0;0;Y\n";
  root.Write("data/zevode/EEP_LIST.CSV", edited);
  ASSERT_EQ(StartAndClose("Desktop Action Simulator"), 0) << logs.Read("output");
  EXPECT_EQ(root.Read("data/zevode/EEP_LIST.CSV"), edited);
  EXPECT_NE(root.Read("data/zevode/KORVEX.INI").find("ManufIndex=0\n"), std::string::npos);
  EXPECT_EQ(Tree(), expected);
  EXPECT_EQ(prefix.Read("share/zevode/EEP_LIST.CSV"), shipped);  // the installed copy is never written
}

// Started from a shell in a directory that holds nothing of ZEVode, both
// programs work in the per-user directory, as the desktop entry does with
// --user-dir; zevode-cli takes --user-dir as well.
TEST_F(DesktopStartTest, AShellStartInAnEmptyDirectoryWorksInThePerUserDirectory) {
  const std::string shipped = ReadWholeFile(ShippedDataPath("EEP_LIST.CSV"));
  ASSERT_EQ(StartWordsAndClose({"zevode", "--simulator"}), 0) << logs.Read("output");
  EXPECT_EQ(Tree(), (std::set<std::string>{"home/", "data/", "run/", "cwd/", "config/", "data/zevode/",
                                           "data/zevode/EEP_LIST.CSV", "data/zevode/KORVEX.INI"}));
  EXPECT_EQ(root.Read("data/zevode/EEP_LIST.CSV"), shipped);
  if (ZEVODE_HAS_CLI != 1) return;
  fs::remove_all(root.File("data/zevode"));
  for (const char* arguments : {"list Xicor", "--user-dir list Xicor"}) {
    SCOPED_TRACE(arguments);
    std::string errors;
    const Ran listed = RunCliThere(arguments, &errors);
    EXPECT_EQ(listed.status, 0) << errors;
    EXPECT_NE(listed.output.find("X28C256\n"), std::string::npos) << listed.output;
    EXPECT_EQ(errors, "");
    EXPECT_EQ(root.Read("data/zevode/EEP_LIST.CSV"), shipped);
    EXPECT_TRUE(fs::is_empty(root.File("cwd")));
  }
}

// An option that the window does not know is refused before anything
// starts: a mistyped --simulator must not drive the real port.
TEST(InstallTest, UnknownOptionsAreRefusedWithTheUsage) {
  TempDir prefix;
  Install(prefix.Path());
  for (const char* option : {"--bogus", "--simualtor"}) {
    SCOPED_TRACE(option);
    std::string errors;
    // A window that starts after all ends after a while, not with the test.
    const Ran ran =
        RunCommand("QT_QPA_PLATFORM=offscreen timeout 20 '" + prefix.File("bin/zevode") + "' " + option, &errors);
    EXPECT_EQ(ran.status, 2);
    EXPECT_EQ(errors, std::string("zevode: Unbekannte Option '") + option + "'.\n\n" + kUsageText);
  }
}

}  // namespace

}  // namespace zevode
