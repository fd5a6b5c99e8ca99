// The datum catalogue: process-wide rows read from Datums.ini (or two built-in rows), and the
// Ukrainian regional local systems generated on demand.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "units/records.h"

namespace pelorin {

// A shift from a datum to WGS 84 (coordinate-frame convention). Rotations in radians, scale as a
// plain fraction; files give arc-seconds and ppm.
struct THelmertCoeffs {
  Extended DX = 0, DY = 0, DZ = 0;
  Extended RX = 0, RY = 0, RZ = 0;
  Extended Scale = 0;
  bool IsZero() const { return DX == 0 && DY == 0 && DZ == 0 && RX == 0 && RY == 0 && RZ == 0 && Scale == 0; }
};

// An area of use: a box of longitudes and latitudes in degrees on the row's own datum. A west
// edge east of the east edge crosses 180 degrees.
struct TAreaOfUse {
  bool given = false;
  Extended west = -180, south = -90, east = 180, north = 90;
  // Whether the point (degrees) lies inside the box, edges included.
  bool Holds(Extended longitude, Extended latitude) const;
};

// Projection codes of a row.
enum : int32_t {
  prTransverseMercator = 0,
  prWebMercator = 1,
  prLambertEllipsoid = 2,
  prLambertSphere = 3,
  prStereographicEllipsoid = 4,
  prStereographicSphere = 5,
  // EPSG's oblique and equatorial stereographic (method 9809): the ellipsoid onto Gauss's conformal
  // sphere, then the stereographic of that sphere. Keys as codes 4 and 5.
  prObliqueStereographic = 6,
  // Lambert azimuthal equal area on the ellipsoid (EPSG method 9820), through the authalic latitude;
  // keys CentralMeridian, LatitudeOrigin, FalseEast, FalseNorth (no scale).
  prLambertAzimuthalEqualArea = 7,
  // Albers equal-area conic on the ellipsoid (EPSG method 9822); keys as the Lambert cone's
  // (CentralMeridian, LatitudeOrigin, StandardParallel_1 and _2, FalseEast, FalseNorth), no UCoeff.
  prAlbersEqualArea = 8,
  // Transverse Mercator south-orientated (EPSG method 9808): the transverse Mercator of code 0 on one
  // fixed meridian, counted westward and southward (westing W = FE - x, southing S = FN - y in the
  // row's East and North); keys CentralMeridian, Scale, FalseEast, FalseNorth, no zones.
  prTransverseMercatorSouth = 9,
};

// Whether CentralMeridian gives the code's meridian of origin (the conic and stereographic codes);
// otherwise it names the middle of a zone.
inline bool ProjectionHasMeridianOfOrigin(int32_t code) {
  return code >= prLambertEllipsoid && code <= prTransverseMercatorSouth;
}

// One catalogue row; the defaults are those of a new section.
struct TEllipsoidParams {
  std::string Name;
  std::string SecondaryName;
  int32_t SecondaryNum = 0;
  std::string EPSGCode;
  Extended a = 0;
  Extended inverse_f = 0;
  int32_t projection = prTransverseMercator;
  Extended Scale = 1.0L;
  Extended FE = 500000.0L;
  Extended FN = 0;
  Extended PM = 0;  // degrees: western edge of zone 1
  Extended CM = 0;  // degrees: meridian of origin of projections 2..5
  Extended PP = 0;  // degrees: latitude of origin
  Extended SP1 = 0, SP2 = 0;
  bool AZ = true;
  bool KZ = false;
  THelmertCoeffs HC;
  // The row gives a Helmert set (numbers, even seven zeros, or H2000). A row without one has its
  // coordinates taken as WGS 84 coordinates; a set of zeros is a zero shift between the geocentres.
  bool HelmertGiven = false;
  std::string GeoidName;
  std::string GridName;
  bool GridReverse = false;
  bool TieTrans = false;
  uint8_t TransType = 2;
  bool Polynomial = false;
  int32_t TieCount = 0;
  int32_t revTieCount = 0;
  T2DArray TiePoints;     // two T2D per point: source, destination (X northing, Y easting)
  T2DArray RevTiePoints;  // two T2D per point: destination, source
  Extended ShiftZ = 0;
  // The inclined height plane of the Aff… keys (AffSlopeN, AffSlopeE: metres per metre; their
  // origin in plane metres): added to ShiftZ at the plane point before the correction.
  Extended SlopeN = 0, SlopeE = 0, SlopeOriginN = 0, SlopeOriginE = 0;
  TParamTrans2D TieToAfter;
  int32_t ResInd = 0;
  Extended MaxRes = 0;
  Extended ZoneSizeD = 6.0L;
  int32_t CurZone = 0;
  int32_t AffSZone = 0, AffDZone = 0;
  std::string ArcGIS;
  std::string MapInfo;
  bool H2000 = false;
  bool ShiftsUse = false;
  // Units coefficient of the ellipsoidal Lambert cone: its offsets are divided by it.
  Extended uC = 1.0L;
  // Metres per grid unit: the unit of the row's grid numbers (false origin, eastings, northings and
  // tie points), whatever the projection. Key GridUnit (a number, or m, ft, usft); without it a
  // Lambert cone (projection 2) counts in its units coefficient and every other row in metres.
  Extended GridUnit = 1.0L;
  // Where the row's Helmert set and its bounds come from, as the EPSG registry states them (keys
  // HelmertEPSG, HelmertName, HelmertAccuracy, AreaOfUse, AreaName, GridAccuracy; catalogue add writes them, a
  // shipped row carries them by hand). They change no number of a conversion: a run names the set
  // and its accuracy in its path, and counts the points that lie outside the area of use.
  std::string HelmertEPSG;        // EPSG code of the Helmert set, digits; empty when not stated
  std::string HelmertName;        // its name in the registry
  Extended HelmertAccuracy = -1;  // its stated accuracy in metres; below 0: not stated
  TAreaOfUse Area;
  std::string AreaName;        // the registry's name of the area of use
  Extended GridAccuracy = -1;  // the stated accuracy of the shift grid's transformation, metres; below 0: none
  // Why the catalogue refused the row (a value it cannot read, an impossible ellipsoid or
  // projection value); empty for a usable row. A refused row keeps its number and name, and no
  // datum object is ever set to its values.
  std::string Refusal;
};

// The built-in UCS-2000 coefficients (to WGS 84), already in radians and a plain fraction.
THelmertCoeffs UCS2000HelmertCoeffs();
// The same in file units (metres, arc-seconds, ppm), as TEllipsoid::ChangeHelmertCoeffs takes them.
THelmertCoeffs UCS2000HelmertCoeffsFileUnits();
// File units (metres, arc-seconds, ppm) to memory units.
THelmertCoeffs HelmertFromFileUnits(const Extended values[7]);

// The two rows that stand in when the catalogue has none: Gauss-Krüger on Krassovsky, UTM on WGS 84.
TEllipsoidParams BuiltInKrassovskyRow();
TEllipsoidParams BuiltInUTMRow();

// Where Datums.ini is: the user data folder's copy, else the program folder's path. An explicit
// path replaces the look-up (command line --catalogue, tests).
void SetCatalogueFileOverride(const std::string& path);
std::string CatalogueFilePath();
// Where a change to the catalogue file `path` is written: `path` itself, except for the program
// folder's catalogue when user data live elsewhere (an installed program, whose shipped catalogue
// users cannot write): then Datums.ini in the user data folder, which the look-up finds first from
// then on. The changed file is written there whole, so only a change that is made copies the
// shipped catalogue. Empty when the user data folder cannot be made (the message sink says so).
std::string CatalogueWriteTarget(const std::string& path);

// Reads the catalogue file and replaces the whole catalogue; true when the file was read and every
// row is usable. A missing or unreadable file, or one without sections, gives the two built-in rows
// (false). A row with a value that cannot be read, or with an impossible value, is refused: it
// keeps its number and name, the message sink names the row, the file line and the key, and the
// loading goes on with the next section. A key a usable row's section gives more than once is named
// through the message sink as well (row, key, file lines); the value read last counts.
bool LoadDatumCatalogue();
// Same, from a given list of lines (the file's lines).
bool LoadDatumCatalogueFromLines(const std::vector<std::string>& lines);

// Where the rows of the last load came from.
enum class TCatalogueSource {
  File,        // the file's sections (some rows may be refused)
  Missing,     // no such file: the built-in rows
  Unreadable,  // the file could not be read: the built-in rows
  NoSection,   // the file holds no section: the built-in rows
};
TCatalogueSource CatalogueSource();

// Refused rows of the current catalogue.
int RefusedDatumCount();
// "Datum 3 [Name] is refused: <why>" (translated) for a refused row; empty for a usable row or
// a row number outside the catalogue.
std::string RefusedDatumMessage(int row);

// A usable row without an ellipsoid (a or f left out) but with a plane correction: it carries grid
// coordinates onto the grid of the datum on the other side and takes part in no other conversion.
bool IsPlaneOnlyRow(const TEllipsoidParams& row);
// "Datum 2 [Name] is a plane correction without an ellipsoid: …" (translated) for a plane-only row;
// empty for any other row or a row number outside the catalogue.
std::string PlaneOnlyRowMessage(int row);

int DatumCount();
// 1-based row; the caller keeps 1 <= row <= DatumCount().
const TEllipsoidParams& Datum(int row);
const std::vector<TEllipsoidParams>& DatumRows();
// Exact, case-sensitive comparison of Name; the first such row, 0 when absent.
int FindDatum(const std::string& name);
// Every row of exactly that name (case-sensitive), in row order: a catalogue may give a name twice.
std::vector<int> FindDatumRows(const std::string& name);
// A name or a 1-based row number given as text (the first row of a name given twice); 0 when neither.
int FindDatumByNameOrRow(const std::string& text);

// Appends the regional section of the name's code to the lines; false when the code is unknown.
bool AppendRegionalSection(const std::string& name, std::vector<std::string>& lines);
// FindDatum, else for "MSK-…" append the section to Datums.ini (atomically) unless the file holds
// it already, reload and find. The row found may be refused (RefusedDatumMessage says why).
int FindOrCreateRegionalDatum(const std::string& name);
// What finding or creating a regional system did, and the row it gave (0 when none).
enum class TRegionalOutcome {
  Found,        // the catalogue had the row already; nothing written
  FileHeldIt,   // the catalogue file held the section already (the catalogue was older): read again
  Created,      // the section was appended to the file and read as the row
  UnknownName,  // no regional system of that name
  ReadFailed,   // the catalogue file could not be read, so it was not written
  WriteFailed,  // the catalogue file could not be written (LastWriteFailure says why)
  NotLoaded,    // the file holds the section, but the catalogue read again has no row of that name
};
struct TRegionalResult {
  TRegionalOutcome outcome = TRegionalOutcome::UnknownName;
  int row = 0;
  std::string file;  // the catalogue file read or written
};
TRegionalResult FindOrCreateRegionalDatumWithOutcome(const std::string& name);

// The file's bytes with the lines added at the end, in the file's own line end and encoding (the
// lines are ASCII or, for a file without a UTF-16 byte-order mark, UTF-8).
std::string WithLinesAppended(const std::string& bytes, const std::vector<std::string>& added);
// Whether the catalogue file's lines hold a section header of that name (trimmed, exact).
bool CatalogueFileHoldsSection(const std::vector<std::string>& lines, const std::string& name);

// The menu order of the 27 regional names.
const std::vector<std::string>& RegionalDatumNames();

}  // namespace pelorin
