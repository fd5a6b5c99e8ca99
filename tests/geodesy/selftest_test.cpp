// The start-up projection self-test: it passes with the real arithmetic, and a wrong series
// coefficient makes it fail with its message.
#include "geodesy/selftest.h"

#include <gtest/gtest.h>

#include "tests/common/datum_test_access.h"
#include "support/languages.h"
#include "support/message_sink.h"
#include "services/startup.h"

namespace pelorin {
namespace {

class SelfTest : public ::testing::Test {
 protected:
  void SetUp() override { CreateReferenceDatums(); }
  void TearDown() override { ReleaseDatumObjects(); }
};

TEST_F(SelfTest, PassesWithTheReferenceDatums) {
  const TSelfTestOutcome outcome = RunProjectionSelfTest();
  EXPECT_TRUE(outcome.passed);
  EXPECT_EQ(outcome.failedCheck, 0);
  // The references are only read: the UTM reference fixes no zone.
  EXPECT_EQ(UTMReference()->FixedZone(), 0);
}

TEST_F(SelfTest, FailsWithoutTheReferenceDatums) {
  ReleaseDatumObjects();
  EXPECT_EQ(RunProjectionSelfTest().failedCheck, 1);
}

// Each check guards its own datum: a wrong coefficient planted in one fails exactly that check.
TEST_F(SelfTest, AWrongCoefficientFailsItsCheck) {
  struct Case {
    const char* what;
    int check;
    void (*plant)(TEllipsoid&);
  };
  const Case cases[] = {
      {"inverse series (beta 1) on the UTM reference", 1,
       [](TEllipsoid& d) { TEllipsoidTestAccess::TransverseMercator(d).beta[0] *= 1.01L; }},
      {"forward series (alpha 2) on the Gauss-Krüger reference", 2,
       [](TEllipsoid& d) { TEllipsoidTestAccess::TransverseMercator(d).alpha[1] *= 1.1L; }},
      {"rectifying radius on test row A", 3,
       [](TEllipsoid& d) { TEllipsoidTestAccess::TransverseMercator(d).k0A *= 1.0000001L; }},
      {"conformal latitude on test row B", 4,
       [](TEllipsoid& d) { TEllipsoidTestAccess::TransverseMercator(d).chi[0] *= 1.01L; }},
      // 0.08 mm at 10 deg from the central meridian: within the first checks' 1 cm.
      {"forward series (alpha 3) 10 deg from the central meridian", 5,
       [](TEllipsoid& d) { TEllipsoidTestAccess::TransverseMercator(d).alpha[2] *= 1.01L; }},
      // 0.4 mm each inverse, one way: the round trips drift.
      {"inverse series (beta 2) in a thousand round trips", 6,
       [](TEllipsoid& d) { TEllipsoidTestAccess::TransverseMercator(d).beta[1] *= 1.001L; }},
  };
  for (const auto& c : cases) {
    CreateReferenceDatums();  // a planted reference coefficient stays in the object
    const TSelfTestOutcome outcome = RunProjectionSelfTest([&](int check, TEllipsoid& d) {
      if (check == c.check) c.plant(d);
    });
    EXPECT_FALSE(outcome.passed) << c.what;
    EXPECT_EQ(outcome.failedCheck, c.check) << c.what;
  }
}

// An inverse 1e-7 rad (about 0.6 m) off at 50 deg latitude is beyond the 9e-8 rad tolerance.
TEST_F(SelfTest, CatchesAnInverseOffByMoreThanItsTolerance) {
  const TSelfTestOutcome outcome = RunProjectionSelfTest([](int check, TEllipsoid& d) {
    if (check == 2) TEllipsoidTestAccess::Origin(d).PrimeMeridianR += 1e-7L;
  });
  EXPECT_EQ(outcome.failedCheck, 2);
}

TEST(StartUpSelfTest, FailureIsShownAndReported) {
  RecordingMessageSink sink;
  ScopedMessageSink scope(&sink);
  TStartupOptions options;
  options.programFolder = ::testing::TempDir();
  options.catalogueFile = ::testing::TempDir() + "/no-such-Datums.ini";
  options.selfTestHook = [](int check, TEllipsoid& d) {
    if (check == 3) TEllipsoidTestAccess::TransverseMercator(d).k0A *= 1.000001L;
  };
  const TStartupResult result = StartUp(options);
  EXPECT_FALSE(result.selfTestPassed);
  EXPECT_EQ(result.selfTestMessage, "Atention! Recalc error");
  ASSERT_EQ(sink.shown.size(), 1u);
  EXPECT_EQ(sink.shown[0], "Atention! Recalc error");
  EXPECT_EQ(GeneralDatum(), nullptr);  // start-up stopped before the general datum object
  ShutDown();

  options.selfTestHook = nullptr;
  sink.shown.clear();
  const TStartupResult ok = StartUp(options);
  EXPECT_TRUE(ok.selfTestPassed);
  EXPECT_TRUE(sink.shown.empty());
  EXPECT_NE(UTMReference(), nullptr);
  EXPECT_NE(GaussReference(), nullptr);
  EXPECT_NE(GeneralDatum(), nullptr);
  EXPECT_NE(GeneralAngleProcessor(), nullptr);
  ShutDown();
  EXPECT_EQ(UTMReference(), nullptr);
}

}  // namespace
}  // namespace pelorin
