// Projection commands: the start-up self-test, grid projection forward and inverse, geocentric
// conversion and the Helmert shift to and from WGS 84 of one catalogue datum.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "app/cli/cli.h"
#include "geodesy/catalogue.h"
#include "geodesy/datum.h"
#include "geodesy/selftest.h"
#include "support/languages.h"
#include "support/number_format.h"
#include "services/run_report.h"

namespace pelorin::cli {
namespace {

// Fixed decimals; a value that rounds to zero is written without a minus sign.
std::string Fixed(long double v, int decimals) {
  std::string text = FormatFixed(v, decimals);
  if (text[0] == '-' && text.find_first_not_of("-0.") == std::string::npos) text.erase(0, 1);
  return text;
}
std::string Metres(long double v) { return Fixed(v, 4); }
std::string Degrees(long double radians) { return Fixed(RadToDeg(radians), 11); }

void PrintFields(const std::string& a, const std::string& b, const std::string& c) {
  std::printf("%s %s %s\n", a.c_str(), b.c_str(), c.c_str());
}

// The longitude in (-180, 180], as every other command writes it (a western zone of a row with
// prime meridian 0 gives 357 deg from the inverse: that is 3 deg W).
void PrintGeodetic(const TLonLat& p) {
  PrintFields(Degrees(p.Lat), Fixed(ReduceDegrees(RadToDeg(p.Lon)), 11), Metres(p.H));
}
void PrintGrid(const TNorthEast& p) { PrintFields(Metres(p.North), Metres(p.East), Metres(p.H)); }
void PrintGeocentric(const T3D& p) { PrintFields(Metres(p.X), Metres(p.Y), Metres(p.Z)); }

bool Finite(const TLonLat& p) { return std::isfinite(p.Lon) && std::isfinite(p.Lat) && std::isfinite(p.H); }
bool Finite(const TNorthEast& p) { return std::isfinite(p.North) && std::isfinite(p.East) && std::isfinite(p.H); }
bool Finite(const T3D& p) { return std::isfinite(p.X) && std::isfinite(p.Y) && std::isfinite(p.Z); }

// A point without a finite result (the far pole of a cone, say) prints no NaN or infinity: it is
// reported on standard error and fails the run.
class TResultPrinter {
 public:
  template <typename Point>
  void Print(const std::vector<long double>& input, const Point& p, void (*print)(const Point&)) {
    if (Finite(p)) {
      print(p);
      return;
    }
    std::fprintf(stderr, "no finite result for the point %s\n", Numbers(input).c_str());
    failed_ = true;
  }
  int Status(int readStatus) const { return failed_ ? kExitFailure : readStatus; }

  // A transverse Mercator grid point without a zone (none in its easting, none given, none fixed)
  // has no place: it prints no line, is reported and fails the run, as convert refuses it. True
  // when the point has a zone.
  bool Zoned(const std::vector<long double>& input, const TEllipsoid& datum, const TNorthEast& grid, int zone) {
    if (datum.projection() != prTransverseMercator || datum.ZoneFromGaussPoint(grid, zone) >= 1) return true;
    std::fprintf(stderr, "the point %s has no zone: its easting carries none; give --zone\n", Numbers(input).c_str());
    failed_ = true;
    return false;
  }

  // A point outside the datum's projection prints no line either: the reason goes to standard
  // error and fails the run. True when the point is inside.
  bool Inside(const std::vector<long double>& input, TDomainFault fault) {
    if (fault == pdInside) return true;
    std::fprintf(stderr, "the point %s lies outside the projection: %s\n", Numbers(input).c_str(),
                 DomainFaultText(fault).c_str());
    failed_ = true;
    return false;
  }

  // lat lon [h] in degrees -> a geodetic point in radians, the longitude brought into (-180, 180]
  // by whole turns. A latitude beyond +-90 degrees is no point: it is reported on standard error,
  // fails the run, and gives false.
  bool Geodetic(const std::vector<long double>& v, TLonLat& p) {
    if (!(std::fabs(v[0]) <= 90)) {
      std::fprintf(stderr, "latitude %s is beyond 90 degrees\n", FormatFixed(v[0], 11).c_str());
      failed_ = true;
      return false;
    }
    p = {DegToRad(ReduceDegrees(v[1])), DegToRad(v[0]), v.size() > 2 ? v[2] : 0.0L};
    return true;
  }

