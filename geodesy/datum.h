// The datum object: one usable datum set from a catalogue row, with every constant its
// projections, zone rules and Helmert shifts need; and the process-wide reference datums.
//
// Point conventions (all angles in radians unless a name says degrees):
//   geodetic   TLonLat (longitude L, latitude B, ellipsoidal height H in metres)
//   grid       TNorthEast (northing, easting, H); the easting carries the zone number in its
//              millions when AddZone is on (zone 5, 121 222 m east of the false origin -> 5 621 222)
//   geocentric T3D (X, Y, Z) metres
//
// SetCurrent computes everything that depends only on the ellipsoid and the projection (series
// coefficients, conic and stereographic constants, both Helmert transformations); the projection
// routines only read those constants.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "geodesy/catalogue.h"
#include "geodesy/geocentric.h"
#include "geodesy/krueger_series.h"
#include "geodesy/projection_domain.h"
#include "units/axes.h"
#include "units/records.h"
#include "plane/metrology.h"

namespace pelorin {

class TGeoid;    // shared geoid model (grids); not owned by a datum object
class TGeoGrid;  // shared NTv2 shift grid (grids); not owned by a datum object

enum TProectionMode : int32_t { pmGauss = 0, pmUTM = 1 };

// What SetCurrent derives from the ellipsoid's axes.
struct TEllipsoidConstants {
  Extended b = 0;   // semi-minor axis
  Extended c = 0;   // polar radius of curvature a^2 / b
  Extended e2 = 0;  // first eccentricity squared
  Extended e = 0;
  Extended es2 = 0;  // second eccentricity squared
};
// The transverse Mercator's series in the third flattening (transverse_mercator.cpp): each array
// holds c_j, j = 1..kKruegerOrder, of a sine series sum_j c_j sin(2 j x); each count says how many
// of them can change a result (the rest are below 2e-19 rad, or below it for |eta| <= kNearEta).
struct TTransverseMercatorConstants {
  Extended n = 0;                      // third flattening (a - b) / (a + b); 0 on the sphere
  Extended A = 0;                      // rectifying radius: a quarter meridian is A pi / 2
  Extended k0A = 0, inverseK0A = 0;    // grid metres per radian of xi and eta, and the reverse
  Extended chi[kKruegerOrder] = {};    // geodetic -> conformal latitude
  Extended phi[kKruegerOrder] = {};    // conformal -> geodetic latitude
  Extended alpha[kKruegerOrder] = {};  // Krüger's alpha: Gauss-Schreiber -> transverse Mercator
  Extended beta[kKruegerOrder] = {};   // Krüger's beta: transverse Mercator -> Gauss-Schreiber
  int chiTerms = 0, phiTerms = 0;
  int alphaTerms = 0, betaTerms = 0, alphaTermsNear = 0, betaTermsNear = 0;
};
// The cone of the Lambert conformal conic projections (projections.cpp; m and t stay 0 on the sphere).
struct TLambertConicConstants {
  Extended FLCCP = 0, ro0 = 0, nLCCP = 0, m1LCCP = 0, m2LCCP = 0, t0LCCP = 0, t1LCCP = 0, t2LCCP = 0;
};
// The stereographic projections: aspect, and the conformal latitude of the origin on the ellipsoid.
struct TStereographicConstants {
  uint8_t varSGPES = 3;  // aspect: 1 north polar, 2 south polar, 3 equatorial, 4 oblique
  Extended m0SGP = 0, Xi0R = 0, SinB0 = 0;
};
// EPSG's oblique stereographic (9809): Gauss's conformal sphere of radius R = sqrt(rho0 nu0), its
// longitude factor n and latitude constant c, and the conformal latitude chi0 of the origin.
struct TObliqueStereographicConstants {
  Extended R = 0, n = 1, c = 1, sinChi0 = 0, cosChi0 = 1;
};
// Lambert azimuthal equal area (9820): q at the pole, the authalic sphere's radius Rq, the scale
// factor D of the oblique aspect and the authalic latitude beta0 of the origin; aspect as varSGPES.
struct TAzimuthalEqualAreaConstants {
  Extended qP = 2, Rq = 0, D = 1, sinBeta0 = 0, cosBeta0 = 1;
  uint8_t aspect = 3;  // 1 north polar, 2 south polar, otherwise oblique or equatorial
};
// Albers equal-area conic (9822): cone constant n, C = m1^2 + n q1, rho0 of the origin, qP of the pole.
struct TAlbersConstants {
  Extended n = 0, C = 0, rho0 = 0, qP = 2;
};
// The row's angles in radians, the origin of its projections, and its zone width.
struct TOriginConstants {
  Extended PrimeMeridianR = 0, PrimeParallelR = 0, MeridianOriginR = 0;
  Extended SP1R = 0, SP2R = 0;
  Extended L0 = 0, L0R = 0, B0 = 0, B0R = 0;  // origin of the conic and stereographic projections
  Extended k0 = 0;                            // scale at the origin
  Extended DistToPP = 0;                      // northing of the latitude of origin, moved out of FalseNorthing
  Extended ZoneSizeR = 0;
  int zoneCount = 0;  // zones in a turn, the degree and radian rules alike
};

// Every local fit of a large polynomial tie-point set (local mode), built at once: the 20-pair
// windows a point can fall into are as many as the pairs less 19, so a run fits each of them once
// and every point only looks its window up by its northing. Read-only once built, so threads share it.
class TLocalTieModels {
 public:
  // pairs: the stored pairs of one direction (sorted by their first northing); affine: the row's
  // affine parameters, used alone when there are no pairs; reverse: the models of the reverse pairs.
  TLocalTieModels(const T2DArray& pairs, const TParamTrans2D& affine, bool reverse);
  ~TLocalTieModels();
  TLocalTieModels(const TLocalTieModels&) = delete;
  TLocalTieModels& operator=(const TLocalTieModels&) = delete;
  // The model CreateLocalMQ (or CreateRevLocalMQ) builds for a point at northing `north`.
  const TMetrology& ModelAt(Extended north) const;

