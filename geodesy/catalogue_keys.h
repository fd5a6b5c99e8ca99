// The keys of a catalogue section, in one table: each key's name as it is written, the kind of its
// value, the field of the row it fills and whether it is named when a section gives it twice. The
// catalogue loader reads key lines through the table; every writer of section lines (regional
// systems, sections from the EPSG registry, the estimation report's key lines) takes the key's
// name from it, so a key is spelt in one place.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "geodesy/catalogue.h"

namespace pelorin {

// One catalogue key; the order is that of the table (geodesy/catalogue_keys.cpp).
enum class TCatalogueKey : uint8_t {
  A,
  F,
  Scale,
  FalseEast,
  FalseNorth,
  UCoeff,
  GridUnit,
  PrimeParallel,
  LatitudeOrigin,
  StandardParallel1,
  StandardParallel2,
  AddZone,
  ShiftsUse,
  KeepZ,
  Geoid,
  GridName,
  GridReverse,
  Polynom,
  ArcGIS,
  MapInfo,
  EPSG,
  // Where the row's Helmert set and bounds come from (see TEllipsoidParams::HelmertEPSG).
  HelmertEPSG,
  HelmertName,
  HelmertAccuracy,
  AreaOfUse,
  AreaName,
  GridAccuracy,
  Projection,
  CurrentZone,
  PrimeMeridian,
  CentralMeridian,
  ZoneSize,
  Helmert,
  AffRotation,
  AffRotationX,
  AffRotationY,
  AffScale,
  AffScaleX,
  AffScaleY,
  AffTransN,
  AffTransE,
  AffTransH,
  AffSlopeN,
  AffSlopeE,
  AffSlopeOriginN,
  AffSlopeOriginE,
  TiePoints,
  TiePoint,
  Encrypted,
};

// What a key's value is and how the loader reads it. Numbers are read strictly: one number with a
// point or one decimal comma between two digits, nothing else on the line.
enum class TKeyValue : uint8_t {
  Real,        // one number: the whole rest of the line after the first "="
  Angle,       // a number, or degrees, minutes and seconds ("30°30'", "27 50", "30 15 20,5")
  Integer,     // a 32-bit integer (a larger one cannot be read)
  Flag,        // an integer; 1 or more is on
  YesOrOne,    // on for YES (any case) or 1, off for any other text
  One,         // on for 1, off for any other text
  Text,        // the text between the first "=" and the next, trimmed
  Field,       // the text between the first "=" and the next, blanks after the "=" kept
  RestOfLine,  // everything after the first "=", blanks after it kept (the line itself is trimmed)
  Special,     // a step of its own in the loader (the list below the table in catalogue_keys.cpp)
  Coded,       // a coded section line, decoded before keys are read
};

// The explicit affine correction a section gives in its Aff… keys; the section's end makes it the
// row's plane correction unless it is the identity. The height correction is shiftH, plus an
// inclined plane when slopes are given: slopeN * (N - slopeOriginN) + slopeE * (E - slopeOriginE)
// at the point's plane coordinates before the correction (the easting without its zone millions).
struct TSectionAffine {
  Extended rotationX = 0, rotationY = 0;  // degrees
  Extended scaleX = 1, scaleY = 1;
  Extended shiftN = 0, shiftE = 0, shiftH = 0;  // metres
  Extended slopeN = 0, slopeE = 0;              // ppm: millimetres of height per kilometre
  Extended slopeOriginN = 0, slopeOriginE = 0;  // metres

  bool IsIdentity() const;
};

struct TCatalogueKeyEntry {
  TCatalogueKey key;
  const char* name;  // as writers spell it; the loader takes any case
  TKeyValue value;
  // The field the value fills: `real` for Real and Angle (or `affine` for the Aff… numbers),
  // `flag` for Flag, YesOrOne and One, `integer` for Integer, `text` for Text, Field, RestOfLine.
  Extended TEllipsoidParams::*real = nullptr;
  Extended TSectionAffine::*affine = nullptr;
  bool TEllipsoidParams::*flag = nullptr;
  int32_t TEllipsoidParams::*integer = nullptr;
  std::string TEllipsoidParams::*text = nullptr;
  // Given more than once in the section of a usable row, the key is named (the value read last
  // counts).
  bool namedTwice = true;
  // The name begins a family of keys (TiePoint1, TiePoint2, …): any key that begins with it and is
  // no key of its own.
  bool prefix = false;
};

const TCatalogueKeyEntry& CatalogueKeyEntry(TCatalogueKey key);
// The key's name as written.
const char* CatalogueKeyName(TCatalogueKey key);
// The key line "Name=value".
std::string CatalogueKeyLine(TCatalogueKey key, std::string_view value);
// The entry of a key as a section spells it (any case, blanks around it already trimmed): the key
// of that name, else a family whose name it begins with; nullptr for a key the program does not
// know (the loader passes it over, so an older program ignores a newer key).
const TCatalogueKeyEntry* FindCatalogueKey(std::string_view written);

// Words that key values hold.
inline constexpr const char* kHelmertUCS2000Word = "H2000";            // Helmert: the built-in UCS-2000 set
inline constexpr const char* kProjectionWebMercatorWord = "EPSG3857";  // Projection: the web Mercator
// A comment that names a section's grid unit, written by catalogue add and read from sections
// without a GridUnit key: "; grid unit: US survey foot (0.3048006096012192 m)…".
inline constexpr const char* kGridUnitCommentLead = "; grid unit: ";

}  // namespace pelorin
