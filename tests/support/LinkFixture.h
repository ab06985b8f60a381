#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/WindowSession.h"
#include "link/Exchange.h"
#include "sim/ProgrammerBox.h"
#include "support/ScriptedUi.h"
#include "support/TempDir.h"

namespace zevode {

// A window session whose settings are those that the link reads, with a short
// TimeOut so that time-outs stay cheap.
class LinkFixture : public ::testing::Test {
 protected:
  LinkFixture() {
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
    session.backend.SimulatedBox = box.get();
    session.link.Port = std::move(box);
    return plugged;
  }

  TempDir dir;
  ScriptedUi ui;
  WindowSession session{ui, dir.MakeEnvironment()};
};

// A box with the fault given as in the [Simulator] section.
inline BoxConfig WithFault(const std::string& fault) {
  BoxConfig config;
  config.Fault = *ParseBoxFault(fault);
  return config;
}

inline const std::string kTimeOutBox = std::string("MessageBox[OK] ") + kTimeOutMessage;

}  // namespace zevode
