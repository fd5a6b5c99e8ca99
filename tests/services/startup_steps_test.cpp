// The start-up names its steps as it finishes them, in the system's order, for the start-up timing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "geodesy/datum.h"
#include "support/message_sink.h"
#include "tests/common/datum_test_access.h"
#include "services/startup.h"

namespace pelorin {
namespace {

TEST(StartUpSteps, ReportedInTheSystemsOrderAndNoneAfterAFailedSelfTest) {
  RecordingMessageSink sink;
  ScopedMessageSink scope(&sink);
  std::vector<std::string> steps;
  TStartupOptions options;
  options.programFolder = ::testing::TempDir();
  // The catalogue step is still reported, and the self-test still passes, with a path meant to
  // name no file.
  options.catalogueFile = ::testing::TempDir() + "/no-such-Datums.ini";
  options.stepDone = [&steps](const char* step) { steps.push_back(step); };
  ASSERT_TRUE(StartUp(options).selfTestPassed);
  EXPECT_EQ(steps, (std::vector<std::string>{"language file", "folders", "catalogue", "model tables",
                                             "reference datums", "self-test", "general datum"}));
  ShutDown();

  // stepDone holds this vector by reference and the options are reused, so names from the first
  // run would otherwise stay in front of the second's.
  steps.clear();
  // Enlarging k0A by one part in a million, in check 1 alone, must be enough to fail the
  // self-test.
  options.selfTestHook = [](int check, TEllipsoid& d) {
    if (check == 1) TEllipsoidTestAccess::TransverseMercator(d).k0A *= 1.000001L;
  };
  EXPECT_FALSE(StartUp(options).selfTestPassed);
  ASSERT_FALSE(steps.empty());
  // The failed step is itself reported, but "general datum", which ended the first run, must not
  // follow it.
  EXPECT_EQ(steps.back(), "self-test") << "the program ends after a failed self-test";
  ShutDown();
}

}  // namespace
}  // namespace pelorin
