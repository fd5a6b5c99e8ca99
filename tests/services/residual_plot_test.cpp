// The residual plot: its geometry on hand-checked sets, the Helmert residuals on a plan of the source
// side, and the SVG the command line writes.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <fstream>
#include <map>
#include <sstream>

#include "geodesy/catalogue.h"
#include "geodesy/datum.h"
#include "geodesy/geocentric.h"
#include "support/number_format.h"
#include "tests/common/run_cli.h"
#include "tests/common/temp_dir.h"
#include "services/estimation_report.h"
#include "translation/point_translator.h"
#include "services/residual_plot.h"

namespace pelorin {
namespace {

constexpr double kExact = 1e-9;

// Four points on a 100 m x 60 m plan; D is switched off with a blunder of half a metre.
// Box 100 m, longest residual switched on 5 mm (A): arrows are 100 / 6 / 0.005 = 3333.33 m per
// metre of residual; the scale bar is 5 mm long, 16.667 m on the plan.
std::vector<TResidualPlotInput> HandSet() {
  return {{"A", 1, 0, 0, 0.003L, 0.004L, 0.006L, true},
          {"B", 2, 100, 0, -0.002L, 0, -0.003L, true},
          {"C", 3, 100, 60, 0, -0.001L, 0.0002L, true},
          {"D", 4, 0, 60, 0.3L, 0.4L, 0.01L, false}};
}

TEST(ResidualPlot, GeometryOfAHandCheckedSet) {
  const TResidualPlot plot = ResidualPlotGeometry(HandSet());
  const double scale = 100.0 / 6 / 0.005;
  EXPECT_NEAR(static_cast<double>(plot.arrowScale), scale, 1e-6);
  EXPECT_NEAR(static_cast<double>(plot.scaleBarResidual), 0.005, kExact);
  EXPECT_NEAR(static_cast<double>(plot.scaleBarLength), 0.005 * scale, 1e-6);
  EXPECT_EQ(plot.scaleBarLabel, "5 mm");
  EXPECT_EQ(plot.heightLabel, "\u00b11 cm") << "6 mm rounded up to a 1-2-5 step";
  struct Expected {
    double x, y, arrowX, arrowY;
    int heightClass;
    bool on, clipped;
  };
  // D's arrow (3.33 km at this scale) is cut at twice the longest arrow, 33.33 m, along (0.6, 0.8).
  // Height classes are thirds of the 10 mm scale: A's 6 mm is class 2, B's -3 mm class -1.
  const Expected expected[] = {{0, 0, 10, 13.3333333, 2, true, false},
                               {100, 0, 93.3333333, 0, -1, true, false},
                               {100, 60, 100, 56.6666667, 0, true, false},
                               {0, 60, 20, 86.6666667, 3, false, true}};
  ASSERT_EQ(plot.points.size(), 4u);
  for (size_t i = 0; i < 4; ++i) {
    SCOPED_TRACE(plot.points[i].name);
    const TResidualPlotPoint& p = plot.points[i];
    EXPECT_EQ(p.row, static_cast<int>(i) + 1);
    EXPECT_NEAR(static_cast<double>(p.x), expected[i].x, kExact);
    EXPECT_NEAR(static_cast<double>(p.y), expected[i].y, kExact);
    EXPECT_NEAR(static_cast<double>(p.arrowX), expected[i].arrowX, 1e-6);
    EXPECT_NEAR(static_cast<double>(p.arrowY), expected[i].arrowY, 1e-6);
    EXPECT_EQ(p.heightClass, expected[i].heightClass);
    EXPECT_EQ(p.on, expected[i].on);
    EXPECT_EQ(p.clipped, expected[i].clipped);
  }
  // The extent holds every position and arrow end.
  for (const auto& p : plot.points) {
    EXPECT_LT(plot.minX, std::min(p.x, p.arrowX));
    EXPECT_GT(plot.maxX, std::max(p.x, p.arrowX));
    EXPECT_LT(plot.minY, std::min(p.y, p.arrowY));
    EXPECT_GT(plot.maxY, std::max(p.y, p.arrowY));
  }
  EXPECT_STREQ(HeightClassColour(3), "#b2182b") << "red above";
  EXPECT_STREQ(HeightClassColour(-3), "#2166ac") << "blue below";
}

// Switching the blunder on makes it the longest arrow: the scale follows the points switched on.
TEST(ResidualPlot, ScaleFollowsThePointsSwitchedOn) {
  auto set = HandSet();
  set[3].on = true;
  const TResidualPlot plot = ResidualPlotGeometry(set);
  EXPECT_NEAR(static_cast<double>(plot.arrowScale), 100.0 / 6 / 0.5, 1e-9);
  EXPECT_EQ(plot.scaleBarLabel, "50 cm");
  EXPECT_FALSE(plot.points[3].clipped);
  EXPECT_EQ(plot.points[0].heightClass, 2) << "6 mm of 10 mm";
}

// The scale bar is the largest 1, 2 or 5 x 10^k not above the longest residual, in mm, cm or m.
TEST(ResidualPlot, ScaleBarIsARoundValue) {
  struct Case {
    double longest;
    const char* label;
    double barResidual;
  } cases[] = {{0.0007, "0.5 mm", 0.0005}, {0.001, "1 mm", 0.001}, {0.00999, "5 mm", 0.005}, {0.01, "1 cm", 0.01},
               {0.034, "2 cm", 0.02},      {0.7, "50 cm", 0.5},    {2.5, "2 m", 2},          {0, "1 mm", 0.001}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    const TResidualPlot plot =
        ResidualPlotGeometry({{"P", 1, 0, 0, c.longest, 0, 0, true}, {"Q", 2, 30, 40, 0, 0, 0, true}});
    EXPECT_EQ(plot.scaleBarLabel, c.label);
    EXPECT_NEAR(static_cast<double>(plot.scaleBarResidual), c.barResidual, 1e-12);
    EXPECT_NEAR(static_cast<double>(plot.scaleBarLength), c.barResidual * static_cast<double>(plot.arrowScale), 1e-9);
    if (c.longest > 0) {
      EXPECT_NEAR(static_cast<double>(plot.points[0].arrowX), 40.0 / 6, 1e-9) << "box 40 m / 6";
    }
  }
}

// A store of common points filled directly: residual hrPoints[i] is made from a known east, north,
// up vector at the point.
class HelmertPlot : public ::testing::Test {
 protected:
  void SetUp() override {
    LoadDatumCatalogueFromLines({"[GK]", "a=6378245", "f=298.3", "[W]", "a=6378137", "f=298.257223563"});
    t.Side(sideHelmSource).SetDatumNumber(1);
    t.Side(sideHelmDest).SetDatumNumber(2);
  }
  void Add(const std::string& name, Extended lonDeg, Extended latDeg, T3D enu) {
    const int i = ++t.PointsCount;
    const Extended L = DegToRad(lonDeg), B = DegToRad(latDeg);
    const Extended sL = std::sin(L), cL = std::cos(L), sB = std::sin(B), cB = std::cos(B);
    t.pNames[i] = name;
    t.pSynchro[i] = true;
    t.sPoints[i] = GeodeticToGeocentric({L, B, 100}, 6378245.0L, 1 - std::pow(1 - 1 / 298.3L, 2));
    // East, north, up -> geocentric (the transpose of the local rotation).
    t.hrPoints[i] = {-sL * enu.X - sB * cL * enu.Y + cB * cL * enu.Z, cL * enu.X - sB * sL * enu.Y + cB * sL * enu.Z,
                     cB * enu.Y + sB * enu.Z};
  }
  TPointTranslator t;
};

TEST_F(HelmertPlot, GeographicSourceResidualsAreEastNorthUp) {
  t.Side(sideHelmSource).SetCoordType(ctGeographic);
  Add("P1", 30, 50, {0.003L, 0.004L, -0.002L});
  Add("P2", 30.01L, 50.01L, {-0.001L, 0.002L, 0.005L});
  const auto in = HelmertPlotInput(t);
  ASSERT_EQ(in.size(), 2u);
  EXPECT_NEAR(static_cast<double>(in[0].dx), 0.003, 1e-9);
  EXPECT_NEAR(static_cast<double>(in[0].dy), 0.004, 1e-9);
  EXPECT_NEAR(static_cast<double>(in[0].dz), -0.002, 1e-9);
  EXPECT_NEAR(static_cast<double>(in[1].dx), -0.001, 1e-9);
  EXPECT_NEAR(static_cast<double>(in[1].dy), 0.002, 1e-9);
  EXPECT_NEAR(static_cast<double>(in[1].dz), 0.005, 1e-9);
  // Local plan: P2 lies north-east of P1 at the geodesic distance and azimuth
  // (GeodSolve -i -e 6378245 1/298.3 -p 9 <<< "50 30 50.01 30.01": azimuth 32.7983484 deg,
  // 1323.319084 m). About the points' mean latitude the plan keeps the distance to micrometres and
  // gives the azimuth at the middle of the line, 0.0038 deg from the one at P1; a plan about P1's
  // latitude would be 4 cm and 0.0066 deg off.
  const double ex = static_cast<double>(in[1].x - in[0].x), ny = static_cast<double>(in[1].y - in[0].y);
  EXPECT_NEAR(std::hypot(ex, ny), 1323.319084, 1e-3);
  EXPECT_NEAR(std::atan2(ex, ny) * 180 / M_PI, 32.7983484, 0.005);
}

// A grid source keeps its own plan: the position is the grid point, and the residual turns with the
// meridian convergence (TransverseMercatorProj -e 6378245 1/298.3 -k 1 -l 27 <<< "50 28.5":
// easting 107543.300587 from the central meridian, northing 5542022.970867, convergence 1.149176 deg).
TEST_F(HelmertPlot, GridSourceKeepsItsGridAndTurnsByTheConvergence) {
  t.Side(sideHelmSource).SetCoordType(ctGrid);
  Add("G", 28.5L, 50, {0.003L, 0.004L, 0.001L});
  const auto in = HelmertPlotInput(t);
  ASSERT_EQ(in.size(), 1u);
  EXPECT_NEAR(static_cast<double>(in[0].y), 5542022.970867, 0.001);
  EXPECT_NEAR(std::fmod(static_cast<double>(in[0].x), 1e6), 500000 + 107543.300587, 0.001);
  // Grid north is 1.149 deg east of true north here, so the residual turns 1.149 deg anticlockwise.
  const double gamma = 1.149176042435 * M_PI / 180;
  EXPECT_NEAR(static_cast<double>(in[0].dx), 0.003 * std::cos(gamma) - 0.004 * std::sin(gamma), 1e-8);
  EXPECT_NEAR(static_cast<double>(in[0].dy), 0.003 * std::sin(gamma) + 0.004 * std::cos(gamma), 1e-8);
  EXPECT_NEAR(static_cast<double>(in[0].dz), 0.001, 1e-9);
}

// The affine points stand at their plane position (easting east, northing north) and carry the
// residuals the affine report prints: its DX is the northing's, its DY the easting's.
TEST(AffinePlot, PointsCarryTheReportedResiduals) {
  TPointTranslator t;
  const Extended source[5][3] = {
      {1000, 5302000, 10}, {1500, 5302100, 11}, {1200, 5302600, 12}, {1300, 5302300, 12}, {900, 5302450, 11}};
  const Extended error[5][3] = {
      {0.004L, 0, 0}, {0, -0.009L, 0.012L}, {0.006L, 0.003L, 0}, {-0.004L, 0.002L, -0.01L}, {-0.002L, 0.004L, -0.002L}};
  t.PointsCount = 5;
  for (int i = 1; i <= 5; ++i) {
    const auto& s = source[i - 1];
    const auto& e = error[i - 1];
    t.pNames[i] = "A" + std::to_string(i);
    t.pSynchro[i] = true;
    t.sPoints[i] = {s[0], s[1], s[2]};
    t.dPoints[i] = {s[0] + 10 + e[0], s[1] + 5 + e[1], s[2] + 0.5L + e[2]};
  }
  ASSERT_EQ(t.DefineAffineCoeffs(), 0);
  const auto in = AffinePlotInput(t);
  const std::vector<std::string> report = AffineReportLines(t);
  ASSERT_EQ(in.size(), 5u);
  for (int i = 1; i <= 5; ++i) {
    SCOPED_TRACE(i);
    const TResidualPlotInput& p = in[static_cast<size_t>(i - 1)];
    EXPECT_NEAR(static_cast<double>(p.x), static_cast<double>(source[i - 1][1]) - 5000000, 1e-9) << "easting";
    EXPECT_NEAR(static_cast<double>(p.y), static_cast<double>(source[i - 1][0]), 1e-9) << "northing";
    // "A<i>\t   DX   DY   DZ": the printed cells, to their millimetre.
    std::istringstream cells(report[static_cast<size_t>(11 + i)].substr(3));
    double dn = 0, de = 0, dh = 0;
    cells >> dn >> de >> dh;
    EXPECT_NEAR(static_cast<double>(p.dy), dn, 0.0005);
    EXPECT_NEAR(static_cast<double>(p.dx), de, 0.0005);
    EXPECT_NEAR(static_cast<double>(p.dz), dh, 0.0005);
    EXPECT_TRUE(p.on);
  }
  EXPECT_GT(std::fabs(in[1].dx) + std::fabs(in[1].dy), 0.002) << "a point with a visible residual";
}

// A small well-formedness check of an XML document: declaration, nested elements with quoted
// attributes, known entities, matching end tags, one root. Returns the elements in document order
// (name and attributes), or fails the test.
struct TElement {
  std::string name;
  std::map<std::string, std::string> attributes;
};

bool ValidText(const std::string& text, std::string& why) {
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '<') return why = "a bare < in text", false;
    if (text[i] != '&') continue;
    const size_t end = text.find(';', i);
    if (end == std::string::npos) return why = "an unfinished entity", false;
    const std::string entity = text.substr(i + 1, end - i - 1);
    if (entity != "amp" && entity != "lt" && entity != "gt" && entity != "quot" && entity != "apos" &&
        entity.rfind('#', 0) != 0)
      return why = "unknown entity &" + entity + ";", false;
    i = end;
  }
  return true;
}

