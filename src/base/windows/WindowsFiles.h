#pragma once

#include <windows.h>
// windows.h names ReplaceFileW so; base/FileSystem.h has a ReplaceFile of its own.
#undef ReplaceFile

#include <cstdio>
#include <string>

namespace zevode {

// What the Windows file calls of base share: the wide path of a UTF-8 one,
// errno from the last system error, the system handle behind a C stream.
std::wstring WidePath(const std::string& path);
int ErrnoOfLastError();
HANDLE HandleOfStream(std::FILE* file);
// The C stream over a system handle, always in binary mode: the bytes in a
// file are the same as on every other system. Closes handle on failure.
std::FILE* StreamOfHandle(HANDLE handle, const char* mode);

}  // namespace zevode
