// The residual plot's geometry and its SVG form.
//
// Helmert residuals are geocentric (DX, DY, DZ); the plot takes them as the results table shows
// them, turned into the local north, east and up of the point on the source ellipsoid
// (LocalResiduals: the usual rotation by longitude and geodetic latitude).
// A grid source keeps its own plan: positions in the datum's projection, the east-north residual
// turned by the meridian convergence found from a 1e-6 rad step along the meridian. Other sources
// are drawn in a local equirectangular projection about the mean latitude B0 and the mean longitude:
// x = N(B0) cos B0 (L - L0), y = M(B0) (B - B0), enough for a picture of a survey area.
#include "services/residual_plot.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "geodesy/datum.h"
#include "geodesy/geocentric.h"
#include "support/languages.h"
#include "support/number_format.h"
#include "support/text_file.h"
#include "services/estimation_results.h"
#include "translation/point_translator.h"

namespace pelorin {
namespace {

constexpr Extended kArrowShare = 6;             // the longest arrow is 1/kArrowShare of the points' box
constexpr Extended kClipFactor = 2;             // a switched-off arrow is cut at this many longest arrows
constexpr Extended kMarginShare = 12;           // margin around the extent, 1/kMarginShare of the box
constexpr Extended kPrintedZero = 0.0005L;      // a height residual that prints as 0.000 m
constexpr Extended kSmallestResidual = 0.001L;  // scale of a set whose residuals are all zero

// Diverging blue-white-red scale (seven classes).
constexpr const char* kHeightColours[2 * kHeightClasses + 1] = {"#2166ac", "#67a9cf", "#d1e5f0", "#f7f7f7",
                                                                "#fddbc7", "#ef8a62", "#b2182b"};

struct TUnitChoice {
  Extended metres;  // one unit in metres
  const char* text;
};

// mm below 1 cm, cm below 1 m, m above.
TUnitChoice UnitFor(Extended metres) {
  if (metres < 0.01L) return {0.001L, "mm~мм~~мм"};
  if (metres < 1) return {0.01L, "cm~см~~см"};
  return {1, "m~м~~м"};
}

// Decimals that show a 1-2-5 value whole: 0 from 1 up, else as many as its first digit needs.
int DecimalsOf(Extended value) {
  if (value >= 1) return 0;
  return static_cast<int>(std::ceil(-std::log10(value) - 1e-9L));
}

// The largest 1, 2 or 5 x 10^k not above v (v > 0).
Extended RoundDown125(Extended v) {
  const Extended power = std::pow(10.0L, std::floor(std::log10(v)));
  Extended best = power;
  for (Extended m : {2.0L, 5.0L, 10.0L})
    if (m * power <= v * (1 + 1e-12L)) best = m * power;
  return best;
}

int HeightClass(Extended dz, Extended limit) {
  if (std::fabs(dz) < kPrintedZero || !(limit > 0)) return 0;
  const Extended share = std::fabs(dz) / limit;
  const int size = share <= 1.0L / 3 ? 1 : share <= 2.0L / 3 ? 2 : 3;
  return dz < 0 ? -size : size;
}

struct TShape {
  Extended a, e2, b;
};

TShape SourceShape(const TEllipsoid* datum) {
  if (datum && datum->a() > 0 && datum->b() > 0) return {datum->a(), datum->e2(), datum->b()};
  const Extended a = 6378137.0L, f = 1 / 298.257223563L;
  return {a, f * (2 - f), a * (1 - f)};
}

std::string Escape(const std::string& text) {
  std::string out;
  for (char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case '\'': out += "&apos;"; break;
      default:
        // Control characters other than tab are not allowed in XML 1.0.
        if (static_cast<unsigned char>(c) < 0x20 && c != '\t') out += ' ';
        else out += c;
    }
  }
  return out;
}

std::string N(double v) { return FormatFixed(v, 2); }

// Whether the translator's last fit flags point i (1-based).
bool FlaggedByFit(const TPointTranslator& t, int32_t i) {
  const TEstimationFit& fit = t.Fit;
  return fit.fitted && i >= 1 && i <= static_cast<int32_t>(fit.points.size()) &&
         fit.points[static_cast<size_t>(i - 1)].flagged;
}

}  // namespace

std::string FlaggedLegendText(Extended criticalValue) {
  return TranslateText("Flagged: w above ~Отмечена: w больше ~~Позначена: w більше ") + FormatFixed(criticalValue, 2);
}

