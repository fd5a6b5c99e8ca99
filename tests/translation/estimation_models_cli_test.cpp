// pelorin-cli estimate with every model: its --json output against the independent least-squares
// solutions of tests/data/estimation (tests/reference/make_estimation_reference.py), the blunder
// flags and the exit status, points switched off, the usage of the model options, and each fit
// written as catalogue keys that convert applies to reproduce the fitted points.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <fstream>
#include <sstream>

#include "geodesy/catalogue.h"
#include "geodesy/datum.h"
#include "tests/common/estimation_fixture.h"
#include "tests/common/fixture_table.h"
#include "tests/common/json_value.h"
#include "tests/common/run_cli.h"
#include "tests/common/temp_dir.h"
#include "tests/common/test_files.h"
#include "tests/common/text_checks.h"
#include "translation/point_translator.h"
#include "translation/prepared_conversion.h"

namespace pelorin {
namespace {

using testing::TJson;
using testing::TReferenceSet;

// Reference sets are turned into estimate command lines, and the printed report or JSON is
// compared with the values stored in the set. Set finds a set by name, Estimate writes its pairs
// to the test's folder and runs the command, and Json adds --json and parses the result. The last
// test closes the loop: it takes the keys printed by a fit, loads them as a catalogue both in this
// process and from a file, and converts the source points with them. Row 1 of this catalogue is K
// and row 2 is W, the numbers passed to --from and --to.
const char* const kCatalogue = "[K]\na=6378245\nf=298.3\n[W]\na=6378137\nf=298.257223563\n";

// The fixture is read once, at the first call, and kept for the whole run, so the returned
// references stay valid. An unknown name records a failure and yields the first set, which lets
// the caller go on without a null check.
const TReferenceSet& Set(const std::string& name) {
  static const std::vector<TReferenceSet> sets =
      testing::ReadReferenceSets(testing::FixturePath("estimation/reference_fits.txt"));
  for (const auto& s : sets)
    if (s.name == name) return s;
  ADD_FAILURE() << "no set " << name;
  return sets.front();
}

// GoogleTest builds a new object for each test, so each has its own folder and files left by one
// test cannot reach another.
class EstimateModels : public ::testing::Test {
 protected:
  // The member dir is constructed before this body runs, although it is declared at the end of the
  // class.
  EstimateModels() { std::ofstream(dir.File("Datums.ini")) << kCatalogue; }

  // estimate with the set's model and its pairs, then `extra`.
  CliResult Estimate(const TReferenceSet& set, std::vector<std::string> extra) const {
    {
      // The inner block closes the file, and so flushes it, before the command reads it.
      std::ofstream pairs(dir.File(set.name + ".txt"));
      for (const std::string& line : set.pairs) pairs << line << "\n";
    }
    std::vector<std::string> args = {"--catalogue", dir.File("Datums.ini"), "estimate"};
    // The set's word for this model is not a model word of the command line, which spells it as
    // the similarity plus an option.
    if (set.model == "similarity-fixed-scale") args.insert(args.end(), {"similarity", "--fixed-scale"});
    else args.push_back(set.model);
    args.insert(args.end(), {"--pairs", dir.File(set.name + ".txt")});
    // Geocentric sets name both datums and the ecef type. Plane sets state their height model
    // explicitly, even when it is "none".
    if (set.Geocentric())
      args.insert(args.end(), {"--from", "1", "--to", "2", "--from-type", "ecef", "--to-type", "ecef"});
    else args.insert(args.end(), {"--vertical", set.vertical});
    for (const std::string& name : set.off) args.insert(args.end(), {"--off", name});
    // Options of the caller come last, after the model, so a test can add a conflicting one and
    // see it refused.
    args.insert(args.end(), extra.begin(), extra.end());
    return RunCli(args);
  }

