// The EPSG registry that PROJ ships (proj.db of the proj-data package), read through PROJ's C API:
// a catalogue section from an EPSG code, a search of the registry's reference systems, and (without
// PROJ) the PROJ pipeline that reproduces a catalogue row.
//
// A section holds only what the catalogue's own formulas compute exactly: the ellipsoid, one of the
// projections the catalogue implements in the form EPSG defines it, the linear unit, and a Helmert
// set to WGS 84 in the catalogue's coordinate-frame convention. Everything else is refused with the
// reason, and nothing is written.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "geodesy/catalogue.h"

namespace pelorin::registry {

// True when the program was built with the registry and PROJ opens its database; otherwise false
// with the reason (translated) in `why`.
bool RegistryAvailable(std::string* why = nullptr);

// One reference system of the registry.
struct TRegistryEntry {
  std::string code;     // EPSG code, digits only
  std::string name;     // the registry's name
  std::string area;     // name of the area of use
  std::string method;   // projection method, or "geographic" for a geographic CRS
  std::string refusal;  // why the catalogue cannot express it (empty: the method and its form fit)
};

// Projected and geographic 2D reference systems of the EPSG registry (not deprecated) whose code
// is the text (digits, or "EPSG:" and digits), or whose name holds every blank-separated word of
// the text, letter case aside. The system of that code comes first, then the systems whose whole
// name is the text (letter case and runs of blanks aside), then the others in the registry's order;
// at most `limit` (0: all).
// `refusal` is judged from the method alone (SectionFromRegistry checks the rest). False with
// `error` when the registry cannot be read.
bool SearchRegistry(const std::string& text, size_t limit, std::vector<TRegistryEntry>& found, std::string& error);

// What the catalogue makes of an EPSG projection method. One table decides, by the method's code
// (a section) and by its exact name (the search list gives names only), so both agree.
enum class TMethodVerdict {
  Computed,     // one of the catalogue's projections in the form EPSG defines it
  NotComputed,  // any other method
};
TMethodVerdict MethodVerdictByCode(const std::string& code);
TMethodVerdict MethodVerdictByName(const std::string& name);
// The refusal of a method (translated), empty for a computed one; `code` is named when known.
std::string MethodRefusal(TMethodVerdict verdict, const std::string& name, const std::string& code);
std::string MethodRefusalByCode(const std::string& code, const std::string& name);
std::string MethodRefusalByName(const std::string& name);

// A projection method the registry's projected systems use: its EPSG code and its name, read from
// the first system of the registry's list that uses it.
struct TRegistryMethod {
  std::string code;
  std::string name;    // as the registry's list of systems names it
  std::string system;  // EPSG code of the system it was read from
};
// Every projection method of the registry's projected systems (not deprecated), in the order the
// list first names them. False with `error` when the registry cannot be read.
bool RegistryMethods(std::vector<TRegistryMethod>& methods, std::string& error);

// The Helmert set to WGS 84 a section takes, as the registry states it.
struct TRegistryHelmert {
  // Both empty when the datum is WGS 84 and the section has no set.
  std::string code;      // EPSG code of the transformation
  std::string name;      // the registry's name of the transformation
  double accuracy = -1;  // metres; below 0 when the registry states none
};

// One operation the registry offers from one reference system to another, as PROJ lists them for
// `projinfo -s EPSG:A -t EPSG:B --spatial-test intersects`: the same operations in the same order.
struct TRegistryCandidate {
  std::vector<std::string> codes;  // EPSG codes (digits) of its transformations; empty for none
  std::string name;                // PROJ's name ("Inverse of … + Pulkovo 1942 to WGS 84 (20) + …")
  double accuracy = -1;            // metres; below 0: not stated
  std::string area;                // name of its area of use
  bool boxKnown = false;
  double west = -180, south = -90, east = 180, north = 90;  // its area of use, degrees
  // The Helmert set `catalogue add EPSG:A --via EPSG:CODE` takes for it (digits), when the catalogue
  // can express the operation with one set of A's datum to WGS 84; empty otherwise.
  std::string via;
  // The same for the destination's row, when the operation goes on from WGS 84 to B's datum.
  std::string viaTo;
  std::string refusal;  // why the catalogue cannot express it (translated); empty when it can
};
// The candidates from `from` to `to` ("EPSG:CODE" or digits; `to` empty: WGS 84, EPSG:4326).
// False with `error` when a code is none of the registry's or the registry cannot be read.
bool RegistryCandidates(const std::string& from, const std::string& to, std::vector<TRegistryCandidate>& found,
                        std::string& error);

// A catalogue section made from a registry entry.
struct TRegistrySection {
  std::string code;                // EPSG code of the CRS, digits
  std::string name;                // section name (given, else the registry's name)
  std::string method;              // the registry's projection method, or "geographic"
  std::string area;                // the registry's name of the system's area of use
  TRegistryHelmert helmert;        // the set the section's Helmert key holds
  std::vector<std::string> lines;  // the lines under the header: comments, then keys
  std::string refusal;             // why no section can be made; lines are then empty
};

// The section for `code` ("EPSG:CODE" or the digits, leading zeros dropped). `name` empty takes the
// registry's name; `via` ("EPSG:CODE" or empty) names the transformation to WGS 84 to use, else the
// datum's Helmert set whose area of use covers the largest part of the area of use of the datum's
// geographic CRS (whole percent), then the one with the best stated accuracy: every row of one
// datum gets the same set. The comment says how much of that area (and of a projected system's own)
// the set covers.
TRegistrySection SectionFromRegistry(const std::string& code, const std::string& name = "",
                                     const std::string& via = "");

enum class TRegistryAddResult {
  Added,         // the section was appended and the catalogue reloaded; `row` is its row
  Refused,       // no section (section.refusal says why): nothing written
  NameTaken,     // the catalogue or its file already has a datum of that name: nothing written
  WriteFailed,   // the catalogue file could not be read or replaced; it is unchanged
  NotEncodable,  // the name cannot be written in the catalogue file's encoding: nothing written
};
// Makes the section and appends it to the catalogue file in use (CatalogueFilePath), then reloads
// the catalogue. The one path for the CLI and the window.
TRegistryAddResult AddRegistrySection(const std::string& code, const std::string& name, const std::string& via,
                                      TRegistrySection& section, int& row);
// The message for a result other than Added (translated), naming the section and the file.
std::string RegistryAddMessage(TRegistryAddResult result, const TRegistrySection& section);

// The PROJ pipeline that takes the row's grid coordinates (easting first, in the row's grid units)
// to WGS 84 longitude and latitude in degrees as the row does: the row's projection (in `zone` for
// a zoned transverse Mercator row; its own zone when it fixes one), its ellipsoid and its Helmert
// set (coordinate frame), e.g. "+proj=pipeline +step +inv +proj=tmerc ... +step +proj=cart ...
// +step +proj=helmert ... +convention=coordinate_frame +step +inv +proj=cart +ellps=WGS84 ...".
// Empty, with the reason in `why`, for a row that also needs a shift grid or a plane correction,
// or that has no usable values. `zoneUsed` (when given) receives the zone of a transverse Mercator
// pipeline (`zone`, or the row's own), 0 for a projection without zones.
// A row with a Helmert set, a set of zeros included, passes through geocentric coordinates from its
// ellipsoid to WGS 84's; only a row without one takes its coordinates as WGS 84's.
std::string ProjPipelineOfRow(const TEllipsoidParams& row, int zone, std::string& why, int* zoneUsed = nullptr);

}  // namespace pelorin::registry