const char* HeightClassColour(int heightClass) {
  return kHeightColours[std::clamp(heightClass, -kHeightClasses, kHeightClasses) + kHeightClasses];
}

TResidualPlot ResidualPlotGeometry(const std::vector<TResidualPlotInput>& given, Extended criticalValue) {
  TResidualPlot plot;
  plot.criticalValue = criticalValue;
  // A value that is not a number has no place on a plan: such a point is left out, such a residual
  // drawn as none.
  std::vector<TResidualPlotInput> points;
  for (TResidualPlotInput p : given) {
    if (!std::isfinite(p.x) || !std::isfinite(p.y)) continue;
    if (!std::isfinite(p.dx) || !std::isfinite(p.dy)) p.dx = p.dy = 0;
    if (!std::isfinite(p.dz)) p.dz = 0;
    points.push_back(std::move(p));
  }
  const bool anyOn = std::any_of(points.begin(), points.end(), [](const auto& p) { return p.on; });
  auto counts = [&](const TResidualPlotInput& p) { return p.on || !anyOn; };

  Extended minX = 0, maxX = 0, minY = 0, maxY = 0, longest = 0, highest = 0;
  bool first = true;
  for (const auto& p : points) {
    if (!counts(p)) continue;
    if (first) {
      minX = maxX = p.x;
      minY = maxY = p.y;
      first = false;
    }
    minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
    minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
    longest = std::max(longest, std::hypot(p.dx, p.dy));
    highest = std::max(highest, std::fabs(p.dz));
  }
  Extended box = std::max(maxX - minX, maxY - minY);
  if (!(box > 0)) box = 1;
  const Extended scaled = longest > 0 ? longest : kSmallestResidual;
  plot.arrowScale = box / kArrowShare / scaled;
  const Extended clipLength = kClipFactor * box / kArrowShare;

  plot.scaleBarResidual = RoundDown125(scaled);
  plot.scaleBarLength = plot.scaleBarResidual * plot.arrowScale;
  const TUnitChoice unit = UnitFor(plot.scaleBarResidual);
  plot.scaleBarNumber = plot.scaleBarResidual / unit.metres;
  plot.scaleBarDecimals = DecimalsOf(plot.scaleBarNumber);
  plot.scaleBarUnit = TranslateText(unit.text);
  plot.scaleBarLabel = FormatFixed(plot.scaleBarNumber, plot.scaleBarDecimals) + " " + plot.scaleBarUnit;

  plot.heightLimit = HeightScaleLimit(highest);
  const TUnitChoice heightUnit = UnitFor(plot.heightLimit);
  plot.heightLimitNumber = plot.heightLimit / heightUnit.metres;
  plot.heightLimitDecimals = DecimalsOf(plot.heightLimitNumber);
  plot.heightLimitUnit = TranslateText(heightUnit.text);
  plot.heightLimitText = FormatFixed(plot.heightLimitNumber, plot.heightLimitDecimals) + " " + plot.heightLimitUnit;
  plot.heightLabel = "\u00b1" + plot.heightLimitText;

  bool firstExtent = true;
  auto extend = [&](Extended x, Extended y) {
    if (firstExtent) {
      plot.minX = plot.maxX = x;
      plot.minY = plot.maxY = y;
      firstExtent = false;
    }
    plot.minX = std::min(plot.minX, x), plot.maxX = std::max(plot.maxX, x);
    plot.minY = std::min(plot.minY, y), plot.maxY = std::max(plot.maxY, y);
  };
  for (const auto& p : points) {
    TResidualPlotPoint q;
    q.name = p.name;
    q.row = p.row;
    q.x = p.x;
    q.y = p.y;
    q.on = p.on;
    q.flagged = p.flagged;
    q.dz = p.dz;
    q.heightClass = HeightClass(p.dz, plot.heightLimit);
    Extended ax = p.dx * plot.arrowScale, ay = p.dy * plot.arrowScale;
    const Extended length = std::hypot(ax, ay);
    if (!counts(p) && length > clipLength) {
      ax *= clipLength / length;
      ay *= clipLength / length;
      q.clipped = true;
    }
    q.arrowX = p.x + ax;
    q.arrowY = p.y + ay;
    extend(q.x, q.y);
    extend(q.arrowX, q.arrowY);
    plot.points.push_back(std::move(q));
  }
  if (firstExtent) extend(0, 0);
  // The extent is square-ish around a single point or a line of points, so the picture never
  // collapses to a strip.
  const Extended margin = box / kMarginShare;
  const Extended cx = (plot.minX + plot.maxX) / 2, cy = (plot.minY + plot.maxY) / 2;
  const Extended halfW = std::max((plot.maxX - plot.minX) / 2, box / 4) + margin;
  const Extended halfH = std::max((plot.maxY - plot.minY) / 2, box / 4) + margin;
  plot.minX = cx - halfW, plot.maxX = cx + halfW;
  plot.minY = cy - halfH, plot.maxY = cy + halfH;
  return plot;
}