  TJson Json(const TReferenceSet& set, std::vector<std::string> extra = {}) const {
    extra.push_back("--json");
    const CliResult r = Estimate(set, extra);
    TJson json;
    // A function that returns a value cannot use ASSERT, so a failed run is recorded here and the
    // caller still gets a TJson. Runs expected to fail must go through Estimate instead.
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_TRUE(testing::ParseJson(r.out, json)) << r.out;
    return json;
  }

  TempDir dir;
};

// Every value of the output against the reference: the keys the scripts read, in their order, and
// numbers with enough digits to agree to 1e-9 (Helmert: to its iteration's tolerances).
TEST_F(EstimateModels, JsonGivesTheFitOfEveryModel) {
  for (const std::string name :
       {"helmert_regional_12", "helmert_four_points", "translation_16_blunder", "translation_one_point",
        "similarity_plane_12_blunder", "similarity_none_20", "similarity_two_points",
        "fixed_scale_plane_10_blunder_off", "affine_shift_11", "affine_plane_30_blunder"}) {
    const TReferenceSet& set = Set(name);
    SCOPED_TRACE(name);
    const TJson json = Json(set);
    std::vector<std::string> keys;
    // The fields are held in the order they were printed, so comparing the vectors checks the
    // order as well as the names.
    for (const auto& [key, value] : json.fields) keys.push_back(key);
    EXPECT_EQ(keys, (std::vector<std::string>{"model", "sigma0", "dof", "parameters", "points", "blunder"}));
    EXPECT_EQ(json["model"].text, set.model);
    EXPECT_EQ(static_cast<int>(json["dof"].number), set.dof);
    // NaN in the reference marks a value that does not exist for the set. JSON has no NaN, so the
    // output must say null.
    if (std::isnan(set.sigma0)) {
      EXPECT_EQ(json["sigma0"].kind, TJson::Null);
    } else {
      EXPECT_LE(std::fabs(json["sigma0"].number - set.sigma0), 1e-6L * set.sigma0);
      // Counts the characters from the first nonzero digit to the end: "0.00123456789012" gives 12
      // and passes, since leading zeros carry no precision. A text of zeros alone counts as 0 and
      // fails.
      EXPECT_GE(json["sigma0"].text.find_first_of("123456789") == std::string::npos
                    ? 0
                    : json["sigma0"].text.size() - json["sigma0"].text.find_first_of("123456789"),
                12u)
          << "at least 12 significant digits: " << json["sigma0"].text;
    }
    const bool helmert = set.model == "helmert";
    ASSERT_EQ(json["parameters"].fields.size(), set.parameters.size());
    for (size_t k = 0; k < set.parameters.size(); ++k) {
      const auto& e = set.parameters[k];
      const auto& [pname, p] = json["parameters"].fields[k];
      EXPECT_EQ(pname, e.name);
      EXPECT_EQ(p["unit"].text, e.unit);
      // Judged against the larger of value and standard deviation, a parameter close to zero is
      // not held to an impossible relative error. With value 0.001 and sigma 0.05 the closed-form
      // tolerance is 5e-11, not 1e-12. Without a sigma the value alone sets the scale.
      const long double scale = std::max(std::fabs(e.value), std::isnan(e.sigma) ? 0.0L : e.sigma);
      EXPECT_LE(std::fabs(p["value"].number - e.value), (helmert ? 1e-6L : 1e-9L) * scale) << pname;
      if (std::isnan(e.sigma)) EXPECT_EQ(p["sigma"].kind, TJson::Null) << pname;
      else EXPECT_LE(std::fabs(p["sigma"].number - e.sigma), 1e-6L * e.sigma) << pname;
    }
    const auto& points = json["points"].items;
    ASSERT_EQ(points.size(), set.points.size());
    for (size_t i = 0; i < points.size(); ++i) {
      const auto& e = set.points[i];
      const TJson& p = points[i];
      EXPECT_EQ(p["name"].text, e.name);
      EXPECT_EQ(p["used"].boolean, e.used) << e.name;
      // A missing third residual means the fit had no height part, and the printed array must then
      // have two items, not a null in third place.
      const size_t k = std::isnan(e.residual[2]) ? 2 : 3;
      ASSERT_EQ(p["residual"].items.size(), k);
      for (size_t c = 0; c < k; ++c)
        EXPECT_NEAR(static_cast<double>(p["residual"].items[c].number), static_cast<double>(e.residual[c]), 1e-7);
      if (std::isnan(e.figure)) EXPECT_EQ(p["w"].kind, TJson::Null) << e.name;
      else EXPECT_NEAR(static_cast<double>(p["w"].number), static_cast<double>(e.figure), helmert ? 5e-6 : 1e-6);
      EXPECT_EQ(p["flagged"].boolean, e.flagged) << e.name;
    }
    // The reference writes "-" for no blunder, the JSON writes null.
    if (set.blunder == "-") EXPECT_EQ(json["blunder"].kind, TJson::Null);
    else EXPECT_EQ(json["blunder"].text, set.blunder);
  }
}

// A blunder is printed and named, and the command still succeeds; --fail-on-blunder makes it fail.
// Switched off, the point keeps its flag (its residual against the others' fit) and nothing is
// named; a critical value above its w flags nothing.
TEST_F(EstimateModels, BlundersAreNamedAndFailTheRunOnlyWhenAsked) {
  const TReferenceSet& set = Set("similarity_shift_15_blunder");
  // Guards the test itself: without a planted point the checks below would look for a point named
  // "-".
  ASSERT_NE(set.planted, "-");
  CliResult r = Estimate(set, {});
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_NE(r.out.find("\nProbable blunder: " + set.planted + " (w = "), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("\n" + set.planted + " "), std::string::npos);
  EXPECT_EQ(Estimate(set, {"--fail-on-blunder"}).exitCode, 1);
  // The option alone must not fail a run: the same kind of set without a blunder still ends with
  // 0.
  EXPECT_EQ(Estimate(Set("similarity_shift_15"), {"--fail-on-blunder"}).exitCode, 0);
  r = Estimate(Set("similarity_shift_15"), {});
  EXPECT_NE(r.out.find("\nNo point in use exceeds the critical value\n"), std::string::npos) << r.out;

  // The point stays flagged but is out of use, so no blunder is named and --fail-on-blunder has
  // nothing to act on.
  r = Estimate(set, {"--off", set.planted, "--fail-on-blunder", "--json"});
  EXPECT_EQ(r.exitCode, 0) << r.err;
  TJson json;
  ASSERT_TRUE(testing::ParseJson(r.out, json));
  EXPECT_EQ(json["blunder"].kind, TJson::Null);
  // This reference was solved with the planted point off, so its figures apply to the run above;
  // the points are matched by position.
  const TReferenceSet& off = Set("similarity_shift_15_blunder_off");
  for (size_t i = 0; i < off.points.size(); ++i) {
    const TJson& p = json["points"].items[i];
    EXPECT_EQ(p["used"].boolean, off.points[i].used);
    EXPECT_EQ(p["flagged"].boolean, off.points[i].flagged);
    EXPECT_NEAR(static_cast<double>(p["w"].number), static_cast<double>(off.points[i].figure), 1e-6);
    EXPECT_NEAR(static_cast<double>(p["residual"].items[0].number), static_cast<double>(off.points[i].residual[0]),
                1e-7);
  }

  json = Json(set, {"--critical-value", "10"});
  EXPECT_EQ(json["blunder"].kind, TJson::Null);
  for (const TJson& p : json["points"].items) EXPECT_FALSE(p["flagged"].boolean);
  r = Estimate(set, {"--critical-value", "10"});
  // The report prints the critical value with two decimals, whatever form it was given in.
  EXPECT_NE(r.out.find("Blunder test: a point whose w exceeds 10.00 is flagged (*)"), std::string::npos) << r.out;
}

// The last lines of the reports, in the report's language; the old lines before them as they were.
TEST_F(EstimateModels, ReportsEndWithTheModelPrecisionAndTheBlunderTest) {
  // This set brings a fixed scale, an inclined height plane and a switched-off point into one
  // report.
  const TReferenceSet& set = Set("fixed_scale_plane_10_blunder_off");
  CliResult r = Estimate(set, {"--report", dir.File("report.txt")});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  const auto lines = testing::SplitLines(r.out);
  ASSERT_GT(lines.size(), 20u);
  EXPECT_EQ(lines[0], "Coefficients: ");
  // Here and below, rfind with position 0 tests whether the line starts with the text.
  EXPECT_EQ(lines[2].rfind("AffTransN=", 0), 0u);
  // Returns the index of the first line with this start, or lines.size() when there is none. A
  // missing heading therefore fails the ASSERT_LT checks instead of leading to a read past the
  // end.
  auto at = [&](const std::string& start) {
    for (size_t i = 0; i < lines.size(); ++i)
      if (lines[i].rfind(start, 0) == 0) return i;
    return lines.size();
  };
  const size_t model = at("Model: ");
  ASSERT_LT(model, lines.size());
  // Also fails when the RMS line is missing, because at then returns a number above model.
  EXPECT_GT(model, at("RMS\t")) << "the new lines follow the old ones";
  EXPECT_EQ(lines[model],
            "Model: 2-D similarity with scale 1 (two shifts, rotation), inclined height plane (shift at the centroid, "
            "slopes to north and east)");
  // The model's line opens the lines that name the datums, the points' files and the date; the
  // precision follows them after an empty line.
  const size_t used = at("Points used: ");
  ASSERT_LT(used, lines.size());
  EXPECT_GT(used, at("Date: "));
  EXPECT_EQ(lines[used - 1], "");
  EXPECT_EQ(lines[used], "Points used: 9, switched off: 1 (" + set.off.front() + ")");
  EXPECT_EQ(lines[used + 1].rfind("Sigma0 (a posteriori standard deviation of unit weight): 0.00", 0), 0u);
  EXPECT_NE(lines[used + 1].find(" m, degrees of freedom: " + std::to_string(set.dof)), std::string::npos);
  EXPECT_EQ(lines[used + 2], "Parameter              Value         Sigma  Unit");
  // No scale is listed, since the model holds it at 1 and does not estimate it.
  const std::vector<std::string> names = {"DN", "DE", "Rotation", "DH", "SlopeN", "SlopeE"};
  for (size_t k = 0; k < names.size(); ++k) {
    std::istringstream row(lines[used + 3 + k]);
    std::string name, unit;
    long double value = 0, sigma = 0;
    row >> name >> value >> sigma >> unit;
    EXPECT_EQ(name, names[k]);
    // The report prints rounded values, so the tolerance is far wider than the one for the JSON.
    EXPECT_NEAR(static_cast<double>(value), static_cast<double>(set.parameters[k].value), 1e-4);
    EXPECT_NEAR(static_cast<double>(sigma), static_cast<double>(set.parameters[k].sigma), 1e-4);
    EXPECT_EQ(unit, set.parameters[k].unit);
  }
  // Nine lines on: the points line, the sigma0 line, the table heading and six parameters.
  EXPECT_EQ(lines[used + 9].rfind("Largest correlation: ", 0), 0u);
  const size_t table = at("Point ");
  ASSERT_LT(table, lines.size());
  EXPECT_EQ(lines[table], "Point      DN, m     DE, m     DH, m     wN     wE     wH      w     r  On/Off");
  // The row is found from the digits in the name: for a point called P7, substr(1) gives "7" and
  // its row is seven lines below the heading. This holds only while the names are one letter plus
  // the position in the set.
  const std::string offRow = lines[table + static_cast<size_t>(std::stoi(set.off.front().substr(1)))];
  EXPECT_EQ(offRow.rfind(set.off.front() + " ", 0), 0u) << offRow;
  EXPECT_NE(offRow.find("   Off   *"), std::string::npos) << "switched off and flagged: " << offRow;
  // The flagged point of the row above does not count here, because it is switched off.
  EXPECT_EQ(lines.back(), "No point in use exceeds the critical value");
  // Opened as binary so that no platform turns the CR LF line ends, which the check below looks
  // for, into plain LF.
  std::ifstream in(dir.File("report.txt"), std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  EXPECT_NE(bytes.str().find("\r\nModel: 2-D similarity with scale 1"), std::string::npos);

  r = Estimate(Set("helmert_regional_12_blunder"), {"--language", "uk"});
  EXPECT_NE(r.out.find("\nМодель: Гельмерт, 7 параметрів"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("\nЙмовірна груба помилка: P"), std::string::npos);
  r = Estimate(Set("helmert_regional_12_blunder"), {"--language", "ru"});
  EXPECT_NE(r.out.find("\nВероятная грубая ошибка: P"), std::string::npos) << r.out;
  EXPECT_EQ(r.out.rfind("Результаты расчета коэффициентов Хельмерта\n", 0), 0u);
}

TEST_F(EstimateModels, ModelOptionsAreCheckedBeforeAnyPointIsRead) {
  const TReferenceSet& plane = Set("similarity_none_20");
  const TReferenceSet& geocentric = Set("translation_16");
  // --model instead of the first word gives the same fit.
  CliResult byWord = Estimate(plane, {"--json"});
  // Written out by hand because Estimate always gives the model as the first word.
  std::vector<std::string> args = {
      "--catalogue", dir.File("Datums.ini"),        "estimate", "--model", "similarity", "--vertical", "none",
      "--pairs",     dir.File(plane.name + ".txt"), "--json"};
  EXPECT_EQ(RunCli(args).out, byWord.out);
  // Each extra is added to a complete translation command on geocentric points, so the extra alone
  // is what makes it invalid.
  const struct {
    std::vector<std::string> extra;
    const char* message;
  } usage[] = {
      {{"--fixed-scale"}, "--fixed-scale goes with the similarity"},
      {{"--vertical", "plane"}, "--vertical goes with the plane models"},
      {{"--model", "affine"}, "the model is given twice"},
      {{"--critical-value", "0"}, "--critical-value takes a number above 0"},
      {{"--critical-value", "x"}, "--critical-value takes a number above 0"},
  };
  for (const auto& u : usage) {
    const CliResult r = Estimate(geocentric, u.extra);
    EXPECT_EQ(r.exitCode, 2) << u.message;
    EXPECT_NE(r.err.find(u.message), std::string::npos) << r.err;
  }
  EXPECT_EQ(Estimate(plane, {"--vertical", "tilted"}).exitCode, 2);
  // First no model at all, then the same arguments with a model word that does not exist.
  args = {"--catalogue", dir.File("Datums.ini"), "estimate", "--pairs", dir.File(plane.name + ".txt")};
  CliResult r = RunCli(args);
  EXPECT_EQ(r.exitCode, 2);
  EXPECT_NE(r.err.find("estimate needs a model"), std::string::npos);
  args.insert(args.end(), {"--model", "conformal"});
  EXPECT_EQ(RunCli(args).exitCode, 2);

  // Too few points for the model, and points that do not determine it.
  std::ofstream(dir.File("two.txt")) << "A 100 200 10 110 205 11\nB 300 200 12 310 205 13\n";
  // Four points are enough in number, but all have east 200. They lie on one line, so nothing
  // fixes the slope of a height plane across it.
  std::ofstream(dir.File("line.txt")) << "A 100 200 10 110 205 11\nB 300 200 12 310 205 13\nC 500 200 12 510 205 "
                                         "13\nD 700 200 12 710 205 14\n";
  // Both points have the same position, so no distance or direction is left from which to find
  // scale and rotation.
  std::ofstream(dir.File("same.txt")) << "A 100 200 10 110 205 11\nB 100 200 10 110 205 11\n";
  auto run = [&](const std::string& file, std::vector<std::string> extra) {
    std::vector<std::string> a = {"--catalogue", dir.File("Datums.ini"), "estimate", "--pairs", dir.File(file)};
    a.insert(a.end(), extra.begin(), extra.end());
    return RunCli(a);
  };
  // The inclined plane has three unknowns and needs three points; this is refused by count, before
  // the geometry matters.
  r = run("two.txt", {"similarity", "--vertical", "plane"});
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_NE(r.err.find("Points count < 3"), std::string::npos) << r.err;
  r = run("line.txt", {"similarity", "--vertical", "plane"});
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_NE(r.err.find("The points do not determine the model"), std::string::npos) << r.err;
  r = run("same.txt", {"similarity"});
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_NE(r.err.find("The points do not determine the model"), std::string::npos) << r.err;
  // The same two points suffice once the height plane is left out and the scale is fixed.
  EXPECT_EQ(run("two.txt", {"similarity", "--fixed-scale"}).exitCode, 0);
  // The points go off in the order given: A is accepted, and B is then refused because a
  // translation needs one point.
  r = run("two.txt", {"translation", "--from-type", "ecef", "--to-type", "ecef", "--off", "A", "--off", "B"});
  EXPECT_EQ(r.exitCode, 1) << "the last point stays on";
  EXPECT_NE(r.err.find("point \"B\" stays on: at least 1 points must take part"), std::string::npos) << r.err;
}

// The fit's keys in a catalogue section, applied to the source points by the conversion chain,
// give the fitted points (destination minus the residual, or plus it for the geocentric models)
// within 0.1 mm; convert prints them to the millimetre.
TEST_F(EstimateModels, EachFitWrittenAsCatalogueKeysReproducesItsFittedPoints) {
  for (const std::string name :
       {"similarity_plane_12", "similarity_none_20", "fixed_scale_plane_10_blunder", "fixed_scale_shift_25",
        "affine_shift_11", "affine_plane_30_blunder_off", "helmert_regional_12", "translation_16"}) {
    const TReferenceSet& set = Set(name);
    SCOPED_TRACE(name);
    const CliResult report = Estimate(set, {});
    ASSERT_EQ(report.exitCode, 0) << report.err;
    TJson json;
    ASSERT_TRUE(testing::ParseJson(Estimate(set, {"--json"}).out, json));
    std::vector<std::string> keys;
    const auto lines = testing::SplitLines(report.out);
    // A geocentric fit prints its key on a line of its own; a plane fit prints a block of Aff keys
    // under a heading.
    if (set.Geocentric()) {
      for (const std::string& line : lines)
        if (line.rfind("Helmert=", 0) == 0) keys.push_back(line);
    } else {
      size_t i = 0;
      while (i < lines.size() && lines[i] != "Catalogue keys:") ++i;
      // The first ++i steps over the heading. If the heading was not found, i is already past the
      // end, the loop does not run and the ASSERT below reports the empty list.
      for (++i; i < lines.size() && lines[i].rfind("Aff", 0) == 0; ++i) keys.push_back(lines[i]);
    }
    ASSERT_FALSE(keys.empty());
    std::vector<std::string> catalogue = {"[K]",       "a=6378245",       "f=298.3", "[W]",
                                          "a=6378137", "f=298.257223563", "[Fitted]"};
    // A geocentric fit goes from Fitted to W, so the section takes the ellipsoid of K. A plane fit
    // goes from K to Fitted, whose section then holds nothing but the Aff keys.
    if (set.Geocentric()) catalogue.insert(catalogue.end(), {"a=6378245", "f=298.3"});
    catalogue.insert(catalogue.end(), keys.begin(), keys.end());
    {
      std::ofstream file(dir.File("Fitted.ini"));
      for (const std::string& line : catalogue) file << line << "\n";
    }
    // Loads the same lines as the file into this process's catalogue, before the translator below
    // selects its datums by row number.
    LoadDatumCatalogueFromLines(catalogue);
    CreateReferenceDatums();
    TPointTranslator chain;
    const uint8_t type = set.Geocentric() ? ctGeocentric : ctGrid;
    // Row 3 is Fitted: the source side when it carries Helmert keys, the destination when it
    // carries Aff keys.
    chain.Side(sideSource).SetDatumNumber(set.Geocentric() ? 3 : 1);
    chain.Side(sideDest).SetDatumNumber(set.Geocentric() ? 2 : 3);
    for (TSide side : {sideSource, sideDest})
      chain.Side(side).SetCodes({.type = type, .order = coNorthEast, .xyUnits = luMetre, .zUnits = luMetre});

    std::ofstream source(dir.File("source.txt"));
    std::vector<std::array<long double, 3>> expected;
    Extended worst = 0;
    for (size_t i = 0; i < set.pairs.size(); ++i) {
      std::istringstream in(set.pairs[i]);
      std::string point, x, y, z;
      long double d[3];
      in >> point >> x >> y >> z >> d[0] >> d[1] >> d[2];
      // Only the source half of the pair is written. The texts are copied unparsed, so convert and
      // the chain below start from identical digits.
      source << point << " " << x << " " << y << " " << z << "\n";
      const auto& residual = json["points"].items[i]["residual"].items;
      const long double s[3] = {std::stold(x), std::stold(y), std::stold(z)};
      // The residual has opposite signs in the two families. With a destination of 110.00 and a
      // residual of 0.02 the fitted value is 109.98 for a plane model and 110.02 for a geocentric
      // one.
      std::array<long double, 3> fitted{};
      // Without a vertical model the heights pass unchanged.
      for (size_t c = 0; c < 3; ++c)
        fitted[c] =
            c < residual.size() ? (set.Geocentric() ? d[c] + residual[c].number : d[c] - residual[c].number) : s[c];
      expected.push_back(fitted);
      const TConvertedPoint& p =
          chain.SetSourcePointText(set.pairs[i].substr(0, set.pairs[i].find(' ')) + " " + x + " " + y + " " + z);
      ASSERT_EQ(p.error, errNone) << point;
      const Extended got[3] = {p.dest.X, p.dest.Y, p.dest.Z};
      for (size_t c = 0; c < 3; ++c) {
        EXPECT_NEAR(static_cast<double>(got[c]), static_cast<double>(fitted[c]), 1e-4) << point << " " << c;
        worst = std::max(worst, std::fabs(got[c] - fitted[c]));
      }
    }
    // This stream is still in scope, so it has to be closed by hand before convert reads the file.
    source.close();
    EXPECT_LT(worst, 1e-4L);

    std::vector<std::string> args = {"--catalogue", dir.File("Fitted.ini"), "convert", dir.File("source.txt"),
                                     dir.File("fitted.txt")};
    if (set.Geocentric())
      args.insert(args.end(), {"--from", "3", "--to", "2", "--from-type", "ecef", "--to-type", "ecef"});
    else args.insert(args.end(), {"--from", "1", "--to", "3", "--from-type", "grid", "--to-type", "grid"});
    const CliResult converted = RunCli(args);
    ASSERT_EQ(converted.exitCode, 0) << converted.err;
    const auto out = testing::SplitLines(testing::ReadBytes(dir.File("fitted.txt")));
    // One line per pair is required, since the loop below matches lines and expected points by
    // position.
    ASSERT_EQ(out.size(), set.pairs.size());
    for (size_t i = 0; i < out.size(); ++i) {
      const auto printed = NumbersIn(out[i]);
      ASSERT_EQ(printed.size(), 3u) << out[i];
      // Rounding to the millimetre can shift a value by 0.0005; the other 0.0001 is the tolerance
      // already granted to the chain above.
      for (size_t c = 0; c < 3; ++c)
        EXPECT_NEAR(static_cast<double>(printed[c]), static_cast<double>(expected[i][c]), 0.0006) << out[i];
    }
  }
}

}  // namespace
}  // namespace pelorin