 private:
  T2DArray pairs_;
  std::vector<std::unique_ptr<TMetrology>> windows_;  // by first pair of the window, from 1
};

// The default catalogue row of a new datum object.
inline constexpr int kDefaultDatumRow = 2;

class TEllipsoid {
 public:
  // Create: mode pmGauss, set to the default row (2). When the catalogue has no row 2 the object
  // takes the built-in UTM row (Current() is then 0), so it is never left without an ellipsoid.
  TEllipsoid();
  // Destroy: releases what the object owns (not the shared geoid and grid).
  virtual ~TEllipsoid();
  TEllipsoid(const TEllipsoid&) = delete;
  TEllipsoid& operator=(const TEllipsoid&) = delete;

  // --- selection ---------------------------------------------------------------------------
  int Current() const { return fCurrent; }
  // Sets the object to 1-based catalogue row k; an index outside 1..DatumCount() changes nothing.
  void SetCurrent(int k);
  // Sets the object to a row that is not (or not necessarily) in the catalogue, as if it stood at
  // catalogue position `position`; the catalogue is not touched. The reference datums and the
  // self-test use it. forceIsUTM, when not -1, replaces the WGS 84 recognition (0 false, 1 true).
  void SetFromRow(const TEllipsoidParams& row, int position, int forceIsUTM = -1);
  TProectionMode Mode() const { return fMode; }
  // Values other than pmGauss and pmUTM are ignored. No conversion depends on the mode.
  void SetMode(TProectionMode mode);
  // The zone the row fixes (CurZone), 0 when it fixes none. Any other zone is the caller's: the
  // side, the command or the reading that converts a point passes it to the calls below.
  bool FixZone() const { return fixedZone_ > 0; }
  int FixedZone() const { return fixedZone_; }

