#include "app/cli/side_options.h"

#include <cstdio>
#include <map>

#include "geodesy/datum.h"
#include "support/text_file.h"

namespace pelorin::cli {
namespace {

// Looks the word up exactly as typed, so "DMS" is refused where "dms" is known. The message lists
// the choices in the map's sorted order, not in the order written at the call: for the angle units
// it reads "deg|dms|gon|rad".
uint8_t Code(const std::string& option, const std::string& value, const std::map<std::string, uint8_t>& codes) {
  auto it = codes.find(value);
  if (it == codes.end()) {
    std::string names;
    for (const auto& [k, v] : codes) names += (names.empty() ? "" : "|") + k;
    throw UsageError{option + " takes " + names};
  }
  return it->second;
}

// CHARS as typed, "\t" standing for a tab and "\\" for a backslash. Digits and the other characters
// of numbers would cut a name or a number in two, and a byte of a UTF-8 sequence is no character.
TCharSet SeparatorSet(const std::string& option, const std::string& text) {
  TCharSet set;
  bool any = false;
  for (size_t i = 0; i < text.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    if (c == '\\' && i + 1 < text.size() && (text[i + 1] == 't' || text[i + 1] == '\\'))
      c = text[++i] == 't' ? '\t' : '\\';
    const bool numberChar = (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.' || c == 'E' || c == 'e';
    const bool control = c < 0x20 && c != '\t';
    if (c >= 0x80 || control || numberChar)
      throw UsageError{option + " takes ASCII characters that are not part of numbers (\\t for a tab)"};
    set.Add(c);
    any = true;
  }
  if (!any) throw UsageError{option + " needs at least one character"};
  return set;
}

// What the options of one side said explicitly, for the checks made once both sides are set.
struct TGivenSideOptions {
  bool orthometric = false;  // --…-height orth
  bool zUnits = false;       // --…-zunits
};

// zoneFromPoint: nullptr when the command has no per-point zone; readsPoints: false when the side
// never reads a point text (its separators would change nothing).
TGivenSideOptions ApplySide(Args& args, const std::string& prefix, TGeoPointParams& side, bool* zoneFromPoint,
                            bool readsPoints = true) {
  TGivenSideOptions given;
  std::string v;
  if (args.Option(prefix, v)) side.SetDatumNumber(ResolveDatum(prefix, v));
  if (args.Option(prefix + "-type", v))
    side.SetCoordType(Code(prefix + "-type", v, {{"geo", ctGeographic}, {"grid", ctGrid}, {"ecef", ctGeocentric}}));
  if (args.Option(prefix + "-order", v))
    side.SetCoordOrder(Code(prefix + "-order", v, {{"ne", coNorthEast}, {"en", coEastNorth}}));
  if (args.Option(prefix + "-angle", v))
    side.SetAngleFormat(
        Code(prefix + "-angle", v, {{"dms", afDMS}, {"deg", afDegrees}, {"rad", afRadians}, {"gon", afGon}}));
  const std::map<std::string, uint8_t> units{{"m", luMetre}, {"ft", luFoot}, {"usft", luSurveyFoot}};
  if (args.Option(prefix + "-units", v)) side.SetXYUnits(Code(prefix + "-units", v, units));
  if (args.Option(prefix + "-zunits", v)) {
    side.SetZUnits(Code(prefix + "-zunits", v, units));
    given.zUnits = true;
  }
  if (args.Option(prefix + "-height", v)) {
    side.SetHMode(Code(prefix + "-height", v, {{"ell", htEllipsoidal}, {"orth", htOrthometric}}));
    given.orthometric = side.zType == htOrthometric;
  }
  if (args.Option(prefix + "-sep", v)) {
    if (!readsPoints) throw UsageError{prefix + "-sep: result lines are written with tabs"};
    side.SetSeparators(SeparatorSet(prefix + "-sep", v));
  }
  if (args.Option(prefix + "-zone", v)) {
    if (v == "*") {
      if (!zoneFromPoint) throw UsageError{prefix + "-zone * belongs to convert"};
      *zoneFromPoint = true;
      return given;
    }
    // The translator would quietly put a zone outside the datum's numbering back to the datum's
    // own zone; here it is the user's mistake.
    const TEllipsoid* datum = side.Datum.get();
    if (!datum) throw UsageError{prefix + "-zone needs a datum (" + prefix + " DATUM)"};
    side.SetZone(RequireZoneOfDatum(prefix + "-zone", v, *datum));
  }
  return given;
}

// Geocentric X, Y and Z are lengths of one kind, in the unit of --…-units; they have no height type.
void RequireGeocentricSideOptions(const std::string& prefix, const TGeoPointParams& side,
                                  const TGivenSideOptions& given) {
  if (side.cType != ctGeocentric) return;
  if (given.orthometric)
    throw UsageError{prefix + "-height orth: geocentric X, Y and Z have no height type (" + prefix + "-type ecef)"};
  if (given.zUnits && side.ZUnits != side.XYUnits)
    throw UsageError{prefix + "-zunits: geocentric X, Y and Z are all in the unit of " + prefix + "-units"};
}

// Orthometric heights on a row without a geoid model would be the ellipsoidal heights under another
// name: the command stops, whether the option or the settings file asked for them.
void RequireHonouredHeightType(const std::string& prefix, const TGeoPointParams& side, const TGivenSideOptions& given) {
  const std::string refusal = HeightTypeRefusal(side);
  if (refusal.empty()) return;
  if (given.orthometric) throw UsageError{prefix + "-height orth: " + refusal};
  throw UsageError{"orthometric heights (the settings file's HeightType=2): " + refusal + "; give " + prefix +
                   "-height ell"};
}

std::string LoadSettings(Args& args, TPointTranslator& t) {
  std::string path;
  args.Option("--settings", path);
  if (!path.empty() && !FileExists(path)) throw UsageError{"settings file " + path + " not found"};
  // A missing file gives every default.
  for (const TSettingReplacement& r : t.LoadFromINIFile(path))
    std::fprintf(stderr, "settings file %s: [%s] %s=%s replaced by %lld\n", path.c_str(), r.section.c_str(),
                 r.key.c_str(), r.stored.c_str(), static_cast<long long>(r.used));
  return path;
}

// A side left on a refused row (by the settings file or the default row) stops the command.
void RequireUsableSides(const TPointTranslator& t, TSide from, TSide to) {
  // The rows are read after the options were applied, so a refused row in the settings file does
  // no harm when --from or --to names another. The source is checked first and is the one reported
  // when both are refused.
  for (TSide which : {from, to}) {
    const int row = t.Side(which).DatumNum;
    RequireUsableDatum(which == from ? "source datum" : "destination datum", row);
  }
}

}  // namespace

std::string ApplyConversionSides(Args& args, TPointTranslator& t) {
  const std::string settings = LoadSettings(args, t);
  const TGivenSideOptions from = ApplySide(args, "--from", t.Side(sideSource), &t.sZoneFromPoint);
  const TGivenSideOptions to = ApplySide(args, "--to", t.Side(sideDest), &t.dZoneFromPoint, false);
  RequireUsableSides(t, sideSource, sideDest);
  // A plane correction without an ellipsoid converts grid coordinates into grid coordinates only.
  const std::string planeOnly = t.PlaneOnlyUseFault(sideSource, sideDest);
  if (!planeOnly.empty()) throw UsageError{planeOnly};
  RequireGeocentricSideOptions("--from", t.Side(sideSource), from);
  RequireGeocentricSideOptions("--to", t.Side(sideDest), to);
  RequireHonouredHeightType("--from", t.Side(sideSource), from);
  RequireHonouredHeightType("--to", t.Side(sideDest), to);
  return settings;
}

// An estimation applies no geoid: its heights are ellipsoidal, whatever a settings file holds.
void ApplyEstimationSides(Args& args, TPointTranslator& t) {
  LoadSettings(args, t);
  const TGivenSideOptions from = ApplySide(args, "--from", t.Side(sideHelmSource), nullptr);
  const TGivenSideOptions to = ApplySide(args, "--to", t.Side(sideHelmDest), nullptr);
  RequireUsableSides(t, sideHelmSource, sideHelmDest);
  RequireGeocentricSideOptions("--from", t.Side(sideHelmSource), from);
  RequireGeocentricSideOptions("--to", t.Side(sideHelmDest), to);
  for (const auto& [prefix, given] : {std::pair{"--from", from}, std::pair{"--to", to}})
    if (given.orthometric)
      throw UsageError{std::string(prefix) +
                       "-height orth: an estimation takes ellipsoidal heights (no geoid enters it)"};
  t.Side(sideHelmSource).SetHMode(htEllipsoidal);
  t.Side(sideHelmDest).SetHMode(htEllipsoidal);
}

std::string SideOptionsHelp(const TSideDefaultsHelp& d) {
  return std::string("\nSide options: each --from-... has a --to-... twin. Without them the values of --settings FILE\n"
                     "apply, or the defaults named here; an option given overrides the file.\n"
                     "  --settings FILE          settings file to start from (default: none, the defaults below)\n"
                     "  --from DATUM, --to DATUM catalogue name (letter case free when it fits one row), row number,\n"
                     "                           or EPSG:CODE (default: ") +
         d.datum +
         ")\n"
         "  --from-type geo|grid|ecef  geographic, grid (projected) or geocentric (default geo)\n"
         "  --from-angle dms|deg|rad|gon  angle unit of geographic coordinates: degrees minutes seconds,\n"
         "                           decimal degrees, radians, gons (default dms)\n"
         "  --from-order ne|en       north-east or east-north order of grid coordinates (default ne)\n"
         "  --from-units m|ft|usft   unit of the numbers of grid coordinates and of geocentric X, Y and Z:\n"
         "                           metre, international foot, US survey foot (default m). A row whose\n"
         "                           grid is in feet (GridUnit, or a Lambert row's UCoeff) is converted\n"
         "                           from its unit into this one once: m gives metres, usft on a US-feet\n"
         "                           row its own numbers\n"
         "  --from-zunits m|ft|usft  unit of the heights of geographic and grid coordinates (default m);\n"
         "                           geocentric Z is in the unit of --from-units\n" +
         d.height + "\n" + d.fromZone + "\n" + d.toZone + "\n" +
         "  --from-sep CHARS         characters that end a point name (default: tab, blank, ; and =);\n"
         "                           \\t is a tab, \\\\ a backslash; digits and + - . E e are refused\n"
         "  --to-sep CHARS           " +
         d.toSep + "\n";
}

}  // namespace pelorin::cli