std::vector<TResidualPlotInput> HelmertPlotInput(const TPointTranslator& t) {
  std::vector<TResidualPlotInput> out;
  const int32_t n = t.PointsCount;
  if (n < 1) return out;
  TEllipsoid* datum = t.Side(sideHelmSource).Datum.get();
  const TShape shape = SourceShape(datum);
  std::vector<TLonLat> geodetic(static_cast<size_t>(n) + 1);
  Extended sumB = 0, sumSinL = 0, sumCosL = 0;
  for (int32_t i = 1; i <= n; ++i) {
    geodetic[static_cast<size_t>(i)] = GeocentricToGeodetic(t.sPoints[i], shape.a, shape.e2, shape.b);
    sumB += geodetic[static_cast<size_t>(i)].Lat;
    sumSinL += std::sin(geodetic[static_cast<size_t>(i)].Lon);
    sumCosL += std::cos(geodetic[static_cast<size_t>(i)].Lon);
  }
  const Extended B0 = sumB / n, L0 = std::atan2(sumSinL, sumCosL);
  const bool grid = t.spEllParams.cType == ctGrid && datum && !datum->Disabled() && !datum->Transit();
  // Eastings that carry their zone, or a datum without a zone of its own: the zone of the points'
  // mean longitude (a zone the row fixes overrides it in the projection).
  int zone = grid ? t.spEllParams.CurrentZone() : 0;
  if (grid && (datum->AddZone() || zone < 1)) zone = datum->ZoneFromRadiansPMPi(L0);
  const Extended w = std::sqrt(1 - shape.e2 * std::sin(B0) * std::sin(B0));
  const Extended N0 = shape.a / w, M0 = shape.a * (1 - shape.e2) / (w * w * w);

  // The residuals as the results table shows them: north, east and up at the point.
  const std::vector<TLocalResidual> local = LocalResiduals(t, TEstimationModel::Helmert);
  for (int32_t i = 1; i <= n; ++i) {
    const TLonLat& g = geodetic[static_cast<size_t>(i)];
    const TLocalResidual& r = local[static_cast<size_t>(i - 1)];
    const T3D enu{r.east, r.north, r.up};
    TResidualPlotInput p;
    p.name = t.pNames[i];
    p.row = i;
    p.on = t.pSynchro[i];
    p.flagged = FlaggedByFit(t, i);
    p.dz = enu.Z;
    if (grid) {
      const TNorthEast here = datum->GeodesiaToGauss(g, zone);
      const TNorthEast north = datum->GeodesiaToGauss({g.Lon, g.Lat + 1e-6L, g.H}, zone);
      // Convergence: the angle from grid north to true north, positive towards east.
      const Extended gamma = std::atan2(north.East - here.East, north.North - here.North);
      const Extended cg = std::cos(gamma), sg = std::sin(gamma);
      p.x = here.East;
      p.y = here.North;
      p.dx = enu.X * cg + enu.Y * sg;
      p.dy = -enu.X * sg + enu.Y * cg;
    } else {
      p.x = N0 * std::cos(B0) * WrapLongitude(g.Lon - L0);
      p.y = M0 * (g.Lat - B0);
      p.dx = enu.X;
      p.dy = enu.Y;
    }
    out.push_back(std::move(p));
  }
  return out;
}