bool ParseXml(const std::string& doc, std::vector<TElement>& elements, std::string& why) {
  size_t i = 0;
  if (doc.rfind("<?xml ", 0) == 0) i = doc.find("?>") + 2;
  std::vector<std::string> open;
  int roots = 0;
  while (i < doc.size()) {
    const size_t lt = doc.find('<', i);
    if (!ValidText(doc.substr(i, (lt == std::string::npos ? doc.size() : lt) - i), why)) return false;
    if (lt == std::string::npos) break;
    const size_t gt = doc.find('>', lt);
    if (gt == std::string::npos) return why = "an unclosed tag", false;
    std::string tag = doc.substr(lt + 1, gt - lt - 1);
    i = gt + 1;
    if (!tag.empty() && tag[0] == '/') {
      if (open.empty() || open.back() != tag.substr(1)) return why = "mismatched </" + tag.substr(1) + ">", false;
      open.pop_back();
      continue;
    }
    const bool selfClosing = !tag.empty() && tag.back() == '/';
    if (selfClosing) tag.pop_back();
    TElement e;
    size_t k = tag.find_first_of(" \t\r\n");
    e.name = tag.substr(0, k);
    if (e.name.empty()) return why = "an element without a name", false;
    while (k != std::string::npos && k < tag.size()) {
      k = tag.find_first_not_of(" \t\r\n", k);
      if (k == std::string::npos) break;
      const size_t eq = tag.find('=', k);
      if (eq == std::string::npos || eq + 1 >= tag.size() || tag[eq + 1] != '"')
        return why = "an unquoted attribute in <" + e.name + ">", false;
      const size_t close = tag.find('"', eq + 2);
      if (close == std::string::npos) return why = "an unfinished attribute", false;
      const std::string name = tag.substr(k, eq - k), value = tag.substr(eq + 2, close - eq - 2);
      if (!ValidText(value, why)) return false;
      if (!e.attributes.emplace(name, value).second) return why = "a repeated attribute " + name, false;
      k = close + 1;
    }
    if (open.empty() && ++roots > 1) return why = "more than one root", false;
    elements.push_back(std::move(e));
    if (!selfClosing) open.push_back(elements.back().name);
  }
  if (!open.empty()) return why = "<" + open.back() + "> never closed", false;
  return roots == 1 || (why = "no root", false);
}