  // --- zones -------------------------------------------------------------------------------
  // Number of zones: round(360 / ZoneSizeD), half to even.
  int ZoneCount() const;
  // Central meridian of a zone, degrees: (zone - 0.5) * ZoneSizeD + PrimeMeridian.
  Extended CentralMeridianOfZone(int zone) const;
  // The zone the forward projection puts a point at `longitudeRad` into: the zone the row fixes,
  // else NZone when above 0, else the point's own.
  int ZoneForPoint(Extended longitudeRad, int NZone) const;
  // Zone of a longitude in degrees, wrapped into 1..ZoneCount(): floor((lon - PrimeMeridian) /
  // ZoneSizeD) + 1, so a longitude on a border belongs to the zone east of it (UTM: 12 E is zone 33).
  int ZoneFromDegreesPM180(Extended longitudeDeg) const;
  // The same in radians, taken back to degrees (a border given in degrees stays on its border).
  int ZoneFromRadiansPMPi(Extended longitudeRad) const;
  // Zone of a grid point: the millions of the easting on a row whose eastings
  // carry the zone (AddZone), else the zone the row fixes, else givenZone; 0 when it has none. The
  // millions of an easting on any other row are part of the easting.
  int ZoneFromGaussPoint(const TNorthEast& p, int givenZone) const;

  // --- projections (transverse_mercator.cpp, projections.cpp) ------------------------------
  // Geodetic (L, B, H) -> grid (northing, easting, H). NZone is the zone wanted (transverse
  // Mercator only); 0 or less means the point's own zone. A zone the row
  // fixes overrides NZone. The easting carries the zone in its millions only when AddZone is on.
  // The transverse Mercator is Krüger's series to the eighth order in the third flattening:
  // within 8 nm of the exact projection to 35 deg from the central meridian, 0.1 mm at
  // kSeriesReachDegrees (70 deg). A point more than 90 deg from the zone's central meridian, and
  // one beyond kSeriesReachDegrees whose answer does not go back onto it (near the projection's
  // singularity on the equator, about 82.6 deg out), gives NaN northing and easting, and `fault`
  // says why (pdInside otherwise).
  TNorthEast GeodesiaToGauss(const TLonLat& p, int NZone, TDomainFault& fault) const;
  TNorthEast GeodesiaToGauss(const TLonLat& p, int NZone) const;
  // Grid (northing, easting, H) -> geodetic (L, B, H). The transverse Mercator takes the zone of
  // the easting's millions when AddZone is on (they come off the easting), else NZone when it is 1
  // or more; a zone the row fixes overrides all. Without any of them the
  // zone is 0 (its central meridian half a zone west of the prime meridian). Its longitude is not
  // reduced (prime meridian 0 and a western zone give a longitude between pi and 2 pi).
  // A grid point whose geodetic point lies outside the projection's domain gives NaN latitude and
  // longitude, and `fault` says why (pdInside otherwise): transverse Mercator, a latitude beyond
  // +-90 deg, more than 90 deg from the central meridian, beyond kSeriesReachDegrees with an answer
  // that does not project back onto the grid point, an easting that names a negative zone or a
  // zone the datum does not have; web Mercator, more than 180 deg from the central meridian
  // (an easting beyond half the equator); Lambert cones, a point in the cone's gap (more than
  // 180 deg from the central meridian). Every point of a stereographic plane has its point.
  TLonLat GaussToGeodesia(const TNorthEast& p, int NZone, TDomainFault& fault) const;
  TLonLat GaussToGeodesia(const TNorthEast& p, int NZone) const;

