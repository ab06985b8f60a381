#include "platform/Priority.h"

namespace zevode {

namespace {

constexpr int kFirstNtKind = 4;
constexpr int kLastNtKind = 8;
constexpr WindowsPriorityLevel kHighPriority{0x80, 2};
constexpr WindowsPriorityLevel kRealTimeLevel{0x100, 15};

}  // namespace

WindowsPriorityLevel RaisedWindowsPriority(int osKind) {
  return osKind >= kFirstNtKind && osKind <= kLastNtKind ? kHighPriority : kRealTimeLevel;
}

}  // namespace zevode