size_t CountArrows(const std::vector<TElement>& elements) {
  size_t n = 0;
  for (const auto& e : elements) {
    const auto c = e.attributes.find("class");
    if (e.name == "line" && c != e.attributes.end() && c->second.rfind("arrow", 0) == 0) ++n;
  }
  return n;
}

TEST(ResidualPlotSvg, WellFormedWithOneArrowPerPointAndEscapedNames) {
  auto set = HandSet();
  set[1].name = "B&<\"1'>";
  const std::string svg = ResidualPlotSvg(ResidualPlotGeometry(set), "Title & more");
  std::vector<TElement> elements;
  std::string why;
  ASSERT_TRUE(ParseXml(svg, elements, why)) << why << "\n" << svg;
  EXPECT_EQ(elements.front().name, "svg");
  EXPECT_EQ(CountArrows(elements), 4u);
  EXPECT_NE(svg.find(">B&amp;&lt;&quot;1&apos;&gt;</text>"), std::string::npos) << svg;
  EXPECT_NE(svg.find(R"(class="arrow off")"), std::string::npos) << "the switched-off point drawn apart";
  EXPECT_NE(svg.find(">5 mm</text>"), std::string::npos) << "the scale bar's label";
  // The checker itself refuses what it must.
  EXPECT_FALSE(ParseXml("<svg><g></svg>", elements, why));
  EXPECT_FALSE(ParseXml("<svg><text>a & b</text></svg>", elements, why));
  EXPECT_FALSE(ParseXml("<svg x=1/>", elements, why));
}