  // --- geocentric and Helmert (geocentric.cpp) ---------------------------------------------
  // Geodetic (L, B, H) on this ellipsoid -> geocentric (X, Y, Z), metres.
  T3D GeodesiaToCenter(const TLonLat& p) const;
  // Geocentric -> geodetic on this ellipsoid; NZ = zone of the longitude.
  // A point on the polar axis gives B = +-90 deg, H = |Z| - b, L = 0.
  TLonLat CenterToGeodesia(const T3D& p, int& NZ) const;
  // Grid point -> geocentric: GaussToGeodesia (in zone NZone, as there) then GeodesiaToCenter;
  // the height passes through.
  T3D GaussToCenter(const TNorthEast& p, int NZone) const;
  // Geodetic on WGS 84 (the UTM reference's ellipsoid) -> geodetic on this datum.
  TLonLat ApplyDirectHelmert(const TLonLat& p) const;
  // Geodetic on this datum -> geodetic on WGS 84 (the UTM reference's ellipsoid).
  TLonLat ApplyBackHelmert(const TLonLat& p) const;
  // The same with transformations other than the row's (a datum pair's, see TPreparedConversion).
  TLonLat ApplyDirectHelmert(const TLonLat& p, const THelmertTransform& fromWGS84) const;
  TLonLat ApplyBackHelmert(const TLonLat& p, const THelmertTransform& toWGS84) const;
  // Replaces both transformations from a set in file units (arc-seconds, ppm); HC,
  // HelmertPresent and HelmertEnabled keep their values. False when the arithmetic failed
  // (a non-finite result); the transformations are then left as they were.
  bool ChangeHelmertCoeffs(const THelmertCoeffs& fileUnits);
  // Datum geocentric -> WGS 84 geocentric.
  const THelmertTransform& ToWGS84Helmert() const { return fBH; }
  // WGS 84 geocentric -> datum geocentric (the exact inverse of ToWGS84Helmert).
  const THelmertTransform& FromWGS84Helmert() const { return fDH; }

  // --- heights and grids --------------------------------------------------------------------
  const std::string& GeoidName() const { return gName; }
  const std::string& GridName() const { return ggName; }
  // Attach the shared geoid model (Geoids.ini section `name`) or NTv2 grid (file `name` in the
  // program folder), loading it on first use. GeoidPresent / GridPresent say whether one is
  // attached; the name is kept either way. A model that cannot be loaded is reported through the
  // message sink ("Geoid <name> not loaded", "Grid <path> not loaded") once per run.
  void SetGeoidName(const std::string& name);
  void SetGridName(const std::string& name);

  // The general datum object publishes its zone numbering here on every selection, so that
  // TAngleProcessor::Zone follows it. nullptr: publish nothing.
  void PublishZoneNumberingTo(TZoneNumbering* target);

  // --- plane correction from tie points (datum_plane.cpp) -----------------------------------
  // The forward tie-point model (grid X northing, Y easting; source as Before, destination as
  // After); nullptr when the row has no plane correction, and in local mode until CreateLocalMQ.
  // A global model also serves the reverse direction through After -> Before.
  TMetrology* TieTrans() const { return fTie.get(); }
  // The reverse model of local mode (destination as Before, source as After); nullptr otherwise
  // until CreateRevLocalMQ.
  TMetrology* RevTieTrans() const { return frevTie.get(); }
  // Local mode only (LocalMQ): rebuilds TieTrans as a polynomial fit of the 20 stored pairs around
  // the grid point's northing (all pairs when fewer are stored). Does nothing otherwise.
  void CreateLocalMQ(const TNorthEast& P);
  // The same for RevTieTrans from the reverse pairs, P a point of the destination grid.
  void CreateRevLocalMQ(const TNorthEast& P);
  // Local mode only: every local fit of one direction at once (nullptr outside local mode).
  std::unique_ptr<TLocalTieModels> LocalTieModels(bool reverse) const;

  // ============================================================================================
  // The row's values, read-only: SetCurrent / SetFromRow write them (and what is derived from them,
  // private below; the Helmert transformations also ChangeHelmertCoeffs), callers read them here.

