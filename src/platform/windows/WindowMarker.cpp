#include "platform/WindowMarker.h"

#include <windows.h>

#include <cstdint>
#include <random>

#include "base/DisplayText.h"
#include "base/Format.h"

namespace zevode {

namespace {

// Kernel object names are at most MAX_PATH characters long; a key that does
// not fit (with room for the prefix and a suffix) is replaced by its hash.
constexpr size_t kMostKey = 160;

std::string Hashed(const std::string& text) {
  uint64_t hash = 14695981039346656037ull;  // FNV-1a
  for (unsigned char c : text) hash = (hash ^ c) * 1099511628211ull;
  return Formatted("%016llx", static_cast<unsigned long long>(hash));
}

std::string UserName() {
  wchar_t name[257] = {};
  DWORD length = 257;
  return ::GetUserNameW(name, &length) != 0 ? Utf8Text(name) : std::string("user");
}

// "zevode-<user>:<kind>:<key>"; a backslash would open a name space, so it
// becomes a slash.
std::string MarkerName(const char* kind, const std::string& key) {
  std::string name = Formatted("zevode-%s:%s:", UserName().c_str(), kind);
  name += key.size() <= kMostKey ? key : Hashed(key);
  for (char& character : name) {
    if (character == '\\') character = '/';
  }
  return name;
}

// A window marker lives in the desktop session's name space, a box marker in
// the machine's, so that every session of the user sees it.
std::wstring ObjectName(const std::string& name) {
  std::string object = name.find(":box:") != std::string::npos ? "Global\\" : "Local\\";
  object += name;
  return WideText(object);
}

HANDLE HandleOf(int descriptor) { return reinterpret_cast<HANDLE>(static_cast<intptr_t>(descriptor)); }

// Kernel handles hold 32 significant bits on every Windows, so an int keeps one.
int DescriptorOf(HANDLE handle) { return static_cast<int>(reinterpret_cast<intptr_t>(handle)); }

std::string RandomSuffix() {
  std::random_device source;
  const uint64_t value = (static_cast<uint64_t>(source()) << 32) ^ source();
  return Formatted("#%016llx", static_cast<unsigned long long>(value));
}

// A new mutex of that name: -1 when it exists already; access says whether
// another user's object stands in the way.
int CreatedMutex(const std::string& name, bool& otherUser) {
  otherUser = false;
  const HANDLE handle = ::CreateMutexW(nullptr, FALSE, ObjectName(name).c_str());
  if (handle == nullptr) {
    otherUser = ::GetLastError() == ERROR_ACCESS_DENIED;
    return -1;
  }
  if (::GetLastError() == ERROR_ALREADY_EXISTS) {
    ::CloseHandle(handle);
    return -1;
  }
  return DescriptorOf(handle);
}

}  // namespace

std::string WindowMarker::TitleName(const std::string& directory, const std::string& title) {
  std::string key = directory;
  if (!key.empty() && key.back() != '/') key += '/';
  return MarkerName("window", key + title);
}

std::string WindowMarker::BoxName(const std::string& box) { return MarkerName("box", box); }

bool WindowMarker::HoldName(const std::string& name) {
  Release();
  bool otherUser = false;
  descriptor_ = CreatedMutex(name, otherUser);
  // Another user's object of that name is no marker of ours: this one is
  // held under a name that no one can guess in advance.
  if (descriptor_ < 0 && otherUser) descriptor_ = CreatedMutex(name + RandomSuffix(), otherUser);
  return descriptor_ >= 0;
}

void WindowMarker::Release() {
  if (descriptor_ >= 0) {
    ::CloseHandle(HandleOf(descriptor_));  // the last handle frees the name
    descriptor_ = -1;
  }
}

// Opening succeeds only for the user's own object (another user's refuses
// access), so a name taken by someone else does not count.
bool WindowMarker::NameExists(const std::string& name) {
  const HANDLE handle = ::OpenMutexW(SYNCHRONIZE, FALSE, ObjectName(name).c_str());
  if (handle == nullptr) return false;
  ::CloseHandle(handle);
  return true;
}

// The desktop session is the name space of window markers; the directory
// only keeps the key alike on both systems.
std::string WindowMarker::DefaultDirectory() { return "session/"; }

}  // namespace zevode