std::vector<TResidualPlotInput> AffinePlotInput(const TPointTranslator& t) {
  std::vector<TResidualPlotInput> out;
  auto reduced = [](Extended y) { return y - TruncInt(y / 1000000.0L) * 1000000.0L; };
  const std::vector<TLocalResidual> local = LocalResiduals(t, TEstimationModel::Affine);
  for (int32_t i = 1; i <= t.PointsCount; ++i) {
    const TLocalResidual& r = local[static_cast<size_t>(i - 1)];
    TResidualPlotInput p;
    p.name = t.pNames[i];
    p.row = i;
    p.x = reduced(t.sPoints[i].Y);
    p.y = t.sPoints[i].X;
    p.dx = r.east;
    p.dy = r.north;
    p.dz = r.up;
    p.on = t.pSynchro[i];
    p.flagged = FlaggedByFit(t, i);
    out.push_back(std::move(p));
  }
  return out;
}

TResidualPlot EstimationPlot(const TPointTranslator& t, TEstimationModel model) {
  const Extended critical = t.Fit.fitted ? t.Fit.choice.criticalValue : t.Estimation.criticalValue;
  return ResidualPlotGeometry(IsPlaneModel(model) ? AffinePlotInput(t) : HelmertPlotInput(t), critical);
}

TPlotFrame PlotFrame(const TResidualPlot& plot, double left, double top, double width, double height) {
  TPlotFrame f;
  const double w = static_cast<double>(plot.maxX - plot.minX), h = static_cast<double>(plot.maxY - plot.minY);
  f.scale = std::max(0.0, std::min(width / w, height / h));
  f.left = left + (width - w * f.scale) / 2;
  f.top = top + (height - h * f.scale) / 2;
  f.minX = plot.minX;
  f.maxY = plot.maxY;
  return f;
}

Extended HeightScaleLimit(Extended metres) {
  if (!(metres > kSmallestResidual)) return kSmallestResidual;
  const Extended power = std::pow(10.0L, std::floor(std::log10(metres)));
  for (Extended m : {1.0L, 2.0L, 5.0L, 10.0L})
    if (m * power >= metres * (1 - 1e-12L)) return m * power;
  return 10 * power;
}

bool SegmentCrosses(const TViewRect& r, double x1, double y1, double x2, double y2) {
  // Liang-Barsky: the part of the segment inside the rectangle's slabs.
  double t0 = 0, t1 = 1;
  const double dx = x2 - x1, dy = y2 - y1;
  const double p[4] = {-dx, dx, -dy, dy};
  const double q[4] = {x1 - r.left, r.Right() - x1, y1 - r.top, r.Bottom() - y1};
  for (int k = 0; k < 4; ++k) {
    if (p[k] == 0) {
      if (q[k] < 0) return false;
      continue;
    }
    const double t = q[k] / p[k];
    if (p[k] < 0) t0 = std::max(t0, t);
    else t1 = std::min(t1, t);
    if (t0 > t1) return false;
  }
  return true;
}

namespace {

double OverlapArea(const TViewRect& a, const TViewRect& b) {
  const double w = std::min(a.Right(), b.Right()) - std::max(a.left, b.left);
  const double h = std::min(a.Bottom(), b.Bottom()) - std::max(a.top, b.top);
  return w > 0 && h > 0 ? w * h : 0;
}

bool CircleTouches(const TViewRect& r, double cx, double cy, double radius) {
  const double nx = std::clamp(cx, r.left, r.Right()), ny = std::clamp(cy, r.top, r.Bottom());
  return std::hypot(nx - cx, ny - cy) < radius;
}

}  // namespace