  // selection
  // Why the catalogue refused the row the object was set to (empty for a usable row). The object
  // then holds the built-in WGS 84 row's constants, so nothing it computes is NaN; a conversion
  // with it gives no result, and the front ends refuse to run with it.
  const std::string& Refusal() const { return refusal_; }
  bool Refused() const { return !refusal_.empty(); }
  bool Disabled() const { return disabled_; }  // no usable ellipsoid, but a plane correction: never projected
  bool Transit() const { return transit_; }    // no usable ellipsoid and no plane correction: taken as WGS 84
  int32_t projection() const { return projection_; }
  const std::string& EPSG() const { return epsg_; }

  // ellipsoid: the row's axes, and what follows from them
  Extended a() const { return a_; }
  Extended f() const { return f_; }
  Extended inverseF() const { return inverseF_; }
  Extended b() const { return ell_.b; }    // semi-minor axis
  Extended c() const { return ell_.c; }    // polar radius of curvature a^2 / b
  Extended e2() const { return ell_.e2; }  // first eccentricity squared
  Extended e() const { return ell_.e; }
  Extended es2() const { return ell_.es2; }  // second eccentricity squared

  // projection: the row's parameters (FalseNorthing less DistToPP when the row has a latitude of
  // origin on a Mercator projection)
  Extended Scale() const { return scale_; }
  Extended FalseEasting() const { return falseEasting_; }
  Extended FalseNorthing() const { return falseNorthing_; }
  Extended unitsCoeff() const { return unitsCoeff_; }
  // Metres per grid unit: the projections take and give grid numbers (and the false origin and
  // the tie points are) in this unit; the conversion chain converts them to the unit a side names.
  Extended GridUnit() const { return gridUnit_; }
  Extended PrimeMeridian() const { return primeMeridian_; }
  Extended PrimeParallel() const { return primeParallel_; }
  Extended MeridianOrigin() const { return meridianOrigin_; }
  Extended SP1() const { return sp1_; }
  Extended SP2() const { return sp2_; }
  // Derived from them: the origin of the conic and stereographic projections (radians), the
  // northing of the latitude of origin, the cone constant and the cone's radius at the origin,
  // and the stereographic aspect (1 north polar, 2 south polar, 3 equatorial, 4 oblique).
  Extended L0R() const { return org_.L0R; }
  Extended DistToPP() const { return org_.DistToPP; }
  Extended nLCCP() const { return lcc_.nLCCP; }
  Extended ro0() const { return lcc_.ro0; }
  uint8_t varSGPES() const { return sgp_.varSGPES; }

  // zones
  Extended ZoneSizeD() const { return zoneSizeD_; }
  bool AddZone() const { return addZone_; }
  bool IsUTM() const { return isUTM_; }  // the ellipsoid is WGS 84 (IsWGS84Ellipsoid)

  // kind, from the row name
  bool isUCS2000() const { return isUCS2000_; }
  bool isMSK() const { return isMSK_; }
  bool isCS63() const { return isCS63_; }
  bool iscs42() const { return iscs42_; }
  int32_t numMSK() const { return numMSK_; }
  int32_t csType() const { return csType_; }  // 0, 1 WGS 84, 2 UCS-2000, 3 SK-63, 4 SK-42, 5 MSK

  // Helmert. HelmertEnabled: the shift through WGS 84 is made, also for a given set of seven
  // zeros (a zero shift between the geocentres, with the change of ellipsoid). Without a given set
  // the datum's geodetic coordinates are taken as WGS 84 coordinates unchanged.
  const THelmertCoeffs& HC() const { return hc_; }
  bool HelmertPresent() const { return helmertGiven_; }
  bool HelmertEnabled() const { return helmertGiven_; }
  bool H2000() const { return h2000_; }
  bool KeepZ() const { return keepZ_; }
  // The row gave a Helmert set (numbers, even all zeros, or H2000).
  bool HelmertGiven() const { return helmertGiven_; }