 private:
  static std::string Numbers(const std::vector<long double>& input) {
    std::string numbers;
    for (long double v : input) numbers += (numbers.empty() ? "" : " ") + FormatFixed(v, 11);
    return numbers;
  }
  bool failed_ = false;
};

// Transverse Mercator points farther from their zone's central meridian than the series holds a
// tenth of a millimetre: counted with the farthest, and said once when the run is over, in the words of
// convert's notice.
class TSeriesReach {
 public:
  explicit TSeriesReach(const TEllipsoid& datum) : datum_(datum) {}
  // `longitude` in radians, projected in `zone` (0: no zone, nothing counted).
  void Note(Extended longitude, int zone) {
    if (datum_.projection() != prTransverseMercator || zone < 1) return;
    const Extended reach = std::fabs(WrapLongitude(longitude - DegToRad(datum_.CentralMeridianOfZone(zone))));
    if (!(reach > DegToRad(kSeriesReachDegrees))) return;
    ++points_;
    widest_ = std::max(widest_, reach);
  }
  void Report(const std::string& datumName) const {
    if (points_ > 0) std::fprintf(stderr, "%s\n", BeyondSeriesText(points_, datumName, widest_).c_str());
  }

 private:
  const TEllipsoid& datum_;
  int64_t points_ = 0;
  Extended widest_ = 0;
};

// The datum object of --datum; a datum without an ellipsoid (a plane correction only) is refused.
bool SetUpDatum(TEllipsoid& datum, int row) {
  datum.SetCurrent(row);
  if (!datum.Disabled()) return true;
  std::fprintf(stderr, "datum \"%s\" has no ellipsoid: it only describes a plane correction\n",
               Datum(row).Name.c_str());
  return false;
}

int RunSelfTest(Args& args) {
  args.Positionals();
  if (RunProjectionSelfTest().passed) {
    std::printf("ok\n");
    return kExitOk;
  }
  std::printf("%s\n", TranslateText(kSelfTestFailedText).c_str());
  return kExitFailure;
}

int RunProject(Args& args) {
  const int row = RequireDatumRow(args);
  std::string zoneText;
  const bool zoneGiven = args.Option("--zone", zoneText);
  const bool inverse = args.Flag("--inverse");
  if (!args.Positionals().empty()) throw UsageError{"project takes no positional arguments"};
  TEllipsoid datum;
  if (!SetUpDatum(datum, row)) return kExitFailure;
  // The zone asked for goes with every point: the forward projects into it and the inverse reads
  // eastings without a prefix in it.
  const int zone = zoneGiven ? RequireZoneOfDatum("--zone", zoneText, datum) : 0;
  TResultPrinter out;
  TSeriesReach reach(datum);
  TDomainFault fault;
  int status = kExitOk;
  if (inverse) {
    status = ForEachNumberLine(stdin, 2, 3, [&](const std::vector<long double>& v) {
      const TNorthEast grid{v[0], v[1], v.size() > 2 ? v[2] : 0.0L};
      const TLonLat p = datum.GaussToGeodesia(grid, zone, fault);
      if (fault == pdInside && !out.Zoned(v, datum, grid, zone)) return;
      if (!out.Inside(v, fault)) return;
      reach.Note(p.Lon, datum.ZoneFromGaussPoint(grid, zone));
      out.Print(v, p, PrintGeodetic);
    });
  } else {
    status = ForEachNumberLine(stdin, 2, 3, [&](const std::vector<long double>& v) {
      TLonLat p;
      if (!out.Geodetic(v, p)) return;
      const TNorthEast grid = datum.GeodesiaToGauss(p, zone, fault);
      if (!out.Inside(v, fault)) return;
      reach.Note(p.Lon, datum.ZoneForPoint(p.Lon, zone));
      out.Print(v, grid, PrintGrid);
    });
  }
  reach.Report(Datum(row).Name);
  return out.Status(status);
}

int RunGeocentric(Args& args) {
  const int row = RequireDatumRow(args);
  const bool inverse = args.Flag("--inverse");
  if (!args.Positionals().empty()) throw UsageError{"geocentric takes no positional arguments"};
  TEllipsoid datum;
  if (!SetUpDatum(datum, row)) return kExitFailure;
  TResultPrinter out;
  if (inverse) {
    return out.Status(ForEachNumberLine(stdin, 3, 3, [&](const std::vector<long double>& v) {
      int zone = 0;
      out.Print(v, datum.CenterToGeodesia({v[0], v[1], v[2]}, zone), PrintGeodetic);
    }));
  }
  return out.Status(ForEachNumberLine(stdin, 2, 3, [&](const std::vector<long double>& v) {
    TLonLat p;
    if (out.Geodetic(v, p)) out.Print(v, datum.GeodesiaToCenter(p), PrintGeocentric);
  }));
}

int RunHelmert(Args& args) {
  const int row = RequireDatumRow(args);
  const bool inverse = args.Flag("--inverse");
  if (!args.Positionals().empty()) throw UsageError{"helmert takes no positional arguments"};
  TEllipsoid datum;
  if (!SetUpDatum(datum, row)) return kExitFailure;
  TResultPrinter out;
  return out.Status(ForEachNumberLine(stdin, 2, 3, [&](const std::vector<long double>& v) {
    TLonLat p;
    if (out.Geodetic(v, p))
      out.Print(v, inverse ? datum.ApplyDirectHelmert(p) : datum.ApplyBackHelmert(p), PrintGeodetic);
  }));
}

Registrar selftest({"selftest", "selftest", "run the projection self-test; prints \"ok\" or the failure message",
                    RunSelfTest});
const char* const kProjectHelp =
    "  --datum NAME|ROW         the datum whose projection is used\n"
    "  --zone N                 transverse Mercator: project into zone N; with --inverse, read eastings\n"
    "                           without a zone in their millions in zone N (default: the zone the row\n"
    "                           fixes, else each point's own zone forward; inverse, a point whose\n"
    "                           easting carries no zone is refused)\n"
    "  --inverse                northing easting [h] -> lat lon h; longitudes are written within\n"
    "                           (-180, 180]\n\n"
    "The transverse Mercator is Krueger's series to the eighth order: within 8 nanometres of the exact\n"
    "projection up to 35 degrees from the central meridian, both ways.\n\n"
    "A point outside the projection prints no line: it is reported on standard error with the reason\n"
    "and makes the exit status 1. That is a transverse Mercator point more than 90 degrees from the\n"
    "central meridian, or a grid point whose inverse would lie beyond the pole or more than 90 degrees\n"
    "from the central meridian, or a point either way beyond the reach of the series (more than 70\n"
    "degrees out, its answer not coming back within 1 mm), or whose easting names a negative zone or\n"
    "a zone the datum does not have; a web Mercator easting beyond half the equator; a Lambert grid\n"
    "point in the gap of the cone. Transverse Mercator points more than 70 degrees from their central\n"
    "meridian, where the series loses accuracy (0.1 mm at 71 degrees, up to 4 mm), are converted,\n"
    "counted and named once at the end of the run with the farthest distance, as convert does.\n";

Registrar project({"project", "project --datum NAME|ROW [--zone N] [--inverse]",
                   "lat lon [h] (degrees) -> northing easting h; --inverse the other way", RunProject},
                  kProjectHelp);
Registrar geocentric({"geocentric", "geocentric --datum NAME|ROW [--inverse]",
                      "lat lon h (degrees) -> X Y Z (metres); --inverse the other way", RunGeocentric});
Registrar helmert({"helmert", "helmert --datum NAME|ROW [--inverse]",
                   "lat lon h on the datum -> lat lon h on WGS 84; --inverse the other way", RunHelmert});

}  // namespace
}  // namespace pelorin::cli
