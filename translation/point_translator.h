// The point translator: the coordinate-system settings of both sides of a conversion and of an
// estimation, the reading and writing of point texts, and the conversion chain.
//
// The conversion itself is a TPreparedConversion (translation/prepared_conversion.h), prepared from
// the sides once per run and shared by the threads of a file run.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "geodesy/catalogue.h"
#include "units/records.h"
#include "grids/model_cursors.h"
#include "translation/estimation_fit.h"
#include "translation/run_notes.h"

namespace pelorin {

class TEllipsoid;
class TPreparedConversion;
struct TConvertedPoint;
struct TConversionRun;
struct TTableOptions;
struct TTableRunInfo;

// A settings-file value the translator did not take as it stood: the text the file holds and the
// value used instead (the key's default, or what the setter left, as for a zone the datum refuses).
struct TSettingReplacement {
  std::string section, key, stored;
  int64_t used = 0;
};

using TDigitFormat = std::array<uint8_t, 4>;

// Codes of a side given at once: coordinate type, order, angle format, plane and height units, height
// type. A field left 0 leaves that setting as it is.
struct TSideCodes {
  uint8_t type = 0, order = 0, angle = 0, xyUnits = 0, zUnits = 0, height = 0;
};

// One side of a conversion or an estimation: its coordinate-system settings and its datum object.
// The setters keep the settings consistent (a zone the datum has, a code of the key's range); the
// chain reads the fields. A side holds no point: a conversion returns its record
// (TConvertedPoint), a reading its TPointReading.
struct TGeoPointParams {
  TGeoPointParams();
  ~TGeoPointParams();
  TGeoPointParams(TGeoPointParams&&) noexcept;
  TGeoPointParams& operator=(TGeoPointParams&&) noexcept;

  // Catalogue row (1-based; 0 or less: no datum). Sets the datum object to the row; a zone the row
  // fixes becomes the side's zone, and the zone the previous row fixed is dropped with that row.
  void SetDatumNumber(int32_t v);
  // A zone the datum does not have leaves the side's current zone.
  void SetZone(int32_t v);
  // The zone the side's points are projected in and read in when their easting names none: the
  // zone the datum's row fixes, else the one last set (SetZone, SetCurrentZone; none after a row
  // that fixed one, unless one was set before it); 0 for none (each point in its own) and without a datum.
  int CurrentZone() const;
  // Sets the current zone alone (Zone stays); ignored while the row fixes one.
  void SetCurrentZone(int zone);
  // No current zone (a zone the row fixes stays), and Zone follows.
  void ClearZone();
  // Central meridian of the side's current zone in degrees; 0 without a datum or a zone.
  Extended CentralMeridian() const;
  // Codes outside a key's range change nothing.
  void SetAngleFormat(uint8_t v);
  void SetCoordType(uint8_t v);
  void SetCoordOrder(uint8_t v);
  void SetXYUnits(uint8_t v) { XYUnits = v; }
  void SetZUnits(uint8_t v) { ZUnits = v; }
  void SetHMode(uint8_t v) { zType = v; }
  void SetSeparators(const TCharSet& s) { Separators = s; }
  // Each code through its setter above; zeros are passed over.
  void SetCodes(const TSideCodes& codes);
  TSideCodes Codes() const { return {cType, cOrder, fAngle, XYUnits, ZUnits, zType}; }
  // The side's heights are orthometric: its height type says so and it is not geocentric (X, Y and
  // Z have no height type; the chain never reads one there).
  bool OrthometricHeights() const { return zType == htOrthometric && cType != ctGeocentric; }

  int32_t DatumNum = 0;
  std::unique_ptr<TEllipsoid> Datum;
  int32_t Zone = 0;
  uint8_t cType = 0;
  uint8_t cOrder = 0;
  uint8_t zType = 0;
  uint8_t fAngle = 0;
  uint8_t XYUnits = 0;
  uint8_t ZUnits = 0;
  TCharSet Separators;
  // Order of the four output components; stored by the setters, read by nothing.
  TDigitFormat Format{};

