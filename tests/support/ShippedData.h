#pragma once

#include <string>

namespace zevode {

// The files the project ships in data/ (the device library, the demo
// settings), for tests that check or use them as a user gets them.
std::string ShippedDataPath(const std::string& name);

// The whole content of a file; empty when it cannot be read.
std::string ReadWholeFile(const std::string& path);

}  // namespace zevode
