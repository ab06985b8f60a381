#include "support/ShippedData.h"

#include <fstream>
#include <sstream>

namespace zevode {

std::string ShippedDataPath(const std::string& name) { return std::string(ZEVODE_SOURCE_DIR) + "/data/" + name; }

std::string ReadWholeFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream content;
  content << in.rdbuf();
  return content.str();
}

}  // namespace zevode