std::vector<TViewRect> PlaceLabels(const TResidualPlot& plot, const TPlotFrame& frame,
                                   const std::vector<TLabelSize>& sizes, double pointRadius, const TViewRect& bounds) {
  constexpr double kClearance = 1.5;  // view units kept free round a name
  constexpr double kArrowHalfWidth = 4;
  const size_t n = plot.points.size();
  struct TDrawn {
    double x, y, ex, ey;
  };
  std::vector<TDrawn> drawn(n);
  for (size_t i = 0; i < n; ++i) {
    const TResidualPlotPoint& p = plot.points[i];
    drawn[i] = {frame.ViewX(p.x), frame.ViewY(p.y), frame.ViewX(p.arrowX), frame.ViewY(p.arrowY)};
  }
  std::vector<TViewRect> placed(n);
  std::vector<bool> done(n, false);
  std::vector<size_t> order;
  for (const bool on : {true, false})
    for (size_t i = 0; i < n; ++i)
      if (plot.points[i].on == on) order.push_back(i);

  auto distance = [](const TViewRect& r, double x, double y) {
    return std::hypot(std::clamp(x, r.left, r.Right()) - x, std::clamp(y, r.top, r.Bottom()) - y);
  };
  // What a name at `r` (with its clearance) would cover: other names by area, points and arrows by
  // count (each worth a whole name), and the part outside the bounds; and, worth half a name, a
  // point nearer to it than its own, which a reader would take it for.
  auto cost = [&](size_t self, const TViewRect& r) {
    const TViewRect room{r.left - kClearance, r.top - kClearance, r.width + 2 * kClearance, r.height + 2 * kClearance};
    double c = r.width * r.height - OverlapArea(r, bounds);
    const double whole = std::max(1.0, r.width * r.height);
    const double own = distance(r, drawn[self].x, drawn[self].y);
    for (size_t j = 0; j < n; ++j) {
      if (j != self && distance(r, drawn[j].x, drawn[j].y) < own) c += whole / 2;
      if (done[j] && j != self) c += OverlapArea(room, placed[j]);
      if (CircleTouches(room, drawn[j].x, drawn[j].y, pointRadius)) c += whole;
      const TViewRect wide{room.left - kArrowHalfWidth, room.top - kArrowHalfWidth, room.width + 2 * kArrowHalfWidth,
                           room.height + 2 * kArrowHalfWidth};
      if ((drawn[j].ex != drawn[j].x || drawn[j].ey != drawn[j].y) &&
          SegmentCrosses(j == self ? room : wide, drawn[j].x, drawn[j].y, drawn[j].ex, drawn[j].ey))
        c += whole;
    }
    return c;
  };

  for (const size_t i : order) {
    const double w = i < sizes.size() ? sizes[i].width : 0, h = i < sizes.size() ? sizes[i].height : 0;
    const TDrawn& d = drawn[i];
    // The direction the arrow leaves in, in view units; a name goes the other way first.
    const double away = std::atan2(-(d.ey - d.y), -(d.ex - d.x));
    const bool hasArrow = std::hypot(d.ex - d.x, d.ey - d.y) >= 1;
    struct TCandidate {
      TViewRect r;
      double turn;  // how far from the side away from the arrow
      int ring;
    };
    std::vector<TCandidate> candidates;
    for (int ring = 0; ring < 2; ++ring) {
      const double g = (pointRadius + 2) * (ring == 0 ? 1 : 2.6);
      for (int k = 0; k < 8; ++k) {
        const double angle = k * M_PI / 4;  // 0 right, then anticlockwise on the screen
        const double ux = std::cos(angle), uy = -std::sin(angle);
        // The name's edge nearest the point touches the circle of radius g about it.
        const double left = std::fabs(ux) < 1e-9 ? d.x - w / 2 : (ux > 0 ? d.x + g * ux : d.x + g * ux - w);
        const double top = std::fabs(uy) < 1e-9 ? d.y - h / 2 : (uy > 0 ? d.y + g * uy : d.y + g * uy - h);
        double turn =
            hasArrow
                ? std::fabs(std::remainder(std::atan2(-uy, ux) - std::atan2(-std::sin(away), std::cos(away)), 2 * M_PI))
                : 0;
        // Without an arrow: right first, then left, above and below.
        if (!hasArrow) turn = k == 0 ? 0 : k == 4 ? 0.1 : k == 2 ? 0.2 : k == 6 ? 0.3 : 0.4 + k * 0.01;
        candidates.push_back({{left, top, w, h}, turn, ring});
      }
    }
    std::stable_sort(candidates.begin(), candidates.end(), [](const TCandidate& a, const TCandidate& b) {
      return a.ring != b.ring ? a.ring < b.ring : a.turn < b.turn;
    });
    double best = -1;
    for (const TCandidate& c : candidates) {
      const double here = cost(i, c.r);
      if (best < 0 || here < best) {
        best = here;
        placed[i] = c.r;
      }
      if (here <= 0) break;
    }
    done[i] = true;
  }
  return placed;
}

std::string HelmertPlotTitle() {
  return TranslateText("Helmert residuals~Рассогласования (Хельмерт)~~Відхилення (Гельмерт)");
}

std::string AffinePlotTitle() {
  return TranslateText("Affine residuals~Рассогласования (аффинное)~~Відхилення (афінне)");
}

