// The table of catalogue keys. Adding a key: a name in TCatalogueKey, a row here in the same place,
// and, when its value needs more than a kind of TKeyValue, a step in the loader's ReadSpecialKey.
#include "geodesy/catalogue_keys.h"

#include <cmath>
#include <map>

#include "support/strings.h"

namespace pelorin {
namespace {

using K = TCatalogueKey;
using V = TKeyValue;
using R = TEllipsoidParams;
using Aff = TSectionAffine;

// clang-format off
constexpr TCatalogueKeyEntry kKeys[] = {
    {.key = K::A,                 .name = "a",                  .value = V::Real,       .real = &R::a},
    {.key = K::F,                 .name = "f",                  .value = V::Real,       .real = &R::inverse_f},
    {.key = K::Scale,             .name = "Scale",              .value = V::Real,       .real = &R::Scale},
    {.key = K::FalseEast,         .name = "FalseEast",          .value = V::Real,       .real = &R::FE},
    {.key = K::FalseNorth,        .name = "FalseNorth",         .value = V::Real,       .real = &R::FN},
    {.key = K::UCoeff,            .name = "UCoeff",             .value = V::Real,       .real = &R::uC},
    {.key = K::GridUnit,          .name = "GridUnit",           .value = V::Special,    .namedTwice = false},
    {.key = K::PrimeParallel,     .name = "PrimeParallel",      .value = V::Real,       .real = &R::PP},
    {.key = K::LatitudeOrigin,    .name = "LatitudeOrigin",     .value = V::Angle,      .real = &R::PP},
    {.key = K::StandardParallel1, .name = "StandardParallel_1", .value = V::Angle,      .real = &R::SP1},
    {.key = K::StandardParallel2, .name = "StandardParallel_2", .value = V::Angle,      .real = &R::SP2},
    {.key = K::AddZone,           .name = "AddZone",            .value = V::Flag,       .flag = &R::AZ},
    {.key = K::ShiftsUse,         .name = "ShiftsUse",          .value = V::Flag,       .flag = &R::ShiftsUse},
    {.key = K::KeepZ,             .name = "KeepZ",              .value = V::Flag,       .flag = &R::KZ},
    {.key = K::Geoid,             .name = "Geoid",              .value = V::Text,       .text = &R::GeoidName},
    {.key = K::GridName,          .name = "GridName",           .value = V::Text,       .text = &R::GridName},
    {.key = K::GridReverse,       .name = "GridReverse",        .value = V::YesOrOne,   .flag = &R::GridReverse},
    {.key = K::Polynom,           .name = "Polynom",            .value = V::One,        .flag = &R::Polynomial},
    {.key = K::ArcGIS,            .name = "ArcGIS",             .value = V::Field,      .text = &R::ArcGIS},
    {.key = K::MapInfo,           .name = "MapInfo",            .value = V::Field,      .text = &R::MapInfo},
    {.key = K::EPSG,              .name = "EPSG",               .value = V::RestOfLine, .text = &R::EPSGCode},
    {.key = K::HelmertEPSG,       .name = "HelmertEPSG",        .value = V::Text,       .text = &R::HelmertEPSG},
    {.key = K::HelmertName,       .name = "HelmertName",        .value = V::Text,       .text = &R::HelmertName},
    {.key = K::HelmertAccuracy,   .name = "HelmertAccuracy",    .value = V::Real,       .real = &R::HelmertAccuracy},
    {.key = K::AreaOfUse,         .name = "AreaOfUse",          .value = V::Special},
    {.key = K::AreaName,          .name = "AreaName",           .value = V::Text,       .text = &R::AreaName},
    {.key = K::GridAccuracy,      .name = "GridAccuracy",       .value = V::Real,       .real = &R::GridAccuracy},
    {.key = K::Projection,        .name = "Projection",         .value = V::Special},
    {.key = K::CurrentZone,       .name = "CurrentZone",        .value = V::Integer,    .integer = &R::CurZone},
    {.key = K::PrimeMeridian,     .name = "PrimeMeridian",      .value = V::Special},
    {.key = K::CentralMeridian,   .name = "CentralMeridian",    .value = V::Special},
    {.key = K::ZoneSize,          .name = "ZoneSize",           .value = V::Special},
    {.key = K::Helmert,           .name = "Helmert",            .value = V::Special},
    {.key = K::AffRotation,       .name = "AffRotation",        .value = V::Special},
    {.key = K::AffRotationX,      .name = "AffRotationX",       .value = V::Real,       .affine = &Aff::rotationX},
    {.key = K::AffRotationY,      .name = "AffRotationY",       .value = V::Real,       .affine = &Aff::rotationY},
    {.key = K::AffScale,          .name = "AffScale",           .value = V::Special},
    {.key = K::AffScaleX,         .name = "AffScaleX",          .value = V::Real,       .affine = &Aff::scaleX},
    {.key = K::AffScaleY,         .name = "AffScaleY",          .value = V::Real,       .affine = &Aff::scaleY},
    {.key = K::AffTransN,         .name = "AffTransN",          .value = V::Real,       .affine = &Aff::shiftN},
    {.key = K::AffTransE,         .name = "AffTransE",          .value = V::Real,       .affine = &Aff::shiftE},
    {.key = K::AffTransH,         .name = "AffTransH",          .value = V::Real,       .affine = &Aff::shiftH},
    {.key = K::AffSlopeN,         .name = "AffSlopeN",          .value = V::Real,       .affine = &Aff::slopeN},
    {.key = K::AffSlopeE,         .name = "AffSlopeE",          .value = V::Real,       .affine = &Aff::slopeE},
    {.key = K::AffSlopeOriginN,   .name = "AffSlopeOriginN",    .value = V::Real,       .affine = &Aff::slopeOriginN},
    {.key = K::AffSlopeOriginE,   .name = "AffSlopeOriginE",    .value = V::Real,       .affine = &Aff::slopeOriginE},
    {.key = K::TiePoints,         .name = "TiePoints",          .value = V::Special,    .namedTwice = false},
    {.key = K::TiePoint,          .name = "TiePoint",           .value = V::Special,    .namedTwice = false, .prefix = true},
    {.key = K::Encrypted,         .name = "Encrypted",          .value = V::Coded,      .namedTwice = false},
};
// clang-format on

// The keys read by a step of their own (V::Special), in ReadSpecialKey (geodesy/catalogue.cpp):
// - GridUnit: metres per grid unit as a number, or m, ft, usft (any case). A section without it
//   counts in the unit a "; grid unit: …" comment names (sections catalogue add wrote before the
//   key; kGridUnitCommentLead), else a Lambert cone (projection 2) in its UCoeff and any other row
//   in metres. It is not among the keys named when given twice.
// - Projection: a code 0 to 9, 5560 (read as 0), or the word EPSG3857 (the web Mercator); any
//   other code cannot be read rather than convert as a transverse Mercator.
// - PrimeMeridian: a number, the western edge of zone 1. The row named USK2000-3G has it at 1.5
//   whatever the section says. After it, CentralMeridian no longer sets the zones.
// - CentralMeridian: an angle. With a projection 2 to 9 given before it, the meridian of origin;
//   otherwise, unless PrimeMeridian came first, the middle of the row's one zone (the section's
//   end moves it to the zone's western edge by half the zone width and fixes zone 1 without the
//   zone in the easting). Keys are read in file order: the projection it sees is the one the
//   section gave before it.
// - ZoneSize: a number of degrees; an empty value leaves the width as it is, 0 means 6.
// - Helmert: the word H2000 (the built-in UCS-2000 set), or up to seven numbers apart by blanks
//   or tabs in metres, arc-seconds and ppm; missing ones are 0, those after the seventh are read
//   but not used, an empty value gives no set.
// - AreaOfUse: four numbers apart by blanks or tabs, the west, south, east and north edges in
//   degrees (a west edge east of the east edge crosses 180 degrees); longitudes within +-180,
//   latitudes within +-90 and the south edge not north of the north edge. HelmertEPSG (digits),
//   HelmertName and AreaName are texts, HelmertAccuracy and GridAccuracy numbers of metres, 0 or more (-1 says
//   none is stated, as a row without the key). They change
//   no number of a conversion (what they are for: TEllipsoidParams::HelmertEPSG).
// - AffRotation, AffScale: one value for both axes (AffRotationX and AffRotationY, AffScaleX and
//   AffScaleY).
// - TiePoints: the lines after it, up to a header or a key line, are tie-point rows (4 or 6
//   numbers). A TiePoints line may stand without "=".
// - TiePoint… (TiePoint1, TiePoint2, …): the value is one tie-point row, wherever the line stands.
// A line of numbers without a key, outside a tie-point block, refuses the row. Range rules (a
// semi-major axis below 0, a latitude beyond 90 degrees, a grid unit of 0 …) judge the whole row
// once its section is read: ValueFault (geodesy/catalogue.cpp) and ProjectionFault
// (geodesy/projections.cpp).

constexpr bool TableInKeyOrder() {
  for (size_t k = 0; k < std::size(kKeys); ++k)
    if (static_cast<size_t>(kKeys[k].key) != k) return false;
  return true;
}
static_assert(TableInKeyOrder(), "kKeys lists every TCatalogueKey once, in the order of the enum");
static_assert(std::size(kKeys) == static_cast<size_t>(TCatalogueKey::Encrypted) + 1);

}  // namespace

bool TSectionAffine::IsIdentity() const {
  return std::fabs(rotationX) <= 1e-10L && std::fabs(rotationY) <= 1e-10L && std::fabs(scaleX - 1) <= 1e-10L &&
         std::fabs(scaleY - 1) <= 1e-10L && std::fabs(shiftN) <= 0.001L && std::fabs(shiftE) <= 0.001L &&
         std::fabs(shiftH) <= 0.001L && std::fabs(slopeN) <= 1e-6L && std::fabs(slopeE) <= 1e-6L;
}

const TCatalogueKeyEntry& CatalogueKeyEntry(TCatalogueKey key) { return kKeys[static_cast<size_t>(key)]; }

const char* CatalogueKeyName(TCatalogueKey key) { return CatalogueKeyEntry(key).name; }

std::string CatalogueKeyLine(TCatalogueKey key, std::string_view value) {
  std::string line = CatalogueKeyName(key);
  line += '=';
  line += value;
  return line;
}

const TCatalogueKeyEntry* FindCatalogueKey(std::string_view written) {
  static const std::map<std::string, const TCatalogueKeyEntry*, std::less<>> byName = [] {
    std::map<std::string, const TCatalogueKeyEntry*, std::less<>> m;
    for (const TCatalogueKeyEntry& e : kKeys) m.emplace(UpperAscii(e.name), &e);
    return m;
  }();
  const std::string upper = UpperAscii(std::string(written));
  if (const auto it = byName.find(upper); it != byName.end()) return it->second;
  for (const TCatalogueKeyEntry& e : kKeys) {
    if (!e.prefix) continue;
    const std::string lead = UpperAscii(e.name);
    if (upper.compare(0, lead.size(), lead) == 0) return &e;
  }
  return nullptr;
}

}  // namespace pelorin
