#pragma once

#include <string>

namespace zevode {

// The places of this process in the system's file tree, in UTF-8 with '/'
// between the parts, and the few directory calls that the working directory
// needs. Each system has its own implementation.

// The working directory, ending in '/'.
std::string CurrentDirectory();
// The user's home directory, ending in '/'.
std::string HomeDirectory();
// The running program's file; empty when the system does not tell.
std::string ExecutablePath();
// The per-user working directory of an installed program, ending in '/'.
std::string PerUserDirectory();
bool ChangeDirectory(const std::string& directory);

bool PathExists(const std::string& path);
// Creates directory and its missing parents, for the user alone where the
// system has modes (0700, as XDG asks); true when it exists afterwards.
bool MakeDirectories(const std::string& directory);
// Copies from to to through a temporary file that takes the name only when
// it is complete and the name is still free: a crash leaves no half file, and
// a file that appeared meanwhile is kept. True when to exists afterwards.
bool CopyWithoutReplacing(const std::string& from, const std::string& to);

}  // namespace zevode