 private:
  int unfixedZone_ = 0;  // the current zone on rows that fix none
};

// The four sides of a translator.
enum TSide { sideSource, sideDest, sideHelmSource, sideHelmDest };

// Why a conversion side's heights cannot be what it says (translated), or empty: orthometric heights
// on a row without a geoid model ("ROW has no geoid model"), where the chain would pass the
// ellipsoidal height on as an orthometric one. A row that names a geoid that did not load is not
// refused here: its points are refused and counted by the run.
std::string HeightTypeRefusal(const TGeoPointParams& side);

// Why a point has no result (TConvertedPoint::error) or a text no point (TPointReading::error).
// errPointText: the text holds no point the side can read; the destination text is the source text.
// errNoResult: the conversion gave no finite number (a point the projection cannot take), or the
// backward shift through a grid did not converge; the destination text is then the source text.
// errNoModel: the point needs a geoid or shift grid of its datums that did not load; the
// destination text is the source text.
// errOutsideProjection: a grid point whose geodetic point lies outside its projection's domain, or
// a geodetic point the destination's projection cannot take (TDomainFault, counted by side and
// reason in the run's notes); the point is unreadable on its grid, and the destination text is the source text.
enum : uint8_t {
  errNone = 0,
  errPointText = 5,
  errNoZone = 6,
  errNoResult = 7,
  errNoModel = 8,
  errOutsideProjection = 9
};

// The zone of a grid point on its datum, for conversions and estimations alike: the millions of the
// easting on a row whose eastings carry the zone, else `givenZone` (the zone given for the side, or
// the one the row fixes). 0 when the point has none, or when its millions name a zone the datum does
// not have or one other than the zone the row fixes.
int GridPointZone(const TEllipsoid& d, Extended easting, int givenZone);
// Only the transverse Mercator numbers its zones; the other projections have one grid.
bool ProjectionUsesZones(const TEllipsoid& d);

// Estimation modes.
enum : int32_t {
  modeConversion = 0,
  modeHelmertFiles = 1,
  modeHelmertList = 2,
  modeAffineFiles = 4,
  modeAffineList = 8
};

inline constexpr int kCommonPointSlots = 1000;
inline constexpr int kMaxCommonPoints = 999;
// Of a line of a point file the reader keeps this much (a real row of thousands of characters is
// read whole), so a file of one endless line needs no endless memory; longer lines are counted
// (TRunNotes::linesCut) and said at the end of the run.
inline constexpr size_t kPointLineReadBytes = 64 * 1024;
// The longest typed point, pasted point and common-point line; a line of a point file is read whole.
inline constexpr size_t kMaxPointText = 255;

// A line of a point file or list, trimmed into `trimmed`; false when it holds no point (empty, or a
// comment beginning with ";").
bool TrimPointLine(const std::string& line, std::string& trimmed);
bool TrimPointLine(std::string_view line, std::string_view& trimmed);

// The numbers a point line of the side is read for: two coordinates and a height, or in
// degrees-minutes-seconds three parts for each angle and a height (3 or 7). Whatever follows the
// last of them on a line is its remark, kept after the result's fields.
int NumbersPerPointLine(const TGeoPointParams& side);

// A point line read by a side's rules: the side's coordinate type and angle format say how its
// numbers are read, its separators end the name. The numbers are latitude first on a geographic
// side, in the side's units (a DMS side's point in decimal degrees, its parts in dms); a grid
// point in the side's order; geocentric X, Y, Z. error: errNone, or errPointText when the text
// holds no point (the other fields are then not to be used).
struct TPointReading {
  uint8_t error = errNone;
  std::string name;
  T3D point;
  TDMSPoint dms;  // a geographic point's angles in degrees, minutes and seconds (none on other sides)
  // The text held plain numbers after the ones the side reads.
  bool extraNumbers = false;
  // What followed the numbers the side reads (a description, a code), trimmed.
  std::string remark;
};

// A pair line of an estimation: a name, then the source point and the destination point, both
// written as the estimation source side says (TPointReading's units and order for each point).
struct TPairReading {
  uint8_t error = errNone;  // errNone, or errPointText: the line holds no pair
  std::string name;
  T3D source, dest;
  TDMSPoint sourceDms, destDms;  // on a geographic side
};

class TPointTranslator {
 public:
  TPointTranslator();
  virtual ~TPointTranslator();
  TPointTranslator(const TPointTranslator&) = delete;
  TPointTranslator& operator=(const TPointTranslator&) = delete;

  // --- Sides ----------------------------------------------------------------------------------
  // A side by its name; callers set it up through its own methods (side.SetZone(5)) and read its
  // fields. Code that treats the four sides alike loops over TSide values.
  TGeoPointParams& Side(TSide side);
  const TGeoPointParams& Side(TSide side) const;

