// Geoid models: headerless binary grids (16-bit centimetres, big-endian for EGM96; 32-bit float
// metres), text grids (a point list or a header grid, plain or the first member of a ZIP archive)
// and bilinear interpolation of the undulation.
//
// Loading and interpolation rules:
// - A grid whose columns span the whole 360 degrees (EGM96's 1440 columns of 0.25 degree) wraps
//   around in longitude: between its last column and 360 degrees the value is interpolated
//   towards the first column instead of extrapolated from the last two (up to 0.3 m off), and
//   any longitude is brought into the grid. A regional grid ends at its edges: only a negative
//   longitude is brought into one that starts at or east of Greenwich, and a point on its last
//   row or column is interpolated in the cell before it.
// - Lines of a text grid keep every field, however many a line has.
// - A text grid with no lines (an empty file, an unreadable ZIP archive) is error 12.
// - Header grids may begin at any corner: their row and column counts are checked with the
//   magnitudes of the differences and steps, a line may carry several values when the columns run
//   from east to west, and the steps are kept positive, so the interpolation sees every grid as
//   one that begins in the north-west.
// - Each load starts from the configured origin and the north-west corner, so a second load into
//   the same model does not inherit the first file's corner.
// - Counts are checked before anything is allocated: a point list needs rows, columns >= 1; a
//   header grid may leave values out (they stay 0) but may not declare more values than
//   max(2^20, the length of its text).
// - A model whose grid did not load answers N = 0 everywhere instead of reading an empty table.
#include "grids/geoid.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

#include "support/byte_stream.h"
#include "support/paths.h"
#include "support/strings.h"
#include "support/text_file.h"
#include "support/zip_stream.h"

