#include "base/FileHandle.h"

namespace zevode {

bool CloseChecked(FileHandle& file) {
  if (!file) return true;
  return std::fclose(file.release()) == 0;
}

}  // namespace zevode