  // --- Point texts ----------------------------------------------------------------------------
  // Numbers of a text with their signs (true unless the number is written with a minus); up to max
  // numbers are stored. Returns the count of all the numbers of the text, or -1 when a piece holding
  // a digit is not one number as written, a point stands alone, or a word is nan or inf (the line is
  // unreadable; see point_text.cpp for the rules).
  int SplitNumbers(std::string_view text, int max, std::vector<Extended>& numbers, std::vector<bool>& signs);
  // A point text of a side (the conversion source, or an estimation side) by that side's rules;
  // the text is read as it is (a file line cut to kMaxPointText by its reader). The comma rule is
  // every reading's: a line whose commas separate numbers beside a decimal point makes the comma a
  // separator of the conversion source side for the texts after it. Writes no point anywhere.
  TPointReading ReadPointText(TSide side, std::string_view text);
  // A pair line of the estimation (cut to kMaxPointText characters) by the estimation source side's
  // settings and the estimation mode (an affine list takes four or six numbers); the comma rule as
  // in ReadPointText.
  TPairReading ReadPairText(std::string_view line);
  // The settings an estimation reads a side's points by: the side as it is, or in the affine modes,
  // which fit plane coordinates in metres, its separators with grid, north-east and metres (the
  // side's own settings stay as they are; the copy has no datum).
  TGeoPointParams EstimationReading(TSide side) const;
  bool AffineMode() const { return Mode == modeAffineFiles || Mode == modeAffineList; }
  // The result line a conversion writes for the point's name and destination numbers (dest, or
  // destDms on a DMS side) on the destination side as it is now.
  std::string FormatDestText(const TConvertedPoint& point) const;

  // --- Conversions ----------------------------------------------------------------------------
  // The conversion of the sides as they are now, prepared once (see TPreparedConversion): a run
  // converts all its points on it. The datum pair's route (PrepareDatumPair) holds while both
  // datum objects stay on the rows it was prepared for.
  std::unique_ptr<TPreparedConversion> PrepareConversion() const;
  // Records that the pair's route is to be taken (PrepareDatumPair).
  void MarkPairPrepared();
  // The shift grid a conversion side goes through: its row's, or the one the pair's route names.
  std::string ShiftGridName(TSide side) const;
  // A run's state starting from the source side's separators, and the comma it leaves for the next run.
  TConversionRun NewRun() const;
  void EndRun(const TConversionRun& run);
  // One typed point or point text on a conversion prepared for it. The record is returned and kept
  // (LastPoint, until the next one), with what its conversion counted (notes). A refused point's
  // text is the source text (for SetSourcePoint, the last text SetSourcePointText took).
  const TConvertedPoint& SetSourcePointText(std::string_view line);
  const TConvertedPoint& SetSourcePoint(const TGeoPoint& p);
  const TConvertedPoint& LastPoint() const { return *last_; }
  // Why the pair `from` -> `to` cannot use the catalogue row of one of its sides that is a plane
  // correction without an ellipsoid (PlaneOnlyRowMessage): such a row takes grid coordinates onto
  // the grid of the other side's datum, so both sides must be grid sides; an estimation that needs
  // geocentric points (gridToGrid false) cannot use it at all. Empty when nothing stands in the way.
  // A conversion on such a pair gives no result for any point (errNoResult).
  std::string PlaneOnlyUseFault(TSide from, TSide to, bool gridToGrid = true) const;

  // --- Common points and estimations ---------------------------------------------------------
  // The readings below take each side's points as EstimationReading says, and never change a side.
  // Reads the estimation source file into the point store (replacing it).
  void SetHelmSPointsFileName(const std::string& path);
  // Reads the estimation destination file and pairs it with the stored points by name.
  void SetHelmDPointsFileName(const std::string& path);
  // SRC or DST of an estimation as a delimited table (estimation_table.cpp): each row that is no
  // blank line, comment or header is one record, refused and counted when it has too few cells or
  // an unreadable coordinate; the rest as for a point file.
  void SetHelmPointsTable(const std::string& path, bool destination, const TTableOptions& options, TTableRunInfo& info);
  // Pasted pairs (not owned); nullptr only records that there is no list.
  void SetHelmFromStringList(const std::vector<std::string>* list);
  // 0 converged; 1 normal equations singular; 10 no convergence in 500 iterations; 20 a correction
  // above 1e15. Uses the points whose pSynchro is set; the residuals of the others (hrPoints) are
  // those of the fit they took no part in. Fills Fit.
  int DefineHelmertCoeffs();
  // The affine fit of the points whose pSynchro is set, with the vertical model of Estimation: 255
  // without a point switched on, else 0. A point switched off gets its residual against the fit.
  // Fills Fit.
  int DefineAffineCoeffs();
  // The fit Estimation chooses, on the points whose pSynchro is set; the residuals of the others are
  // those against it, and Fit holds its statistics. Helmert: as DefineHelmertCoeffs. Translation
  // (sHelmert, hrPoints) and the plane models (AffTrans, AddZ, HeightPlane, arPoints, aRMS): 0
  // fitted; 1 the points do not determine the model (identical source points, or an inclined
  // height plane on points along one line); 255 fewer points on than the model takes.
  int DefineEstimation();
  int DefineTranslationCoeffs();
  // The height a plane model adds to point i's source height (AddZ and the inclined plane), and
  // point i's height residual against it: destination minus source height minus the correction.
  Extended PlaneHeightCorrection(int32_t i) const;
  Extended PlaneHeightResidual(int32_t i) const;