namespace pelorin {
namespace {

constexpr Extended kCoordinateTolerance = 1e-10L;
constexpr size_t kMaxTextLine = 255;
constexpr int64_t kMinHeaderGridAllowance = int64_t{1} << 20;

bool Near(Extended a, Extended b) { return std::fabs(a - b) <= kCoordinateTolerance; }

bool Number(const std::vector<std::string>& f, size_t index, Extended& v) {
  return index < f.size() && TryParseNumber(f[index], v);
}

// Nearest integer, or false when the value cannot be one (not finite, beyond 32-bit counts).
bool RoundedCount(Extended v, int64_t& out) {
  if (!std::isfinite(v) || std::fabs(v) > 2.0e9L) return false;
  out = static_cast<int64_t>(std::nearbyint(v));
  return true;
}

}  // namespace

std::vector<std::string> SplitGeoidTextLine(const std::string& line) {
  std::string t = Trim(line);
  if (t.size() > kMaxTextLine) t = CutToCharacters(t, kMaxTextLine);
  std::vector<std::string> fields;
  size_t i = 0;
  while (i < t.size()) {
    while (i < t.size() && (t[i] == ' ' || t[i] == '\t')) ++i;
    if (i >= t.size()) break;
    size_t j = i;
    while (j < t.size() && t[j] != ' ' && t[j] != '\t') ++j;
    fields.push_back(t.substr(i, j - i));
    i = j;
  }
  return fields;
}

TGeoid::TGeoid() = default;

void TGeoid::SetlatitudeBegin(Extended deg) {
  latBeg = deg;
  latBegR = DegToRad(deg);
}
void TGeoid::SetlongitudeBegin(Extended deg) {
  longBeg = deg;
  longBegR = DegToRad(deg);
}
void TGeoid::SetlatitudeStep(Extended deg) {
  latStep = deg;
  latStepR = DegToRad(deg);
  mulSteps = latStepR * longStepR;
  tableGeneration_ = NewTableGeneration();
}
void TGeoid::SetlongitudeStep(Extended deg) {
  longStep = deg;
  longStepR = DegToRad(deg);
  mulSteps = latStepR * longStepR;
  tableGeneration_ = NewTableGeneration();
}

void TGeoid::SetGeoidType(int value) {
  nested_.clear();
  refusal_.Clear();
  description_ = TGridFileDescription{};
  if (value == gtEGM96) {
    gType = gtEGM96;
    gName = "EGM96";
    SetlatitudeBegin(90);
    SetlongitudeBegin(0);
    gCol = 1440;
    gRow = 721;
    SetlatitudeStep(0.25L);
    SetlongitudeStep(0.25L);
    SetFileName(JoinPath(ProgramFolder(), kEgm96FileName));
    return;
  }
  gType = value == gtEGM08 ? gtEGM08 : gtOther;
  gName = value == gtEGM08 ? "EGM08" : "";
  gCol = gRow = 0;
  SetlatitudeStep(0);
  SetlongitudeStep(0);
  gfName.clear();
  gPoints.clear();
  tableGeneration_ = NewTableGeneration();
}

void TGeoid::SetFileName(const std::string& path) { Load(path); }

void TGeoid::Load(const std::string& path) {
  tableGeneration_ = NewTableGeneration();
  gErr = kGeoidOk;
  fZIP = false;
  gfName.clear();
  refusal_.Clear();
  description_ = TGridFileDescription{};
  nested_.clear();
  gridName_.clear();
  gridParent_.clear();
  if (path.empty()) return;
  if (!FileExists(path)) {
    gErr = kGeoidFileNotFound;
    return;
  }
  // Every load starts from the configured origin and the north-west corner.
  latBegR = DegToRad(latBeg);
  longBegR = DegToRad(longBeg);
  begCorner = gcNorthWest;
  gPoints.clear();
  try {
    switch (gHdType) {
      case ghdText: gErr = LoadText(path); break;
      case ghdGtx: gErr = LoadGtx(path); break;
      case ghdGeoTiff: gErr = LoadGeoTiff(path); break;
      default: gErr = LoadBinary(path); break;
    }
  } catch (const std::bad_alloc&) {
    gErr = gHdType == ghdText                           ? kGeoidTextGrid
           : gHdType == ghdGtx || gHdType == ghdGeoTiff ? kGeoidRefused
                                                        : kGeoidWrongSize;
    if (gErr == kGeoidRefused) refusal_ = {kRefusedMemory, ""};
  }
  if (gErr != kGeoidOk) {
    gPoints.clear();
    nested_.clear();
    return;
  }
  gfName = path;
  tableGeneration_ = NewTableGeneration();
}

int TGeoid::LoadBinary(const std::string& path) {
  if (gCol < 1) return kGeoidNoColumns;
  if (gRow < 1) return kGeoidNoRows;
  if (!(latStep > 0)) return kGeoidLatitudeStep;
  if (!(longStep > 0)) return kGeoidLongitudeStep;
  TFileStream file;
  if (!file.OpenRead(path)) return kGeoidCannotOpen;
  if (dLength != 2 && dLength != 4) return kGeoidWrongSize;
  const int64_t rowBytes = int64_t{gCol} * dLength;
  if (file.Size() != rowBytes * gRow) return kGeoidWrongSize;
  gPoints.assign(static_cast<size_t>(gCol) * static_cast<size_t>(gRow), 0.0f);
  // 16-bit values are big-endian only for EGM96 ("WW15MGH.DAC"); floats are little-endian.
  const bool bigEndian = gType == gtEGM96;
  std::vector<unsigned char> row(static_cast<size_t>(rowBytes));
  int rc = kGeoidOk;
  for (int r = 0; r < gRow; ++r) {
    if (file.Read(row.data(), rowBytes) != rowBytes) {
      rc = kGeoidShortRow;
      continue;
    }
    float* out = &gPoints[static_cast<size_t>(r) * static_cast<size_t>(gCol)];
    for (int c = 0; c < gCol; ++c) {
      const unsigned char* b = &row[static_cast<size_t>(c) * static_cast<size_t>(dLength)];
      if (dLength == 4) {
        float v;
        std::memcpy(&v, b, 4);
        out[c] = v;
      } else {
        int16_t v = static_cast<int16_t>(bigEndian ? (b[0] << 8) | b[1] : (b[1] << 8) | b[0]);
        out[c] = static_cast<float>(v / 100.0L);
      }
    }
  }
  return rc;
}

Extended TGeoid::TextValueMetres(Extended v) const { return gHUnits == ghuMetres ? v : v / 100.0L; }

int TGeoid::LoadText(const std::string& path) {
  // Lines are read one at a time, plain or as the archive member inflates, so a file far longer
  // than its grid is refused once it passes the grid instead of being held whole first.
  TextLineReader plain;
  TZipTextLineReader zip;
  TGeoidLineSource next;
  if (LowerExtension(path) == ".zip") {
    if (!zip.Open(path)) return kGeoidTextGrid;
    fZIP = true;
    next = [&zip](std::string& line) { return zip.ReadLine(line); };
  } else {
    if (!plain.Open(path)) return kGeoidTextGrid;
    next = [&plain](std::string& line) { return plain.ReadLine(line); };
  }
  std::string first;
  if (!next(first)) return kGeoidTextGrid;
  const std::vector<std::string> header = SplitGeoidTextLine(first);
  const int rc = header.size() == 3 && tSize == 0 ? LoadPointList(first, next) : LoadHeaderGrid(first, header, next);
  if (rc == kGeoidOk && plain.ReadError()) return kGeoidTextGrid;
  return rc;
}

int TGeoid::LoadPointList(const std::string& first, const TGeoidLineSource& next) {
  if (gRow < 1 || gCol < 1) return kGeoidWrongSize;
  const int64_t expected = int64_t{gRow} * gCol;
  // Line n lies in row n div colCount, column n mod colCount: the storage order itself. The
  // checks keep their order (line count, first line, last line, each line) although the lines
  // arrive one by one; more lines than the grid holds end the reading at once.
  std::vector<float> values;
  int lineError = kGeoidOk;
  int64_t count = 0;
  std::string line = first, last;
  do {
    if (++count > expected) return kGeoidWrongSize;
    const std::vector<std::string> f = SplitGeoidTextLine(line);
    Extended v;
    if (lineError == kGeoidOk && (f.size() != 3 || !Number(f, 2, v))) lineError = kGeoidTextGrid;
    if (lineError == kGeoidOk) values.push_back(static_cast<float>(TextValueMetres(v)));
    last = std::move(line);
  } while (next(line));
  if (count != expected) return kGeoidWrongSize;
  Extended lat, lon;
  const std::vector<std::string> head = SplitGeoidTextLine(first);
  if (!Number(head, 0, lat) || !Number(head, 1, lon)) return kGeoidTextGrid;
  if (!Near(lat, latBeg)) return kGeoidFirstLatitude;
  if (!Near(lon, longBeg)) return kGeoidFirstLongitude;
  const std::vector<std::string> tail = SplitGeoidTextLine(last);
  if (!Number(tail, 0, lat) || !Number(tail, 1, lon)) return kGeoidTextGrid;
  if (!Near(lat, latBeg - (gRow - 1) * latStep)) return kGeoidLatitudeStep;
  if (!Near(lon, longBeg + (gCol - 1) * longStep)) return kGeoidLongitudeStep;
  if (lineError != kGeoidOk) return lineError;
  gPoints = std::move(values);
  return kGeoidOk;
}

int TGeoid::LoadHeaderGrid(const std::string& first, const std::vector<std::string>& header,
                           const TGeoidLineSource& next) {
  if (header.size() < 6) return kGeoidTextGrid;
  Extended firstLong = 0, lastLong = 0, firstLat = 0, lastLat = 0, longStepH = 0, latStepH = 0;
  if (!Number(header, 0, firstLong) || !Near(firstLong, longBeg)) return kGeoidFirstLongitude;
  if (!Number(header, 2, firstLat) || !Near(firstLat, latBeg)) return kGeoidFirstLatitude;
  if (!Number(header, 4, longStepH) || !Near(longStepH, longStep)) return kGeoidLongitudeStep;
  if (!Number(header, 5, latStepH) || !Near(latStepH, latStep)) return kGeoidLatitudeStep;
  if (!Number(header, 1, lastLong) || !Number(header, 3, lastLat)) return kGeoidTextGrid;

  // Where the data begin: the first value always belongs to (LatBeg, LongBeg).
  if (lastLong > longBeg && lastLat > latBeg) begCorner = gcSouthWest;
  else if (lastLong < longBeg && lastLat > latBeg) begCorner = gcSouthEast;
  else if (lastLong < longBeg && lastLat < latBeg) begCorner = gcNorthEast;
  const bool northWest = begCorner == gcNorthWest;

  int64_t cols, rows;
  // A north-west grid counts with the signs (a step against its corner gives a wrong count and is
  // refused); other corners count by magnitudes, whatever the sign of the steps.
  const Extended colRatio =
      northWest ? (lastLong - longBeg) / longStep : std::fabs(lastLong - longBeg) / std::fabs(longStep);
  const Extended rowRatio = northWest ? (latBeg - lastLat) / latStep : std::fabs(latBeg - lastLat) / std::fabs(latStep);
  if (!RoundedCount(colRatio + 1, cols) || cols != gCol) return kGeoidTextGrid;
  if (!RoundedCount(rowRatio + 1, rows) || rows != gRow) return kGeoidTextGrid;
  if (rows < 1 || cols < 1) return kGeoidTextGrid;

  // Values are kept in the order they arrive: as no line runs past its row, the k-th value fills
  // row k div cols and column k mod cols counted from the starting corner.
  const int rowStep = (begCorner == gcSouthWest || begCorner == gcSouthEast) ? -1 : 1;
  const int colStep = (begCorner == gcNorthEast || begCorner == gcSouthEast) ? -1 : 1;
  std::vector<float> values;
  int64_t filledRows = 0, c = 0, textLength = 0, index = 0;
  std::string line = first;
  do {
    textLength += static_cast<int64_t>(line.size());
    if (index++ < tSize || filledRows >= rows) continue;  // title lines; later lines are ignored
    const std::vector<std::string> f = SplitGeoidTextLine(line);
    // No line may run past the end of its row.
    if (static_cast<int64_t>(f.size()) + c > cols) return kGeoidTextGrid;
    for (const auto& field : f) {
      Extended v;
      if (!TryParseNumber(field, v)) return kGeoidTextGrid;
      values.push_back(static_cast<float>(TextValueMetres(v)));
    }
    c += static_cast<int64_t>(f.size());
    if (c >= cols) {
      ++filledRows;
      c = 0;
    }
  } while (filledRows < rows && next(line));
  // Values the file leaves out stay 0, but it may not declare far more than it holds.
  if (filledRows < rows && rows * cols > std::max(kMinHeaderGridAllowance, textLength)) return kGeoidTextGrid;
  gPoints.assign(static_cast<size_t>(rows * cols), 0.0f);
  for (size_t k = 0; k < values.size(); ++k) {
    const int64_t fr = static_cast<int64_t>(k) / cols, fc = static_cast<int64_t>(k) % cols;
    const int64_t r = rowStep > 0 ? fr : rows - 1 - fr, col = colStep > 0 ? fc : cols - 1 - fc;
    gPoints[static_cast<size_t>(r * cols + col)] = values[k];
  }
  if (!northWest) {
    // Stored north-west first: the origin becomes the north and west edges, the steps positive.
    if (rowStep < 0) latBegR = DegToRad(lastLat);
    if (colStep < 0) longBegR = DegToRad(lastLong);
    latStepR = std::fabs(latStepR);
    longStepR = std::fabs(longStepR);
    mulSteps = latStepR * longStepR;
  }
  return kGeoidOk;
}

TGeoid::TGridShape TGeoid::GridShape(int64_t grid) const {
  if (grid >= 1 && grid <= static_cast<int64_t>(nested_.size())) return nested_[static_cast<size_t>(grid - 1)].shape;
  TGridShape s;
  s.name = gridName_;
  s.parent = gridParent_;
  s.rows = gRow;
  s.cols = gCol;
  // A header grid that began at another corner keeps its north and west edges in radians only.
  const bool asConfigured = begCorner == gcNorthWest;
  s.north = asConfigured ? latBeg : RadToDeg(latBegR);
  s.west = asConfigured ? longBeg : RadToDeg(longBegR);
  s.latStep = std::fabs(latStep);
  s.lonStep = std::fabs(longStep);
  return s;
}

float TGeoid::Node(int r, int c) const {
  if (r < 0 || c < 0 || r >= gRow || c >= gCol ||
      gPoints.size() != static_cast<size_t>(gRow) * static_cast<size_t>(gCol))
    return 0.0f;
  return gPoints[static_cast<size_t>(r) * static_cast<size_t>(gCol) + static_cast<size_t>(c)];
}

}  // namespace pelorin