// The rows of the point groups (<g data-row="N">) that hold a flag ring, and how many rings the
// page has in all (the legend's sample among them).
std::vector<int> RingedRows(const std::string& svg, size_t& rings) {
  std::vector<int> rows;
  rings = 0;
  for (size_t at = svg.find(R"(class="flag)"); at != std::string::npos; at = svg.find(R"(class="flag)", at + 1))
    ++rings;
  const std::string start = R"(<g data-row=")";
  for (size_t at = svg.find(start); at != std::string::npos; at = svg.find(start, at + 1)) {
    const size_t end = svg.find("</g>", at);
    if (svg.substr(at, end - at).find(R"(<circle class="flag")") != std::string::npos)
      rows.push_back(std::stoi(svg.substr(at + start.size())));
  }
  std::sort(rows.begin(), rows.end());
  return rows;
}

// A point the blunder test flags has a ring round it, and the legend says what the ring means with
// the critical value; a plot without one has neither.
TEST(ResidualPlotSvg, FlaggedPointsAreRingedAndTheLegendSaysWhy) {
  auto set = HandSet();
  set[1].flagged = true;
  set[3].flagged = true;  // switched off and still flagged
  const TResidualPlot plot = ResidualPlotGeometry(set, 2.5L);
  EXPECT_EQ(plot.criticalValue, 2.5L);
  ASSERT_EQ(plot.points.size(), 4u);
  EXPECT_TRUE(plot.points[1].flagged && plot.points[3].flagged && !plot.points[0].flagged);
  const std::string svg = ResidualPlotSvg(plot, "Rings");
  std::vector<TElement> elements;
  std::string why;
  ASSERT_TRUE(ParseXml(svg, elements, why)) << why;
  size_t rings = 0;
  EXPECT_EQ(RingedRows(svg, rings), (std::vector<int>{2, 4}));
  EXPECT_EQ(rings, 3u) << "two points and the legend's sample";
  EXPECT_NE(svg.find(R"(<circle class="flag legend")"), std::string::npos);
  EXPECT_NE(svg.find(">Flagged: w above 2.50</text>"), std::string::npos) << svg;

  const std::string clean = ResidualPlotSvg(ResidualPlotGeometry(HandSet()), "No rings");
  EXPECT_TRUE(RingedRows(clean, rings).empty());
  EXPECT_EQ(rings, 0u);
  EXPECT_EQ(clean.find("Flagged"), std::string::npos);
}

double Attribute(const TElement& e, const char* name) {
  const auto it = e.attributes.find(name);
  return it == e.attributes.end() ? std::nan("") : std::stod(it->second);
}

// The scale bar as a reader of the page measures it: its drawn length in page units, and the
// residual its label names, in metres ("5 mm", "0.5 mm", "20 cm", "2 m").
struct TDrawnScaleBar {
  double x1 = 0, x2 = 0, y = 0;
  double labelMetres = 0;
};

