// The registry decides whether the catalogue computes a projection method from one table, by the
// method's code (a section) and by its name (the search list, which the window greys by): for
// every method the registry's projected systems use, both ways must give the same verdict.
#include <gtest/gtest.h>

#include <ostream>
#include <set>

#include "registry/registry.h"

namespace pelorin::registry {

void PrintTo(TMethodVerdict v, std::ostream* os) {
  *os << (v == TMethodVerdict::Computed ? "Computed" : "NotComputed");
}

namespace {

TEST(RegistryMethods, VerdictByNameEqualsVerdictByCodeForEveryMethodListed) {
  std::vector<TRegistryMethod> methods;
  std::string error;
  ASSERT_TRUE(RegistryMethods(methods, error)) << error;
  ASSERT_GT(methods.size(), 30u);
  std::set<std::string> computed, listedCodes;
  for (const auto& m : methods) {
    SCOPED_TRACE(m.name + " (" + m.code + "), read from EPSG:" + m.system);
    ASSERT_FALSE(m.code.empty());
    listedCodes.insert(m.code);
    EXPECT_EQ(MethodVerdictByName(m.name), MethodVerdictByCode(m.code));
    const std::string byName = MethodRefusalByName(m.name), byCode = MethodRefusalByCode(m.code, m.name);
    EXPECT_EQ(byName.empty(), byCode.empty()) << byName << " | " << byCode;
    if (MethodVerdictByCode(m.code) == TMethodVerdict::Computed) computed.insert(m.code);
  }
  // Exactly the catalogue's own projections; the transverse Mercator's zoned-grid form (9824), whose
  // name begins alike, is another method.
  EXPECT_EQ(computed,
            (std::set<std::string>{"1024", "9801", "9802", "9807", "9808", "9809", "9810", "9820", "9822", "9829"}));
  for (const char* other : {"9824"}) {
    EXPECT_TRUE(listedCodes.count(other)) << other;
    EXPECT_NE(MethodVerdictByCode(other), TMethodVerdict::Computed) << other;
  }
}

// What the window's list shows: systems of those other methods are not offered as usable, their
// neighbours of the computed methods are.
TEST(RegistryMethods, TheSearchListOffersOnlyComputedMethods) {
  const struct {
    const char* code;
    bool usable;
  } cases[] = {{"2053", true},    // Hartebeesthoek94 / Lo29: Transverse Mercator (South Orientated)
               {"22289", true},   // Cape / Lo29: the same
               {"32600", false},  // WGS 84 / UTM grid system (northern hemisphere): zoned grid system
               {"28992", true},   // Amersfoort / RD New: EPSG's oblique stereographic
               {"32635", true},  {"2154", true}, {"3857", true}, {"3031", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code);
    std::vector<TRegistryEntry> found;
    std::string error;
    ASSERT_TRUE(SearchRegistry(c.code, 1, found, error)) << error;
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].code, c.code);
    EXPECT_EQ(found[0].refusal.empty(), c.usable) << found[0].method << ": " << found[0].refusal;
  }
}

}  // namespace
}  // namespace pelorin::registry