  // --- Settings file --------------------------------------------------------------------------
  // False when the file could not be written, or exists but could not be read (its other sections
  // would be lost).
  bool SaveToINIFile(const std::string& iniName) const;
  // Every value goes through its setter; a value that is not one of its key's codes (or not a row of
  // the catalogue) gives the key's default. Returns the values of the file that were replaced.
  std::vector<TSettingReplacement> LoadFromINIFile(const std::string& iniName);

  // Fields (public: the windows and the estimations read them directly).
  TGeoPointParams spParams, dpParams;
  TGeoPointParams spEllParams, dpEllParams;
  int32_t Mode = modeConversion;
  // A conversion side whose zone is "*" in the window or on the command line: each point in its own
  // zone. The chain reads dZoneFromPoint; a source point's zone comes from its easting when it has one.
  bool sZoneFromPoint = false;
  bool dZoneFromPoint = false;

  // Common points of an estimation.
  int32_t PointsCount = 0;
  std::vector<std::string> pNames;
  std::vector<bool> pSynchro;
  std::vector<T3D> sPoints, dPoints, hrPoints;
  THelmertCoeffs sHelmert;
  T3D hRMS;
  std::vector<T2D> arPoints;
  TParamTrans2D AffTrans;
  Extended AddZ = 0;
  THeightPlane HeightPlane;  // the slopes of an inclined height plane (zero for a height shift)
  T2D aRMS;
  // The model DefineEstimation fits, its vertical model and the blunder test's critical value; and
  // what the last fit says about itself.
  TEstimationChoice Estimation;
  TEstimationFit Fit;
  int32_t sErrCount = 0, dErrCount = 0;
  // Grid points of the last reading refused for want of a zone (none in the easting's millions and
  // none given for the side), counted among sErrCount / dErrCount as well. In pasted pairs a pair
  // whose source or destination point has none counts once, on the source side.
  int32_t sNoZoneCount = 0, dNoZoneCount = 0;
  std::string hpsFileName, hpdFileName;
  const std::vector<std::string>* strList = nullptr;

 private:
  const TConvertedPoint& Keep(TConvertedPoint&& point, const TConversionRun& run);
  std::unique_ptr<TConvertedPoint> last_;  // never null
  std::string lastSourceText_;             // the last text SetSourcePointText took
  bool pairPrepared_ = false;
  const TEllipsoid* pairSource_ = nullptr;
  const TEllipsoid* pairDest_ = nullptr;
  std::array<int, 2> pairRows_{};
  // The two points of a pair line written as `side` says (see ReadPairText), false when the line
  // holds no pair.
  bool SplitPairText(std::string_view text, const TGeoPointParams& side, TGeoPoint2& result);
  // ReadPointText and ReadPairText by the settings of `side`, a side or an estimation's reading of one.
  TPointReading ReadPointTextBy(const TGeoPointParams& side, std::string_view text);
  TPairReading ReadPairTextBy(const TGeoPointParams& side, std::string_view line);

  // Buffers reused from point to point (a file run converts millions of lines).
  std::vector<Extended> scratchNumbers_;
  std::vector<bool> scratchSigns_;

  // Estimation fits (estimation_fit.cpp).
  void FillHelmertStatistics();
  int DefinePlaneCoeffs(const TEstimationChoice& choice);
  int DefineSimilarityCoeffs(bool fixedScale);
  int FitVerticalModel(TVerticalModel model);
  void FillPlaneStatistics(const TEstimationChoice& choice);

  // Estimation reading.
  // noZone: set when a grid point is refused for want of a zone.
  bool ToStoreCoordinates(const TGeoPointParams& side, TEllipsoid* datum, int startZone, T3D& p, bool& noZone);
  void ReadCommonPointFile(const std::string& path, bool destination);
  // The store filled from records one at a time: `next` puts a record's point into the side (P3 in
  // its order and units, pName), or says it is not readable; false at the end.
  // `reading` is the side's EstimationReading.
  void ReadCommonPoints(const TGeoPointParams& reading, bool destination,
                        const std::function<bool(TPointReading& point)>& next);
  void RemoveUnpairedPoints();

  // What this translator's typed points' lookups in the shared geoid models and shift grids remember.
  TModelCursors sourceCursors_, destCursors_;
};

}  // namespace pelorin
