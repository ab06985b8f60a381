#include "platform/SystemPlaces.h"

#include <windows.h>

#include <cstdlib>

#include "base/DisplayText.h"
#include "base/PathParts.h"

namespace zevode {

namespace {

// UTF-8 with '/' between the parts, as every path inside the program.
std::string InsidePath(std::wstring_view wide) {
  std::string path = Utf8Text(wide);
  for (char& character : path) {
    if (character == '\\') character = '/';
  }
  return path;
}

std::string EnvironmentDirectory(const wchar_t* name) {
  const wchar_t* value = ::_wgetenv(name);
  return value != nullptr && *value != L'\0' ? WithSlash(InsidePath(value)) : std::string();
}

bool IsDirectoryPath(const std::wstring& path) {
  const DWORD attributes = ::GetFileAttributesW(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

}  // namespace

std::string CurrentDirectory() {
  const DWORD length = ::GetCurrentDirectoryW(0, nullptr);
  std::wstring directory(length, L'\0');
  const DWORD written = ::GetCurrentDirectoryW(length, directory.data());
  if (written == 0 || written >= length) return "./";
  directory.resize(written);
  return WithSlash(InsidePath(directory));
}

std::string HomeDirectory() {
  std::string home = EnvironmentDirectory(L"USERPROFILE");
  return home.empty() ? CurrentDirectory() : home;
}

std::string ExecutablePath() {
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length = ::GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (length == 0) return "";
    if (length < path.size()) {
      path.resize(length);
      return InsidePath(path);
    }
    path.resize(path.size() * 2);
  }
}

// %APPDATA%\zevode, where Windows keeps a user's program data.
std::string PerUserDirectory() {
  const std::string data = EnvironmentDirectory(L"APPDATA");
  return (data.empty() ? HomeDirectory() : data) + "zevode/";
}

bool ChangeDirectory(const std::string& directory) { return ::SetCurrentDirectoryW(WideText(directory).c_str()) != 0; }

bool PathExists(const std::string& path) { return ::GetFileAttributesW(WideText(path).c_str()) != INVALID_FILE_ATTRIBUTES; }

// Windows gives a new directory the rights of its parent: below the user's
// profile, the user's alone.
bool MakeDirectories(const std::string& directory) {
  for (size_t end = directory.find('/', 1); end != std::string::npos; end = directory.find('/', end + 1)) {
    const std::wstring part = WideText(directory.substr(0, end));
    if (!IsDirectoryPath(part) && ::CreateDirectoryW(part.c_str(), nullptr) == 0 &&
        ::GetLastError() != ERROR_ALREADY_EXISTS) {
      // A drive ("C:") is no directory to create.
      if (end > 2 || directory[1] != ':') return false;
    }
  }
  return IsDirectoryPath(WideText(directory));
}

// CopyFileW that fails for an existing target, into a temporary name that is
// moved in place only when the copy is whole.
bool CopyWithoutReplacing(const std::string& from, const std::string& to) {
  const std::wstring temporary = WideText(to + ".new");
  ::DeleteFileW(temporary.c_str());
  if (::CopyFileW(WideText(from).c_str(), temporary.c_str(), FALSE) == 0) return false;
  // The copy may carry the shipped file's read-only mark; the user's copy is his to edit.
  ::SetFileAttributesW(temporary.c_str(), FILE_ATTRIBUTE_NORMAL);
  const bool moved = ::MoveFileExW(temporary.c_str(), WideText(to).c_str(), MOVEFILE_WRITE_THROUGH) != 0 ||
                     ::GetLastError() == ERROR_ALREADY_EXISTS;
  ::DeleteFileW(temporary.c_str());
  return moved;
}

}  // namespace zevode
