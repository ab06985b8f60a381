#pragma once

#include <gtest/gtest.h>

#include <cstdint>

#include "sim/ProgrammerBox.h"

namespace zevode {

// Every register of the box at 0 and both voltages off: what a finished
// operation leaves behind on every way out.
inline void ExpectPoweredDown(const ProgrammerBox& box) {
  for (const uint8_t code : {0, 2, 4, 6, 8, 10}) EXPECT_EQ(box.Register(code), 0) << "register " << int{code};
  EXPECT_EQ(box.VccLevel(), 0);
  EXPECT_EQ(box.VppLevel(), 0);
}

}  // namespace zevode
