#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "link/Exchange.h"
#include "platform/ProcessEnvironment.h"
#include "session/Session.h"
#include "sim/ProgrammerBox.h"
#include "support/ScriptedFeedback.h"
#include "support/TempDir.h"

namespace zevode {

// A session whose settings are those that the link reads, with a short
// TimeOut so that time-outs stay cheap. Ui records what is shown; SessionType
// is Session, or the window's session for the controller's tests.
template <class Ui, class SessionType>
class LinkFixtureOf : public ::testing::Test {
 protected:
  LinkFixtureOf() {
    Settings& settings = session.settings;
    settings.SetPortAdress(0x378);
    settings.TimeOut = 10000;  // the least the preferences accept
    settings.TimeBaseKorr = 85;
    settings.SearchHardware = 2;
    settings.MessageBeap = 0;
    settings.HexLineLen = 32;
    settings.DataFormat = 1;
    settings.IniPath = dir.File("KORVEX.INI");
  }

  // Puts a simulated box behind the link; the session owns it.
  ProgrammerBox& PlugBox(BoxConfig config = {}) {
    auto box = std::make_unique<ProgrammerBox>(std::move(config));
    ProgrammerBox& plugged = *box;
    simulatedBox = box.get();
    session.link.Port = std::move(box);
    return plugged;
  }

  TempDir dir;
  Ui ui;
  SessionType session{ui, dir.MakeEnvironment()};
  ProgrammerBox* simulatedBox = nullptr;  // the box behind the link, when one was plugged
};

// The link's fixture for the layers below the window.
using SessionLinkFixture = LinkFixtureOf<ScriptedFeedback, Session>;

// A box with the fault given as in the [Simulator] section.
inline BoxConfig WithFault(const std::string& fault) {
  BoxConfig config;
  config.Fault = *ParseBoxFault(fault);
  return config;
}

inline const std::string kTimeOutBox = std::string("MessageBox[OK] ") + kTimeOutMessage;

}  // namespace zevode
