#pragma once

#include <string>

namespace zevode {

// Replaces the content of the file at path by bytes, whole or not at all; true
// when the file now holds exactly bytes.
//  - A symbolic link is followed: its target is written, the link stays.
//  - An existing file keeps its mode (and, where the process may, its owner).
//  - A file that is not a regular file, or that may not be written (no write
//    permission for this process, or no write bit at all), is refused.
//  - The new content goes to a neighbour file that replaces the old one only
//    once it is complete, so that a full disk or a file-size limit leaves the
//    old file as it was. Only when no neighbour can be created at all (a
//    directory that takes no new files) is the file rewritten in place, after
//    its space has been reserved; a write that fails there puts the old bytes
//    back.
//  - A missing file is created.
bool WriteFileWhole(const std::string& path, const std::string& bytes);

}  // namespace zevode
