#include "sim/ChipImage.h"

#include <filesystem>
#include <fstream>
#include <system_error>

namespace zevode {

std::vector<uint8_t> LoadChipImage(const std::string& path, uint32_t size) {
  std::vector<uint8_t> bytes(size, 0xFF);
  std::ifstream file(path, std::ios::binary);
  if (!file) return bytes;
  file.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(size));
  return bytes;
}

bool SaveChipImage(const std::string& path, const std::vector<uint8_t>& bytes) {
  // Written beside the image and renamed, so that a failed write never
  // leaves half an image behind.
  const std::string temporary = path + ".new";
  {
    std::ofstream file(temporary, std::ios::binary | std::ios::trunc);
    if (!file) return false;
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    file.close();  // the last buffered bytes reach the disk only here
    if (!file) return false;
  }
  // The standard library's rename replaces an existing image on every system.
  std::error_code error;
  std::filesystem::rename(temporary, path, error);
  return !error;
}

}  // namespace zevode