bool FindScaleBar(const std::string& svg, const std::vector<TElement>& elements, TDrawnScaleBar& bar) {
  // The group's first line is the bar; the text after the group is its label.
  bool inBar = false;
  for (const TElement& e : elements) {
    if (e.name == "g") inBar = e.attributes.count("class") && e.attributes.at("class") == "scalebar";
    if (inBar && e.name == "line") {
      bar.x1 = Attribute(e, "x1"), bar.x2 = Attribute(e, "x2"), bar.y = Attribute(e, "y1");
      if (Attribute(e, "y2") != bar.y) return false;
      break;
    }
  }
  const size_t group = svg.find(R"(<g class="scalebar")");
  const size_t text = svg.find("<text", svg.find("</g>", group));
  if (group == std::string::npos || text == std::string::npos) return false;
  const size_t from = svg.find('>', text) + 1;
  std::istringstream label(svg.substr(from, svg.find("</text>", from) - from));
  double number = 0;
  std::string unit;
  if (!(label >> number >> unit)) return false;
  const std::map<std::string, double> units = {{"mm", 0.001}, {"cm", 0.01}, {"m", 1}};
  if (!units.count(unit)) return false;
  bar.labelMetres = number * units.at(unit);
  return true;
}

// Measured on the page: the bar is as long as an arrow of the residual its label names, for sets
// of every shape (wide, tall, one point, residuals of millimetres to metres, all zero), and it lies
// on the page, clear of the plan's frame and of the height legend.
TEST(ResidualPlotSvg, ScaleBarMeasuresLikeTheArrowsAndStaysOnThePage) {
  struct Case {
    const char* name;
    std::vector<TResidualPlotInput> points;
  };
  const Case cases[] = {
      {"hand set", HandSet()},
      {"wide strip",
       {{"P", 1, 0, 0, 0.012L, -0.005L, 0, true},
        {"Q", 2, 5000, 10, -0.003L, 0.002L, 0, true},
        {"R", 3, 2500, 0, 0, 0.001L, 0, true}}},
      {"tall strip", {{"P", 1, 0, 0, 0.0007L, 0.0002L, 0, true}, {"Q", 2, 3, 900, 0, -0.0004L, 0, true}}},
      {"one point", {{"P", 1, 300, 400, 0.004L, 0.003L, 0.001L, true}}},
      {"metre residuals", {{"P", 1, 0, 0, 2.7L, 0.4L, 0, true}, {"Q", 2, 40000, 30000, -1, 0.5L, 0, true}}},
      {"residuals all zero", {{"P", 1, 0, 0, 0, 0, 0, true}, {"Q", 2, 30, 40, 0, 0, 0, true}}},
      {"blunder switched off",
       {{"P", 1, 0, 0, 0.003L, 0, 0, true}, {"Q", 2, 100, 0, 0, 0.002L, 0, true}, {"R", 3, 50, 80, 4, 3, 0, false}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const TResidualPlot plot = ResidualPlotGeometry(c.points);
    const std::string svg = ResidualPlotSvg(plot, "T");
    std::vector<TElement> elements;
    std::string why;
    ASSERT_TRUE(ParseXml(svg, elements, why)) << why;
    TDrawnScaleBar bar;
    ASSERT_TRUE(FindScaleBar(svg, elements, bar)) << svg;

    // Page units per metre of residual, from the longest arrow of a point in use.
    double pagePerMetre = 0, longest = 0;
    size_t arrow = 0;
    // The arrows in document order: switched-off points first, then the points in use.
    std::vector<const TResidualPlotInput*> order;
    for (int pass = 0; pass < 2; ++pass)
      for (const auto& p : c.points)
        if (p.on == (pass == 1)) order.push_back(&p);
    for (const TElement& e : elements) {
      if (e.name != "line" || e.attributes.count("class") == 0 || e.attributes.at("class").rfind("arrow", 0) != 0)
        continue;
      const TResidualPlotInput& p = *order[arrow++];
      const double metres = std::hypot(static_cast<double>(p.dx), static_cast<double>(p.dy));
      if (!p.on || metres <= longest) continue;
      longest = metres;
      pagePerMetre =
          std::hypot(Attribute(e, "x2") - Attribute(e, "x1"), Attribute(e, "y2") - Attribute(e, "y1")) / metres;
    }
    ASSERT_EQ(arrow, c.points.size());
    if (longest == 0) {
      // No arrow to measure: the bar then stands for the smallest residual the plot scales to.
      EXPECT_EQ(bar.labelMetres, 0.001);
      pagePerMetre = static_cast<double>(plot.arrowScale) * PlotFrame(plot, 24, 44, 752, 546).scale;
    }
    // Coordinates are written to 0.01 page units; the bar is no longer than the arrow measured.
    EXPECT_NEAR(bar.x2 - bar.x1, bar.labelMetres * pagePerMetre, 0.03);
    EXPECT_GT(bar.x2 - bar.x1, 20) << "long enough to read";
    // On the page (800 x 680), below the plan's frame (which ends at 590), left of the legend.
    const TElement& root = elements.front();
    EXPECT_GE(bar.x1, 0);
    EXPECT_LE(bar.x2, Attribute(root, "width"));
    EXPECT_GT(bar.y, 590);
    EXPECT_LT(bar.y + 22, Attribute(root, "height")) << "the label under the bar too";
    EXPECT_LT(bar.x2, 800 - 24 - 7 * 22) << "clear of the height legend";
  }
}

// The height colours span the residuals' own range rounded up to 1, 2 or 5 x 10^k, never below 1 mm;
// the legend names that range and the classes are its thirds.
TEST(ResidualPlot, HeightScaleIsTheRangeRoundedUpTo125) {
  struct Case {
    double highest, limit;
    const char* label;
  } cases[] = {{0, 0.001, "\u00b11 mm"},      {0.0002, 0.001, "\u00b11 mm"}, {0.001, 0.001, "\u00b11 mm"},
               {0.0011, 0.002, "\u00b12 mm"}, {0.002, 0.002, "\u00b12 mm"},  {0.0021, 0.005, "\u00b15 mm"},
               {0.0037, 0.005, "\u00b15 mm"}, {0.0051, 0.01, "\u00b11 cm"},  {0.012, 0.02, "\u00b12 cm"},
               {0.049, 0.05, "\u00b15 cm"},   {0.3, 0.5, "\u00b150 cm"},     {0.5, 0.5, "\u00b150 cm"},
               {0.51, 1, "\u00b11 m"},        {1.7, 2, "\u00b12 m"},         {7, 10, "\u00b110 m"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    EXPECT_NEAR(static_cast<double>(HeightScaleLimit(c.highest)), c.limit, 1e-15);
    const TResidualPlot plot = ResidualPlotGeometry({{"P", 1, 0, 0, 0, 0, c.highest, true},
                                                     {"Q", 2, 30, 40, 0, 0, -c.highest / 2, true},
                                                     {"R", 3, 60, 0, 0, 0, 0.0004, false}});
    EXPECT_EQ(plot.heightLabel, c.label);
    EXPECT_NEAR(static_cast<double>(plot.heightLimit), c.limit, 1e-15);
    if (c.highest >= 0.0005) {
      EXPECT_EQ(plot.points[0].heightClass, c.highest <= c.limit / 3 ? 1 : c.highest <= 2 * c.limit / 3 ? 2 : 3);
    }
  }
}

// A crowded plan: a row of points 1 m apart whose arrows all point east at a neighbour, two points
// close above one another, a point with no residual. Names drawn right of each point (the old way)
// run into arrows and names here.
std::vector<TResidualPlotInput> CrowdedSet() {
  std::vector<TResidualPlotInput> set;
  for (int i = 0; i < 6; ++i)
    set.push_back(
        {"Row" + std::to_string(i + 1), i + 1, static_cast<Extended>(i), 0, 0.004L, 0.0005L * (i % 2), 0, true});
  set.push_back({"High", 7, 2.5L, 1.2L, 0, -0.003L, 0.002L, true});
  set.push_back({"Higher", 8, 2.5L, 1.5L, 0.002L, 0.002L, -0.001L, true});
  set.push_back({"Still", 9, 4.5L, 1.35L, 0, 0, 0, true});
  set.push_back({"Off", 10, 1.5L, 0.6L, 0.2L, 0.1L, 0, false});
  return set;
}

struct TNameCheck {
  bool ok = true;
  std::string why;
};

// Names neither overlap each other nor touch a point's circle nor lie across an arrow, and stay in
// the bounds.
TNameCheck CheckNames(const TResidualPlot& plot, const TPlotFrame& f, const std::vector<TViewRect>& names,
                      double radius, const TViewRect& bounds) {
  TNameCheck c;
  auto fail = [&](const std::string& why) {
    if (c.ok) c.why = why;
    c.ok = false;
  };
  for (size_t i = 0; i < names.size(); ++i) {
    const TViewRect& a = names[i];
    const std::string name = plot.points[i].name;
    if (a.left < bounds.left || a.top < bounds.top || a.Right() > bounds.Right() || a.Bottom() > bounds.Bottom())
      fail(name + " outside the plan");
    for (size_t j = 0; j < names.size(); ++j) {
      const TResidualPlotPoint& p = plot.points[j];
      const double x = f.ViewX(p.x), y = f.ViewY(p.y), ex = f.ViewX(p.arrowX), ey = f.ViewY(p.arrowY);
      if (j > i) {
        const TViewRect& b = names[j];
        if (std::min(a.Right(), b.Right()) > std::max(a.left, b.left) &&
            std::min(a.Bottom(), b.Bottom()) > std::max(a.top, b.top))
          fail(name + " over " + p.name);
      }
      const double nx = std::clamp(x, a.left, a.Right()), ny = std::clamp(y, a.top, a.Bottom());
      if (std::hypot(nx - x, ny - y) < radius) fail(name + " on point " + p.name);
      if (std::hypot(ex - x, ey - y) >= 1 && SegmentCrosses(a, x, y, ex, ey))
        fail(name + " across the arrow of " + p.name);
    }
  }
  return c;
}

TEST(ResidualPlot, NamesStayClearOfEachOtherThePointsAndTheArrows) {
  const TResidualPlot plot = ResidualPlotGeometry(CrowdedSet());
  const TViewRect bounds{0, 0, 600, 420};
  const TPlotFrame f = PlotFrame(plot, bounds.left, bounds.top, bounds.width, bounds.height);
  std::vector<TLabelSize> sizes;
  for (const auto& p : plot.points) sizes.push_back({7.0 * static_cast<double>(p.name.size()) + 2, 14});
  // The fixture is crowded: names right of their points would collide.
  std::vector<TViewRect> right;
  for (size_t i = 0; i < plot.points.size(); ++i)
    right.push_back({f.ViewX(plot.points[i].x) + 7, f.ViewY(plot.points[i].y) - 7, sizes[i].width, sizes[i].height});
  ASSERT_FALSE(CheckNames(plot, f, right, 5, bounds).ok);

  const std::vector<TViewRect> names = PlaceLabels(plot, f, sizes, 5, bounds);
  ASSERT_EQ(names.size(), plot.points.size());
  const TNameCheck placed = CheckNames(plot, f, names, 5, bounds);
  EXPECT_TRUE(placed.ok) << placed.why;
  // Each name stays near its own point.
  for (size_t i = 0; i < names.size(); ++i) {
    const double x = f.ViewX(plot.points[i].x), y = f.ViewY(plot.points[i].y);
    const double nx = std::clamp(x, names[i].left, names[i].Right()),
                 ny = std::clamp(y, names[i].top, names[i].Bottom());
    EXPECT_LT(std::hypot(nx - x, ny - y), 20) << plot.points[i].name;
  }
  // A point alone takes the place right of it.
  const TResidualPlot one = ResidualPlotGeometry({{"Solo", 1, 0, 0, 0, 0, 0, true}});
  const TPlotFrame g = PlotFrame(one, 0, 0, 200, 200);
  const std::vector<TViewRect> solo = PlaceLabels(one, g, {{30, 14}}, 5, {0, 0, 200, 200});
  EXPECT_GT(solo[0].left, g.ViewX(0));
  EXPECT_NEAR(solo[0].top + 7, g.ViewY(0), 1e-9);
}

bool Crosses(const TViewRect& r, double x1, double y1, double x2, double y2) {
  return SegmentCrosses(r, x1, y1, x2, y2);
}

TEST(ResidualPlot, SegmentCrossingARectangle) {
  const TViewRect r{10, 10, 20, 10};
  EXPECT_TRUE(Crosses(r, 0, 15, 40, 15)) << "straight through";
  EXPECT_TRUE(Crosses(r, 15, 12, 16, 13)) << "inside";
  EXPECT_TRUE(Crosses(r, 0, 0, 20, 20)) << "through a corner";
  EXPECT_FALSE(Crosses(r, 0, 0, 9, 30)) << "beside";
  EXPECT_FALSE(Crosses(r, 0, 25, 40, 25)) << "below";
  EXPECT_FALSE(Crosses(r, 0, 0, 40, 2)) << "above";
}

// The SVG's names, as a reader measures them, keep clear of each other and of the arrows.
TEST(ResidualPlotSvg, NamesKeepClearOfEachOtherAndOfTheArrows) {
  const TResidualPlot plot = ResidualPlotGeometry(CrowdedSet());
  const std::string svg = ResidualPlotSvg(plot, "T");
  std::vector<TElement> elements;
  std::string why;
  ASSERT_TRUE(ParseXml(svg, elements, why)) << why;
  std::vector<TViewRect> names;
  std::vector<std::array<double, 4>> arrows;
  size_t at = 0;
  for (const TElement& e : elements) {
    const auto cls = e.attributes.find("class");
    if (cls == e.attributes.end()) continue;
    if (e.name == "line" && cls->second.rfind("arrow", 0) == 0)
      arrows.push_back({Attribute(e, "x1"), Attribute(e, "y1"), Attribute(e, "x2"), Attribute(e, "y2")});
    if (e.name == "text" && cls->second.rfind("name", 0) == 0) {
      const size_t open = svg.find("<text class=\"name", at);
      const size_t from = svg.find('>', open) + 1;
      at = from;
      if (Attribute(e, "y") > 590) continue;  // the legend's sample of a switched-off point
      const std::string text = svg.substr(from, svg.find("</text>", from) - from);
      names.push_back({Attribute(e, "x") - 1, Attribute(e, "y") - 11, 7.2 * static_cast<double>(text.size()) + 2, 14});
    }
  }
  ASSERT_EQ(names.size(), plot.points.size());
  ASSERT_EQ(arrows.size(), plot.points.size());
  for (size_t i = 0; i < names.size(); ++i) {
    for (size_t j = i + 1; j < names.size(); ++j) {
      const TViewRect &a = names[i], &b = names[j];
      EXPECT_FALSE(std::min(a.Right(), b.Right()) > std::max(a.left, b.left) &&
                   std::min(a.Bottom(), b.Bottom()) > std::max(a.top, b.top))
          << i << " over " << j;
    }
    for (const auto& arrow : arrows) {
      if (std::hypot(arrow[2] - arrow[0], arrow[3] - arrow[1]) < 1) continue;
      EXPECT_FALSE(SegmentCrosses(names[i], arrow[0], arrow[1], arrow[2], arrow[3])) << "name " << i;
    }
  }
}

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

TEST(EstimateCli, PlotFileForHelmertAndAffine) {
  TempDir dir;
  const std::string catalogue = dir.File("Datums.ini");
  std::ofstream(catalogue) << "[K]\na=6378245\nf=298.3\n[W]\na=6378137\nf=298.257223563\n";
  // Affine: three plane points.
  std::ofstream(dir.File("s.txt")) << "A 1000 2000 10\nB 1500 2100 11\nC 1200 2600 12\n";
  std::ofstream(dir.File("d.txt")) << "A 1010 2005 10.5\nB 1510 2105 11.5\nC 1210 2607 12.5\n";
  CliResult r = RunCli({"--catalogue", catalogue, "estimate", "affine", dir.File("s.txt"), dir.File("d.txt"), "--from",
                        "1", "--to", "2", "--plot", dir.File("affine.svg")});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  std::vector<TElement> elements;
  std::string why;
  ASSERT_TRUE(ParseXml(ReadAll(dir.File("affine.svg")), elements, why)) << why;
  EXPECT_EQ(CountArrows(elements), 3u);

  // Helmert: five geocentric points with small errors, one switched off by name.
  const Extended a = 6378245.0L, e2 = 1 - std::pow(1 - 1 / 298.3L, 2);
  {
    std::ofstream pairs(dir.File("pairs.txt"));
    const Extended offsets[5][2] = {{0, 0}, {0.6L, 0.1L}, {0.1L, 0.5L}, {0.7L, 0.6L}, {0.3L, 0.25L}};
    for (int i = 0; i < 5; ++i) {
      const T3D s =
          GeodeticToGeocentric({DegToRad(30 + offsets[i][0]), DegToRad(50 + offsets[i][1]), 100.0L + 40 * i}, a, e2);
      const Extended noise = (i % 2 ? 1 : -1) * 0.004L * (i + 1);
      pairs << "Q" << i + 1 << " " << FormatFixed(s.X, 4) << " " << FormatFixed(s.Y, 4) << " " << FormatFixed(s.Z, 4)
            << " " << FormatFixed(s.X + 25 + noise, 4) << " " << FormatFixed(s.Y - 120, 4) << " "
            << FormatFixed(s.Z - 75 - noise, 4) << "\n";
    }
  }
  r = RunCli({"--catalogue", catalogue, "estimate", "helmert", "--from", "1", "--to", "2", "--from-type", "ecef",
              "--to-type", "ecef", "--pairs", dir.File("pairs.txt"), "--off", "Q5", "--plot", dir.File("helmert.svg")});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  elements.clear();
  const std::string svg = ReadAll(dir.File("helmert.svg"));
  ASSERT_TRUE(ParseXml(svg, elements, why)) << why;
  EXPECT_EQ(CountArrows(elements), 5u);
  EXPECT_NE(svg.find(R"(class="arrow off")"), std::string::npos) << "Q5 is drawn apart";
  EXPECT_NE(svg.find("\r\n"), std::string::npos) << "CR LF lines as every file the program writes";

  r = RunCli({"--catalogue", catalogue, "estimate", "helmert", "--from", "1", "--to", "2", "--from-type", "ecef",
              "--to-type", "ecef", "--pairs", dir.File("pairs.txt"), "--plot", dir.File("no/such/folder/p.svg")});
  EXPECT_EQ(r.exitCode, 1) << "a plot that cannot be written fails the run";
  EXPECT_NE(r.err.find("plot file could not be written: " + dir.File("no/such/folder/p.svg") +
                       ": No such file or directory\n"),
            std::string::npos)
      << r.err;

  r = RunCli({"estimate", "--help"});
  EXPECT_NE(r.out.find("--plot FILE"), std::string::npos) << r.out;

  // A blunder of 0.3 m in Q3: the fit's flags are the plot's rings, in the window's geometry.
  {
    std::ifstream in(dir.File("pairs.txt"));
    std::ostringstream lines;
    for (std::string line; std::getline(in, line);) {
      if (line.rfind("Q3 ", 0) == 0) {
        std::istringstream cells(line);
        std::string name;
        Extended v[6];
        cells >> name >> v[0] >> v[1] >> v[2] >> v[3] >> v[4] >> v[5];
        v[3] += 0.3L;
        line = name;
        for (const Extended x : v) line += " " + FormatFixed(x, 4);
      }
      lines << line << "\n";
    }
    std::ofstream(dir.File("blunder.txt")) << lines.str();
  }
  r = RunCli({"--catalogue", catalogue, "estimate", "translation", "--from", "1", "--to", "2", "--from-type", "ecef",
              "--to-type", "ecef", "--pairs", dir.File("blunder.txt"), "--plot", dir.File("blunder.svg")});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  ASSERT_NE(r.out.find("Probable blunder: Q3"), std::string::npos) << r.out;
  size_t rings = 0;
  const std::string ringed = ReadAll(dir.File("blunder.svg"));
  const std::vector<int> rows = RingedRows(ringed, rings);
  EXPECT_NE(std::find(rows.begin(), rows.end(), 3), rows.end()) << ringed;
  EXPECT_EQ(rings, rows.size() + 1);
  EXPECT_NE(ringed.find("<title>Translation residuals</title>"), std::string::npos);
}

}  // namespace
}  // namespace pelorin
