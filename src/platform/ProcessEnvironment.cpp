#include "platform/ProcessEnvironment.h"

#include <string>

#include "base/Format.h"
#include "base/PathParts.h"
#include "platform/SystemPlaces.h"
#include "platform/WindowMarker.h"
#include "platform/WorkDirectory.h"

namespace zevode {

Environment EnvironmentOfThisProcess() {
  Environment environment;
  environment.StartDirectory = CurrentDirectory();
  environment.HomeDirectory = HomeDirectory();
  environment.MarkerDirectory = WindowMarker::DefaultDirectory();
  environment.ProcDirectory = "/proc/";
  return environment;
}

WorkDirectoryResult FindWorkDirectory(const StartOptions& options, const std::string& startDirectory) {
  WorkDirectoryResult result;
  result.Directory = options.Directory;
  const bool instead = options.Directory.empty() && !options.UserDirectory && !HoldsWorkFiles(startDirectory);
  if (options.UserDirectory || instead) {
    result.Directory = PerUserDirectory();
    const PreparedDirectory prepared = PrepareUserDirectory(result.Directory, ShippedLibraryPath(ExecutablePath()));
    result.Notice = prepared.Notice;
    if (instead && !result.Notice.empty()) {
      result.Notice = Formatted("Im Startverzeichnis '%s' liegen weder KORVEX.INI noch EEP_LIST.CSV.\n",
                                WithSlash(startDirectory).c_str()) +
                      result.Notice;
    }
    if (!prepared.Usable) return result;
  }
  result.Entered = true;
  return result;
}

WorkDirectoryResult EnterWorkDirectory(const StartOptions& options) {
  WorkDirectoryResult result = FindWorkDirectory(options, CurrentDirectory());
  if (!result.Entered || result.Directory.empty()) return result;
  if (!ChangeDirectory(result.Directory)) {
    result.Entered = false;
    result.Notice = Formatted("In das Verzeichnis '%s' kann nicht gewechselt werden.", result.Directory.c_str());
  }
  return result;
}

}  // namespace zevode

