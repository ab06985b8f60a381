#pragma once

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>

#include "base/FileHandle.h"

namespace zevode {

// The file-system calls that differ between operating systems. Every other
// folder asks these functions instead of the system, so that another system
// changes this file's implementation and nothing above it. On failure errno
// tells why, as the system call would have.

// What a path names, as a save about to write it finds it.
enum class PathKind {
  kMissing,  // nothing, not even a link that points nowhere
  kRegular,  // a regular file (a link to one is followed)
  kDanglingLink,  // a link that points nowhere: writing would create the file it names
  kOther,    // a directory, a device, a FIFO, or unknown
};
struct PathStatus {
  PathKind Kind = PathKind::kMissing;
  unsigned Mode = 0;  // the permission bits of a regular file
};
PathStatus StatusOfPath(const std::string& path);

bool IsDirectory(const std::string& path);
// True when path is a link that another user may have planted: it stands in a
// world-writable sticky directory (such as /tmp) and belongs neither to this
// process's user nor to the directory's owner. Following it would let that
// user choose which file is written; such links are never followed.
bool IsForeignLink(const std::string& path);
// What tells that a file changed: which file it is, its size and its
// modification time. Links are followed; none when nothing is there.
struct FileStamp {
  uint64_t Device = 0;
  uint64_t Inode = 0;
  uint64_t Size = 0;
  int64_t ModifiedNanoseconds = 0;
  friend bool operator==(const FileStamp&, const FileStamp&) = default;
};
std::optional<FileStamp> StampOfPath(const std::string& path);
bool IsDirectory(std::FILE* file);
// True when the open file and the one that path names are the same file,
// by any name or link.
bool SameFile(std::FILE* file, const std::string& path);
// The size of an open file in bytes; none when the system cannot tell.
std::optional<uint64_t> FileSize(std::FILE* file);
// True when the stream is an interactive terminal.
bool IsTerminal(std::FILE* stream);

// True when path names its file whatever the working directory: from the
// root ("/..."), and on Windows also from a drive ("C:/...", "C:\\...") or a
// share ("//server/...").
bool IsAbsolutePath(const std::string& path);

// The absolute path with every link and "." or ".." resolved; none when a
// part of it does not exist.
std::optional<std::string> ResolvedPath(const std::string& path);
// 0 when this process may open the existing file at path for writing, else
// the error number that opening it gives. The file is not changed.
int WriteAccessError(const std::string& path);
// Creates a file that must not exist yet, for writing in binary; with mode,
// its permission bits are set to those. Nothing of that name is followed or
// reused, not even a link that points nowhere. Empty handle on failure
// (errno EEXIST when the name is taken).
FileHandle CreateNewFile(const std::string& path, std::optional<unsigned> mode);
// Appends text to the file at path (created when missing) with one write
// call, so that a reader, or a run that ends while it writes, finds only
// whole pieces; an empty file gets ifEmpty first, in the same call. A link
// that another user may have planted (see IsForeignLink) is refused with
// EACCES. 0, or the error number.
int AppendToFile(const std::string& path, const std::string& text, const std::string& ifEmpty);
// Everything written to the stream and flushed is on the disk.
bool SyncToDisk(std::FILE* file);
// Puts the file from in the place of to in one step: whoever opens to sees
// the old file or the new one, never a part.
bool ReplaceFile(const std::string& from, const std::string& to);
void RemoveFile(const std::string& path);
// Removes the regular file at path when it belongs to this process's user (a
// file it left earlier); a link, a directory or another user's file stays.
void RemoveOwnFile(const std::string& path);
// A number that no other running process has, for names of its own.
unsigned long ProcessNumber();

}  // namespace zevode
