// The datum object: setting it to a catalogue row (every constant derived once), its zone
// numbering, and the process-wide reference datums.
//
// Rules that keep every object a usable datum:
// - An object whose default row does not exist (a catalogue of one row) takes the built-in
//   WGS 84 row, so it never stands without an ellipsoid.
// - The latitude of origin is measured on the central meridian of the zone the forward projection
//   uses (the fixed zone, else zone 1), so northings always count from that parallel.
// - The object keeps only the zone its row fixes; the zone of a side or a command is the caller's.
// - Zone counts and zone numbers are clamped to the integer range, so an absurd zone width in a
//   catalogue cannot overflow an integer conversion.
// - A longitude on a zone border belongs to the zone east of it, in degrees and in radians alike
//   (the radian form is taken back to degrees, where the borders are whole widths apart).
#include "geodesy/datum.h"

#include <cmath>
#include <memory>

#include "grids/shared_tables.h"

namespace pelorin {
namespace {

// "MSK-05": the text after the name's first four characters is a positive integer.
bool NameHasPositiveNumberAfterFour(const std::string& name, int32_t& number) {
  if (name.size() <= 4) return false;
  int64_t v = 0;
  if (!TryParseInteger(name.substr(4), v) || v <= 0 || v > 2000000000) return false;
  number = static_cast<int32_t>(v);
  return true;
}

std::unique_ptr<TEllipsoid>& UTMReferenceSlot() {
  static std::unique_ptr<TEllipsoid> slot;
  return slot;
}
std::unique_ptr<TEllipsoid>& GaussReferenceSlot() {
  static std::unique_ptr<TEllipsoid> slot;
  return slot;
}
std::unique_ptr<TEllipsoid>& GeneralDatumSlot() {
  static std::unique_ptr<TEllipsoid> slot;
  return slot;
}
std::unique_ptr<TAngleProcessor>& AngleProcessorSlot() {
  static std::unique_ptr<TAngleProcessor> slot;
  return slot;
}

}  // namespace

TEllipsoid::TEllipsoid() {
  fMode = pmGauss;
  if (DatumCount() >= kDefaultDatumRow) SetCurrent(kDefaultDatumRow);
  else SetFromRow(BuiltInUTMRow(), 0);
}

TEllipsoid::~TEllipsoid() = default;

void TEllipsoid::SetCurrent(int k) {
  if (k < 1 || k > DatumCount()) return;
  // The row is copied: SetFromRow may run code that reloads the catalogue in the future.
  const TEllipsoidParams row = Datum(k);
  SetFromRow(row, k);
}

void TEllipsoid::SetFromRow(const TEllipsoidParams& row, int position, int forceIsUTM) {
  // A refused row's values are no datum: the object takes the built-in WGS 84 row's constants and
  // keeps the reason.
  TEllipsoidParams standIn;
  if (!row.Refusal.empty()) {
    standIn = BuiltInUTMRow();
    standIn.Name = row.Name;
    standIn.Refusal = row.Refusal;
  }
  const TEllipsoidParams& r = row.Refusal.empty() ? row : standIn;
  refusal_ = r.Refusal;
  // The row's position, and its ellipsoid (WGS 84's axes stand in for an invalid one).
  fCurrent = position;
  disabled_ = false;
  transit_ = false;
  h2000_ = r.H2000;
  disabled_ = r.a <= 0 || r.inverse_f <= 0;
  if (Disabled()) {
    a_ = kWGS84SemiMajorAxis;
    inverseF_ = kWGS84InverseFlattening;
  } else {
    a_ = r.a;
    inverseF_ = r.inverse_f;
  }
  // WGS 84 is recognised by its axes.
  isUTM_ = forceIsUTM >= 0 ? forceIsUTM != 0 : IsWGS84Ellipsoid(a(), inverseF());
  // Ellipsoid constants and the row's projection parameters.
  projection_ = r.projection;
  epsg_ = r.EPSGCode;
  SetEllipsoidConstants();
  SetProjectionParameters(r);
  // The national system the name says (UCS-2000, MSK, SK-63, SK-42), for the datum pair's rules.
  SetDatumKind(r.Name);
  // Standard parallels, origin, scale and the stereographic aspect from the latitude of origin.
  sp1_ = r.SP1;
  org_.SP1R = DegToRad(SP1());
  sp2_ = r.SP2;
  org_.SP2R = DegToRad(SP2());
  org_.L0 = MeridianOrigin();
  org_.L0R = org_.MeridianOriginR;
  org_.B0 = PrimeParallel();
  org_.B0R = org_.PrimeParallelR;
  org_.k0 = r.Scale;
  if (org_.B0 == 90) sgp_.varSGPES = 1;
  else if (org_.B0 == -90) sgp_.varSGPES = 2;
  else if (org_.B0 == 0) sgp_.varSGPES = 3;
  else sgp_.varSGPES = 4;
  org_.DistToPP = 0;
  // Whether the easting carries the zone, a Helmert shift keeps the height, and the plane
  // correction works on coordinates less the false origin.
  addZone_ = r.AZ;
  keepZ_ = r.KZ;
  shiftsUse_ = r.ShiftsUse;
  // The plane correction from tie points.
  localMQ_ = false;
  SetUpPlaneCorrection(r);
  // Zone width, zone count and the row's fixed zone.
  SetZones(r);
  // The geoid and the NTv2 grid by name, and the descriptions.
  SetGeoidName(r.GeoidName);
  SetGridName(r.GridName);
  gridReverse_ = r.GridReverse;
  arcGIS_ = r.ArcGIS;
  mapInfo_ = r.MapInfo;
  geoidPresent_ = Geoid() != nullptr && !Geoid()->FileName().empty() && !Transit();
  // Series and constants of the projection, computed once per row.
  ComputeTransverseMercatorSeries();
  if (projection() == prLambertEllipsoid || projection() == prLambertSphere ||
      projection() == prStereographicEllipsoid || projection() == prObliqueStereographic ||
      projection() == prLambertAzimuthalEqualArea || projection() == prAlbersEqualArea)
    ComputeConicAndStereographicConstants();
  // The Helmert set to and from WGS 84.
  SetHelmert(r);
  // Last, since it projects with everything above: northings count from the latitude of origin.
  SetLatitudeOfOrigin(r);
  if (zoneNumbering_) *zoneNumbering_ = {primeMeridian_, zoneSizeD_};
}

void TEllipsoid::SetEllipsoidConstants() {
  f_ = 1.0L / inverseF();
  const Extended b = inverseF() == 1.0L ? a() : a() * (inverseF() - 1.0L) / inverseF();
  ell_.b = b;
  ell_.c = a() * a() / b;
  ell_.e2 = (a() * a() - b * b) / (a() * a());
  ell_.e = std::sqrt(ell_.e2);
  ell_.es2 = (a() * a() - b * b) / (b * b);
}

void TEllipsoid::SetProjectionParameters(const TEllipsoidParams& r) {
  scale_ = r.Scale;
  falseEasting_ = r.FE;
  falseNorthing_ = r.FN;
  unitsCoeff_ = r.uC;
  gridUnit_ = r.GridUnit > 0 ? r.GridUnit : 1.0L;
  primeMeridian_ = r.PM;
  org_.PrimeMeridianR = DegToRad(PrimeMeridian());
  meridianOrigin_ = r.CM;
  org_.MeridianOriginR = DegToRad(MeridianOrigin());
  primeParallel_ = r.PP;
  org_.PrimeParallelR = DegToRad(PrimeParallel());
}

void TEllipsoid::SetDatumKind(const std::string& name) {
  isUCS2000_ = isMSK_ = isCS63_ = iscs42_ = false;
  numMSK_ = 0;
  if (!IsUTM()) {
    if (name.find("2000") != std::string::npos) isUCS2000_ = true;
    else if (name.find("MSK") != std::string::npos && NameHasPositiveNumberAfterFour(name, numMSK_)) isMSK_ = true;
    else if (name.find("63") != std::string::npos) isCS63_ = true;
    else if (name.find("42") != std::string::npos) iscs42_ = true;
  }
  csType_ = 0;
  if (IsUTM()) csType_ = 1;
  if (isUCS2000()) csType_ = 2;
  if (isCS63()) csType_ = 3;
  if (iscs42()) csType_ = 4;
  if (isMSK()) csType_ = 5;
}

void TEllipsoid::SetZones(const TEllipsoidParams& r) {
  zoneSizeD_ = r.ZoneSizeD > 0 ? r.ZoneSizeD : 6.0L;
  org_.ZoneSizeR = DegToRad(ZoneSizeD());
  org_.zoneCount = ZoneCountOf(ZoneSizeD());
  fixedZone_ = r.CurZone > 0 && r.CurZone <= ZoneCount() ? r.CurZone : 0;
}

void TEllipsoid::SetHelmert(const TEllipsoidParams& r) {
  // A given set of zeros still changes the ellipsoid (through geocentric coordinates); only a row
  // without a set takes its coordinates as WGS 84 coordinates. Rows built in code may set HC alone.
  helmertGiven_ = r.HelmertGiven || !r.HC.IsZero();
  h2000_ = r.H2000;
  hc_ = r.HC;
  fBH = HelmertTransformFromCoeffs(HC());
  fDH = InverseHelmertTransform(HC());
}

void TEllipsoid::SetLatitudeOfOrigin(const TEllipsoidParams& r) {
  if (projection() != prTransverseMercator && projection() != prWebMercator) return;
  if (org_.PrimeParallelR == 0) return;
  // The point sits on the central meridian of the zone the forward takes (the fixed zone, else
  // zone 1); the northing is then the pure meridian arc of the latitude of origin, the same on
  // every zone's central meridian.
  const int zone = fixedZone_ > 0 ? fixedZone_ : 1;
  falseNorthing_ = 0;
  const TLonLat origin{org_.PrimeMeridianR + org_.ZoneSizeR * (zone - 0.5L), org_.PrimeParallelR, 0};
  org_.DistToPP = GeodesiaToGauss(origin, zone).North;
  falseNorthing_ = r.FN - org_.DistToPP;
}

void TEllipsoid::SetMode(TProectionMode mode) {
  if (mode == pmGauss || mode == pmUTM) fMode = mode;
}

int TEllipsoid::ZoneCount() const { return org_.zoneCount; }

Extended TEllipsoid::CentralMeridianOfZone(int zone) const { return (zone - 0.5L) * ZoneSizeD() + PrimeMeridian(); }

int TEllipsoid::ZoneForPoint(Extended longitudeRad, int NZone) const {
  if (fixedZone_ > 0) return fixedZone_;
  if (NZone > 0) return NZone;
  return ZoneFromRadiansPMPi(WrapLongitude(longitudeRad));
}

int TEllipsoid::ZoneFromDegreesPM180(Extended longitudeDeg) const {
  // The same rule as the angle processor's zone.
  return pelorin::ZoneFromDegreesPM180(longitudeDeg, TZoneNumbering{PrimeMeridian(), ZoneSizeD()});
}

int TEllipsoid::ZoneFromRadiansPMPi(Extended longitudeRad) const {
  // In degrees, where the borders lie on whole numbers of the zone width from the prime meridian:
  // in radians 12 deg east of Greenwich is not two whole UTM widths from 180 deg W, and the floor
  // of the quotient put it into the zone west of the border.
  constexpr Extended kDegreesPerRadian = 180.0L / kPi;
  return WrapZoneIndex(BorderFloor(longitudeRad * kDegreesPerRadian - PrimeMeridian(), ZoneSizeD()), org_.zoneCount);
}

int TEllipsoid::ZoneFromGaussPoint(const TNorthEast& p, int givenZone) const {
  const int z = AddZone() ? ZonePrefix(p.East) : 0;
  return z >= 1 ? z : fixedZone_ > 0 ? fixedZone_ : givenZone;
}

// The shared tables load each model once and show "Geoid … not loaded" / "Grid … not loaded"
// when a file cannot be loaded. The name is kept even then, so the datum still says which model
// it wants (a grid fetched later is attached when the row is set again).
void TEllipsoid::SetGeoidName(const std::string& name) {
  gName = name;
  geoid_ = ResolveSharedGeoid(name);
  geoidPresent_ = Geoid() != nullptr;
}

void TEllipsoid::SetGridName(const std::string& name) {
  ggName = name;
  grid_ = ResolveSharedGrid(name);
  gridPresent_ = Grid() != nullptr;
}

void TEllipsoid::PublishZoneNumberingTo(TZoneNumbering* target) {
  zoneNumbering_ = target;
  if (zoneNumbering_) *zoneNumbering_ = {primeMeridian_, zoneSizeD_};
}

bool IsWGS84Ellipsoid(Extended a, Extended inverseF) {
  return std::fabs(a - kWGS84SemiMajorAxis) <= 1e-10L && std::fabs(inverseF - kWGS84InverseFlattening) <= 1e-10L;
}

TEllipsoid* UTMReference() { return UTMReferenceSlot().get(); }
TEllipsoid* GaussReference() { return GaussReferenceSlot().get(); }
TEllipsoid* GeneralDatum() { return GeneralDatumSlot().get(); }
TAngleProcessor* GeneralAngleProcessor() { return AngleProcessorSlot().get(); }

void CreateReferenceDatums() {
  GaussReferenceSlot().reset();
  UTMReferenceSlot().reset();
  auto utm = std::make_unique<TEllipsoid>();
  utm->SetMode(pmGauss);
  utm->SetFromRow(BuiltInUTMRow(), 2, 1);
  UTMReferenceSlot() = std::move(utm);
  auto gauss = std::make_unique<TEllipsoid>();
  gauss->SetMode(pmGauss);
  gauss->SetFromRow(BuiltInKrassovskyRow(), 1, 0);
  GaussReferenceSlot() = std::move(gauss);
}

void CreateGeneralDatum() {
  GeneralDatumSlot().reset();
  auto general = std::make_unique<TEllipsoid>();
  general->SetCurrent(kDefaultDatumRow);
  general->PublishZoneNumberingTo(&GeneralZoneNumbering());
  GeneralDatumSlot() = std::move(general);
  AngleProcessorSlot() = std::make_unique<TAngleProcessor>();
}

void ReleaseDatumObjects() {
  AngleProcessorSlot().reset();
  GeneralDatumSlot().reset();
  GaussReferenceSlot().reset();
  UTMReferenceSlot().reset();
  GeneralZoneNumbering() = TZoneNumbering{};
}

}  // namespace pelorin
