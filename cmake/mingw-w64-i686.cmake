# Cross build for 32-bit Windows with Debian's MinGW-w64 (posix threads, for
# std::thread and std::mutex). Runs on every Windows from XP on.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86)
set(ZEVODE_MINGW_TRIPLE i686-w64-mingw32)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64-common.cmake)