  // heights and grids (shared models from the grids layer's tables, borrowed, never freed here)
  const TGeoid* Geoid() const { return geoid_; }
  bool GeoidPresent() const { return geoidPresent_; }
  const TGeoGrid* Grid() const { return grid_; }
  bool GridPresent() const { return gridPresent_; }
  bool GridReverse() const { return gridReverse_; }

  // plane correction (the models themselves: TieTrans, RevTieTrans)
  bool LocalMQ() const { return localMQ_; }
  int32_t ResInd() const { return resInd_; }
  Extended MaxRes() const { return maxRes_; }
  Extended ShiftZ() const { return shiftZ_; }
  // The height the plane correction adds at a plane point before the correction (northing,
  // easting; the easting's zone millions are left out): ShiftZ, and the row's inclined height plane.
  Extended HeightShiftAt(Extended north, Extended east) const;
  bool ShiftsUse() const { return shiftsUse_; }

  // descriptions
  const std::string& ArcGIS() const { return arcGIS_; }
  const std::string& MapInfo() const { return mapInfo_; }

 private:
  // Lets tests plant a wrong constant (the self-test's fault checks); defined in the tests only.
  friend struct TEllipsoidTestAccess;

  void SetEllipsoidConstants();
  void SetProjectionParameters(const TEllipsoidParams& r);
  void SetDatumKind(const std::string& name);
  void SetZones(const TEllipsoidParams& r);
  void SetHelmert(const TEllipsoidParams& r);
  // Step of SetCurrent that builds the plane correction (datum_plane.cpp).
  void SetUpPlaneCorrection(const TEllipsoidParams& r);
  // Latitude of origin of projections 0 and 1: moves FalseNorthing so northings count from it.
  void SetLatitudeOfOrigin(const TEllipsoidParams& r);

  // transverse_mercator.cpp
  void ComputeTransverseMercatorSeries();
  TNorthEast TransverseMercatorForward(const TLonLat& p, int NZone, TDomainFault& fault) const;
  TLonLat TransverseMercatorInverse(const TNorthEast& p, int NZone, TDomainFault& fault) const;
  // The forward series at latitude B and longitude difference l (radians): xi (North) and eta
  // (East), the grid point without false origin over k0 A.
  TNorthEast TransverseMercatorSeries(Extended B, Extended l) const;
  // Its inverse: latitude (Lat) and longitude difference (Lon) of xi and eta.
  TLonLat TransverseMercatorSeriesInverse(Extended xi, Extended eta) const;

  // projections.cpp
  void ComputeConicAndStereographicConstants();
  TNorthEast WebMercatorForward(const TLonLat& p) const;
  TLonLat WebMercatorInverse(const TNorthEast& p, TDomainFault& fault) const;
  TNorthEast LambertEllipsoidForward(const TLonLat& p) const;
  TLonLat LambertEllipsoidInverse(const TNorthEast& p, TDomainFault& fault) const;
  TNorthEast LambertSphereForward(const TLonLat& p) const;
  TLonLat LambertSphereInverse(const TNorthEast& p, TDomainFault& fault) const;
  TNorthEast StereographicEllipsoidForward(const TLonLat& p) const;
  TLonLat StereographicEllipsoidInverse(const TNorthEast& p) const;
  TNorthEast StereographicSphereForward(const TLonLat& p) const;
  TLonLat StereographicSphereInverse(const TNorthEast& p) const;
  TNorthEast ObliqueStereographicForward(const TLonLat& p, TDomainFault& fault) const;
  TLonLat ObliqueStereographicInverse(const TNorthEast& p) const;
  TNorthEast AzimuthalEqualAreaForward(const TLonLat& p, TDomainFault& fault) const;
  TLonLat AzimuthalEqualAreaInverse(const TNorthEast& p, TDomainFault& fault) const;
  TNorthEast AlbersForward(const TLonLat& p) const;
  TLonLat AlbersInverse(const TNorthEast& p, TDomainFault& fault) const;
  TNorthEast TransverseMercatorSouthForward(const TLonLat& p, TDomainFault& fault) const;
  TLonLat TransverseMercatorSouthInverse(const TNorthEast& p, TDomainFault& fault) const;