std::string EstimationPlotTitle(TEstimationModel model) {
  switch (model) {
    case TEstimationModel::Helmert: return HelmertPlotTitle();
    case TEstimationModel::Translation:
      return TranslateText("Translation residuals~Рассогласования (сдвиг)~~Відхилення (зсув)");
    case TEstimationModel::Affine: return AffinePlotTitle();
    case TEstimationModel::Similarity:
    case TEstimationModel::SimilarityFixedScale:
      return TranslateText("Similarity residuals~Рассогласования (подобие)~~Відхилення (подібність)");
  }
  return HelmertPlotTitle();
}

std::string ResidualPlotSvg(const TResidualPlot& plot, const std::string& title) {
  constexpr double kWidth = 800, kPlotTop = 44, kPlotBottom = 590, kSide = 24;
  const TPlotFrame frame = PlotFrame(plot, kSide, kPlotTop, kWidth - 2 * kSide, kPlotBottom - kPlotTop);
  std::vector<std::string> l;
  l.push_back(R"(<?xml version="1.0" encoding="UTF-8"?>)");
  l.push_back(R"(<svg xmlns="http://www.w3.org/2000/svg" width="800" height="680" viewBox="0 0 800 680" )"
              R"(font-family="sans-serif" font-size="12">)");
  l.push_back("<title>" + Escape(title) + "</title>");
  l.push_back("<style>");
  l.push_back(".arrow{stroke:#000;stroke-width:1.6;fill:none}");
  l.push_back(".arrow.off{stroke:#8c8c8c;stroke-dasharray:4 3}");
  l.push_back(".point{stroke:#000;stroke-width:1}");
  l.push_back(".point.off{fill:#fff;stroke:#8c8c8c;stroke-dasharray:2 2}");
  l.push_back(".name{fill:#000}.name.off{fill:#8c8c8c}");
  l.push_back(".flag{fill:none;stroke:#d7191c;stroke-width:2}");
  l.push_back("</style>");
  l.push_back("<defs>");
  for (const char* head : {R"(id="head" fill="#000")", R"(id="headOff" fill="#8c8c8c")"})
    l.push_back(std::string("<marker ") + head +
                R"( viewBox="0 0 10 10" refX="9" refY="5" markerWidth="7" markerHeight="7" orient="auto">)"
                R"(<path d="M0,0 L10,5 L0,10 z"/></marker>)");
  l.push_back("</defs>");
  l.push_back(R"(<rect width="800" height="680" fill="#fff"/>)");
  l.push_back(R"(<text x="24" y="28" font-size="16" font-weight="bold">)" + Escape(title) + "</text>");
  l.push_back(R"(<rect class="frame" x=")" + N(kSide) + R"(" y=")" + N(kPlotTop) + R"(" width=")" +
              N(kWidth - 2 * kSide) + R"(" height=")" + N(kPlotBottom - kPlotTop) +
              R"(" fill="none" stroke="#d0d0d0"/>)");
  // Names as a 12-unit sans-serif font sets them, roughly: 0.6 em a character.
  std::vector<TLabelSize> sizes;
  for (const auto& p : plot.points) {
    size_t characters = 0;
    for (unsigned char c : p.name) characters += (c & 0xC0) != 0x80;
    sizes.push_back({7.2 * static_cast<double>(characters) + 2, 14});
  }
  const std::vector<TViewRect> names =
      PlaceLabels(plot, frame, sizes, 5, {kSide, kPlotTop, kWidth - 2 * kSide, kPlotBottom - kPlotTop});
  // Switched-off points first, so the points in use are drawn over them.
  for (int pass = 0; pass < 2; ++pass) {
    for (size_t index = 0; index < plot.points.size(); ++index) {
      const TResidualPlotPoint& p = plot.points[index];
      if (p.on != (pass == 1)) continue;
      const std::string off = p.on ? "" : " off";
      const double x = frame.ViewX(p.x), y = frame.ViewY(p.y);
      l.push_back(R"(<g data-row=")" + std::to_string(p.row) + R"(">)");
      l.push_back(R"(<line class="arrow)" + off + R"(" x1=")" + N(x) + R"(" y1=")" + N(y) + R"(" x2=")" +
                  N(frame.ViewX(p.arrowX)) + R"(" y2=")" + N(frame.ViewY(p.arrowY)) + R"(" marker-end="url(#)" +
                  (p.on ? "head" : "headOff") + ")\"/>");
      l.push_back(R"(<circle class="point)" + off + R"(" cx=")" + N(x) + R"(" cy=")" + N(y) + R"(" r="5")" +
                  (p.on ? std::string(R"( fill=")") + HeightClassColour(p.heightClass) + "\"" : std::string()) +
                  "><title>" + Escape(p.name) + " dH=" + FormatFixed(p.dz, 3) + "</title></circle>");
      if (p.flagged) l.push_back(R"(<circle class="flag" cx=")" + N(x) + R"(" cy=")" + N(y) + R"(" r="9"/>)");
      const TViewRect& at = names[index];
      l.push_back(R"(<text class="name)" + off + R"(" x=")" + N(at.left + 1) + R"(" y=")" + N(at.top + 11) + R"(">)" +
                  Escape(p.name) + "</text>");
      l.push_back("</g>");
    }
  }
  // Scale bar, bottom left.
  const double barY = 622, barLength = static_cast<double>(plot.scaleBarLength) * frame.scale;
  l.push_back(R"(<g class="scalebar" stroke="#000" stroke-width="2">)");
  l.push_back(R"(<line x1="30" y1=")" + N(barY) + R"(" x2=")" + N(30 + barLength) + R"(" y2=")" + N(barY) + R"("/>)");
  l.push_back(R"(<line x1="30" y1=")" + N(barY - 5) + R"(" x2="30" y2=")" + N(barY + 5) + R"("/>)");
  l.push_back(R"(<line x1=")" + N(30 + barLength) + R"(" y1=")" + N(barY - 5) + R"(" x2=")" + N(30 + barLength) +
              R"(" y2=")" + N(barY + 5) + R"("/>)");
  l.push_back("</g>");
  l.push_back(R"(<text x="30" y=")" + N(barY + 22) + R"(">)" + Escape(plot.scaleBarLabel) + "</text>");
  // Switched-off sample, middle, when a point is switched off.
  if (std::any_of(plot.points.begin(), plot.points.end(), [](const auto& p) { return !p.on; })) {
    l.push_back(R"(<circle class="point off" cx="300" cy=")" + N(barY) + R"(" r="5"/>)");
    l.push_back(R"(<text class="name off" x="312" y=")" + N(barY + 4) + R"(">)" +
                Escape(TranslateText("Switched off~Исключена~~Виключена")) + "</text>");
  }
  // Flagged sample below it, when a point is flagged.
  if (std::any_of(plot.points.begin(), plot.points.end(), [](const auto& p) { return p.flagged; })) {
    l.push_back(R"(<circle cx="300" cy=")" + N(barY + 22) + R"(" r="5" fill="#fff" stroke="#000"/>)");
    l.push_back(R"(<circle class="flag legend" cx="300" cy=")" + N(barY + 22) + R"(" r="9"/>)");
    l.push_back(R"(<text class="name" x="314" y=")" + N(barY + 26) + R"(">)" +
                Escape(FlaggedLegendText(plot.criticalValue)) + "</text>");
  }
  // Height legend, bottom right: the seven classes from -limit to +limit.
  constexpr double kSwatch = 22, kLegendLeft = 800 - 24 - 7 * kSwatch;
  l.push_back(R"(<text x=")" + N(kLegendLeft) + R"(" y=")" + N(barY - 10) + R"(">)" +
              Escape(TranslateText("Height residual~Рассогласование по высоте~~Відхилення за висотою")) + "</text>");
  for (int c = -kHeightClasses; c <= kHeightClasses; ++c)
    l.push_back(R"(<rect x=")" + N(kLegendLeft + (c + kHeightClasses) * kSwatch) + R"(" y=")" + N(barY - 4) +
                R"(" width=")" + N(kSwatch) + R"(" height="12" stroke="#000" stroke-width="0.5" fill=")" +
                HeightClassColour(c) + R"("/>)");
  const std::string& limit = plot.heightLimitText;
  l.push_back(R"(<text x=")" + N(kLegendLeft) + R"(" y=")" + N(barY + 24) + R"(">-)" + Escape(limit) + "</text>");
  l.push_back(R"(<text x=")" + N(kLegendLeft + 7 * kSwatch) + R"(" y=")" + N(barY + 24) + R"(" text-anchor="end">+)" +
              Escape(limit) + "</text>");
  l.push_back("</svg>");
  std::string text;
  for (const auto& line : l) text += line + "\r\n";
  return text;
}

bool WriteResidualPlotSvg(const std::string& path, const TResidualPlot& plot, const std::string& title) {
  return WriteFileAtomic(path, ResidualPlotSvg(plot, title));
}

}  // namespace pelorin
