#include "platform/ParportMap.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "support/ProcFixture.h"

namespace zevode {

namespace {

class ParportMapTest : public ::testing::Test {
 protected:
  ParportMapTest() {
    ReportParport(environment, "parport1", "53264\t53272\n");
    ReportParport(environment, "parport0", "888\t1912\n");
    ReportParport(environment, "parport2", "garbage\t0\n");
    ReportParport(environment, "parport3", "");
    std::filesystem::create_directories(environment.ProcDirectory + "sys/dev/parport/default");
  }
  TempDir dir;
  Environment environment = dir.MakeEnvironment();
};

TEST_F(ParportMapTest, BaseAddressesMapToTheirPorts) {
  struct Case {
    uint32_t base;
    const char* name;  // nullptr: no port there
  };
  const Case cases[] = {{0x378, "parport0"}, {0xD010, "parport1"}, {0x278, nullptr}, {0x778, nullptr}, {0, nullptr}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.base);
    const std::optional<ReportedParport> port = ParportAtBase(environment.ProcDirectory, c.base);
    ASSERT_EQ(port.has_value(), c.name != nullptr);
    if (port) {
      EXPECT_EQ(port->Name, c.name);
    }
  }
  const std::vector<ReportedParport> ports = ReportedParports(environment.ProcDirectory);
  ASSERT_EQ(ports.size(), 2u);  // garbage, empty and base-less entries skipped
  EXPECT_EQ(ports[0].Name, "parport0");
  EXPECT_EQ(ports[0].Base, 888u);
  EXPECT_EQ(ports[1].Name, "parport1");
  EXPECT_EQ(ports[1].Base, 53264u);
}

TEST_F(ParportMapTest, NoParportTreeReportsNothing) {
  EXPECT_TRUE(ReportedParports(dir.Path() + "nowhere/").empty());
  EXPECT_FALSE(ParportAtBase(dir.Path() + "nowhere", 0x378));
}

}  // namespace

}  // namespace zevode
