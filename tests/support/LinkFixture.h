#pragma once

#include "app/WindowSession.h"
#include "support/LinkFixtureOf.h"
#include "support/ScriptedUi.h"

namespace zevode {

// The link's fixture with the window's session, for the tests that reach the
// window's controls.
using LinkFixture = LinkFixtureOf<ScriptedUi, WindowSession>;

}  // namespace zevode