  int fCurrent = 0;
  std::string refusal_, epsg_;
  bool disabled_ = false, transit_ = false;
  int32_t projection_ = prTransverseMercator;
  Extended a_ = 0, f_ = 0, inverseF_ = 0;
  Extended scale_ = 0, falseEasting_ = 0, falseNorthing_ = 0, unitsCoeff_ = 1, gridUnit_ = 1;
  Extended primeMeridian_ = 0, primeParallel_ = 0, meridianOrigin_ = 0, sp1_ = 0, sp2_ = 0;
  Extended zoneSizeD_ = 6;
  bool addZone_ = false, isUTM_ = false;
  bool isUCS2000_ = false, isMSK_ = false, isCS63_ = false, iscs42_ = false;
  int32_t numMSK_ = 0, csType_ = 0;
  THelmertCoeffs hc_;
  bool h2000_ = false, keepZ_ = false;
  TGeoid* geoid_ = nullptr;
  TGeoGrid* grid_ = nullptr;
  bool geoidPresent_ = false, gridPresent_ = false, gridReverse_ = false;
  bool localMQ_ = false, shiftsUse_ = false;
  int32_t resInd_ = 0;
  Extended maxRes_ = 0, shiftZ_ = 0;
  Extended slopeN_ = 0, slopeE_ = 0, slopeOriginN_ = 0, slopeOriginE_ = 0;
  std::string arcGIS_, mapInfo_;
  bool helmertGiven_ = false;
  TProectionMode fMode = pmGauss;
  int fixedZone_ = 0;
  // Derived constants, one record per kind of projection, and the Helmert transformations.
  TEllipsoidConstants ell_;
  TOriginConstants org_;
  TTransverseMercatorConstants tm_;
  TLambertConicConstants lcc_;
  TStereographicConstants sgp_;
  TObliqueStereographicConstants osg_;
  TAzimuthalEqualAreaConstants laea_;
  TAlbersConstants aea_;
  THelmertTransform fBH;  // to WGS 84
  THelmertTransform fDH;  // from WGS 84
  std::string gName, ggName;
  TZoneNumbering* zoneNumbering_ = nullptr;
  // Tie-point models, and what local mode needs of the row (kept so a catalogue reload cannot
  // pull the pairs away from under the object).
  std::unique_ptr<TMetrology> fTie, frevTie;
  T2DArray localTiePairs_, localRevTiePairs_;
  TParamTrans2D localTieToAfter_;
};

// WGS 84's axes (the UTM reference's ellipsoid), and whether a row's axes are they.
inline constexpr Extended kWGS84SemiMajorAxis = 6378137.0L;
inline constexpr Extended kWGS84InverseFlattening = 298.257223563L;
bool IsWGS84Ellipsoid(Extended a, Extended inverseF);

// --- process-wide datum objects ------------------------------------------------------------
// Created at start-up (translation/startup.cpp) in this order: the UTM reference (built-in WGS 84
// row as catalogue position 2, IsUTM true), then the Gauss-Krüger reference (built-in Krassovsky
// row as position 1, IsUTM false). nullptr before creation and after release.
TEllipsoid* UTMReference();
TEllipsoid* GaussReference();
void CreateReferenceDatums();
// The general datum object (catalogue row 2) and the angle processor; the general datum object
// publishes its zone numbering into GeneralZoneNumbering().
TEllipsoid* GeneralDatum();
TAngleProcessor* GeneralAngleProcessor();
void CreateGeneralDatum();
// Releases the general datum object, the angle processor and the references; the zone
// numbering returns to 6 deg zones from Greenwich.
void ReleaseDatumObjects();

}  // namespace pelorin
