#include "link/LinkCommandScope.h"

#include "link/Exchange.h"

namespace zevode {

LinkCommandScope::LinkCommandScope(ProgrammerLink& link) : link_(link) {
  if (link_.CommandRunning) return;
  outermost_ = true;
  link_.CommandRunning = true;
  link_.LinkFailed = false;
}

LinkCommandScope::~LinkCommandScope() {
  if (outermost_) link_.CommandRunning = false;
}

}  // namespace zevode
