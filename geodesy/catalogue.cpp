// The datum catalogue loader. Rows come from Datums.ini, a line-based format of [sections] and
// KEY=value lines; coded lines are expanded in place, tie-point rows are collected per section
// and fitted at its end. A value that does not read ends the loading at that line, keeping what
// was read so far.
#include "geodesy/catalogue.h"

#include <cmath>
#include <cstdio>
#include <limits>

#include "geodesy/datum_coding.h"
#include "geodesy/projection_rows.h"
#include "geodesy/tie_points.h"
#include "support/languages.h"
#include "support/message_sink.h"
#include "support/number_format.h"
#include "support/paths.h"
#include "support/strings.h"
#include "support/text_file.h"

namespace pelorin {
namespace {

std::vector<TEllipsoidParams>& Rows() {
  static std::vector<TEllipsoidParams> rows;
  return rows;
}
bool g_stoppedEarly = false;
// The file line (1-based) and text at which the last load stopped; 0 when it read to the end.
size_t g_stopLineNumber = 0;
std::string g_stopLineText;

std::string& FileOverride() {
  static std::string path;
  return path;
}

struct TRegionalEntry {
  const char* code;
  const char* centralMeridian;
  const char* epsg;  // empty when the system has no EPSG code
};

constexpr TRegionalEntry kRegionalTable[] = {
    {"01", "34°30'", "9831"}, {"05", "28°40'", "9832"}, {"07", "24°50'", "9833"}, {"12", "35°00'", "9834"},
    {"14", "37°30'", "9835"}, {"18", "28°30'", "9836"}, {"21", "23°30'", "9837"}, {"23", "36°00'", "9838"},
    {"26", "24°45'", "9839"}, {"35", "32°00'", "9840"}, {"32", "30°30'", "9821"}, {"44", "39°00'", "9841"},
    {"46", "24°00'", "9851"}, {"48", "31°50'", "9852"}, {"51", "30°00'", "9853"}, {"53", "33°50'", "9854"},
    {"56", "27°00'", "9855"}, {"59", "34°30'", "9856"}, {"61", "25°30'", "9857"}, {"63", "36°30'", "9858"},
    {"65", "33°30'", "9859"}, {"68", "27°00'", "9860"}, {"71", "31°30'", "9861"}, {"73", "26°00'", "9862"},
    {"74", "32°00'", "9863"}, {"80", "30°30'", "9864"}, {"85", "33°00'", ""},
};

bool IsComment(const std::string& trimmed) { return trimmed.empty() || trimmed[0] == ';'; }
bool IsHeader(const std::string& trimmed) {
  return trimmed.size() >= 2 && trimmed.front() == '[' && trimmed.back() == ']';
}
bool IsEncryptedLine(const std::string& trimmed) {
  return StartsWithNoCase(trimmed, "ENCRYPTED") && trimmed.find('=') != std::string::npos;
}
// A header or a key line never belongs to a tie-point block, whatever its piece count.
bool EndsTieBlock(const std::string& trimmed) {
  return trimmed[0] == '[' || trimmed.find('=') != std::string::npos;
}
// Integer values are 32-bit fields: a larger one is as unreadable as a word, never wrapped.
bool ReadInt32(const std::string& trimmed, int64_t& out) {
  int64_t v;
  if (!TryParseInteger(trimmed, v)) return false;
  if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max()) return false;
  out = v;
  return true;
}

const TCharSet& BlankSeparators() {
  static const TCharSet set{' ', '\t'};
  return set;
}

// Accumulators of the explicit affine correction (AFF keys), one set per section.
struct TAffineAccumulator {
  Extended rotationX = 0, rotationY = 0;  // degrees
  Extended scaleX = 1, scaleY = 1;
  Extended shiftN = 0, shiftE = 0, shiftH = 0;

  bool IsIdentity() const {
    return std::fabs(rotationX) <= 1e-10L && std::fabs(rotationY) <= 1e-10L && std::fabs(scaleX - 1) <= 1e-10L &&
           std::fabs(scaleY - 1) <= 1e-10L && std::fabs(shiftN) <= 0.001L && std::fabs(shiftE) <= 0.001L &&
           std::fabs(shiftH) <= 0.001L;
  }
};

class TCatalogueLoader {
 public:
  explicit TCatalogueLoader(std::vector<std::string> lines) : lines_(std::move(lines)) {}
  // Reads every line; false when a value stopped the loading.
  bool Run();
  std::vector<TEllipsoidParams> TakeRows() { return std::move(rows_); }
  // The file line (1-based) and its text where the loading stopped; 0 when it did not.
  size_t StopLineNumber() const { return stopLineNumber_; }
  const std::string& StopLineText() const { return stopLineText_; }

 private:
  bool ProcessLine(size_t& index);
  bool ProcessKey(const std::string& line, size_t& index);
  void OpenSection(const std::string& header);
  void CloseSection();
  bool ReadNumber(const std::string& value, Extended& out);
  bool ReadAngle(const std::string& value, Extended& out);
  bool ReadTieBlock(size_t& index);
  bool ReadTieLine(const std::string& value, size_t index);
  // 0: numbers read; 1: wrong column count; 2: unreadable number.
  int ParseTieRow(const std::string& text, TTieRow& row, int& columns);

  std::vector<std::string> lines_;
  std::vector<size_t> fileLineOf_;  // 1-based file line of each (expanded) line
  size_t stopLineNumber_ = 0;
  std::string stopLineText_;
  std::vector<TEllipsoidParams> rows_;
  TEllipsoidParams* row_ = nullptr;
  bool centralMeridianGiven_ = false;
  bool primeMeridianGiven_ = false;
  TAffineAccumulator affine_;
  TSectionTiePoints tie_;
  int tieLineRoom_ = -1;  // -1 until the first TIEPOINT… line of the section
};

void TCatalogueLoader::OpenSection(const std::string& header) {
  CloseSection();
  rows_.emplace_back();
  row_ = &rows_.back();
  row_->Name = Trim(header.substr(1, header.size() - 2));
  centralMeridianGiven_ = primeMeridianGiven_ = false;
  affine_ = TAffineAccumulator{};
  tie_ = TSectionTiePoints{};
  tieLineRoom_ = -1;
}

void TCatalogueLoader::CloseSection() {
  if (!row_) return;
  TEllipsoidParams& r = *row_;
  if (centralMeridianGiven_ && !(r.projection >= 2 && r.projection <= 5)) {
    r.PM = r.PM - r.ZoneSizeD / 2;
    r.CurZone = 1;
    r.AZ = false;
  }
  if (!tie_.rows.empty()) ProcessSectionTiePoints(r, tie_);
  if (!affine_.IsIdentity()) {
    const Extended rx = DegToRad(affine_.rotationX), ry = DegToRad(affine_.rotationY);
    r.TieToAfter = {affine_.shiftN, affine_.shiftE, std::cos(rx) * affine_.scaleX, std::sin(ry) * affine_.scaleY,
                    -std::sin(rx) * affine_.scaleX, std::cos(ry) * affine_.scaleY};
    r.ShiftZ = affine_.shiftH;
    r.TieTrans = true;
    r.TransType = 3;
    r.ResInd = 1;
    r.MaxRes = 0;
  }
  affine_ = TAffineAccumulator{};
  row_ = nullptr;
}

bool TCatalogueLoader::ReadNumber(const std::string& value, Extended& out) {
  int err = 0;
  Extended v = ParseNumber(value, err);
  if (err != 0) return false;
  out = v;
  return true;
}

bool TCatalogueLoader::ReadAngle(const std::string& value, Extended& out) {
  // "27 50" is 27°50': a blank inside the value makes it an angle text, before the number
  // reader's retry could take the blank for a decimal point.
  const std::string t = Trim(value);
  if (t.find_first_of(" \t") != std::string::npos) {
    out = ParseDmsText(t);
    return true;
  }
  int err = 0;
  Extended v = ParseNumber(value, err);
  out = err == 0 ? v : ParseDmsText(value);
  return true;
}

int TCatalogueLoader::ParseTieRow(const std::string& text, TTieRow& row, int& columns) {
  std::vector<std::string> pieces;
  int count = SplitTextPieces(text, BlankSeparators(), 10, pieces);
  if (count > 0 && pieces.back().empty()) --count;
  if (count != 4 && count != 6) return 1;
  Extended v[6] = {0, 0, 0, 0, 0, 0};
  for (int k = 0; k < count; ++k) {
    int err = 0;
    v[k] = ParseNumber(pieces[static_cast<size_t>(k)], err);
    if (err != 0) return 2;
  }
  columns = count;
  if (count == 4) row = TTieRow{{v[0], v[1], 0, v[2], v[3], 0}};
  else row = TTieRow{{v[0], v[1], v[2], v[3], v[4], v[5]}};
  return 0;
}

bool TCatalogueLoader::ReadTieBlock(size_t& index) {
  // Count the rows that follow: lines of 4 or 6 pieces, comments skipped.
  size_t counted = 0, last = index;
  for (size_t k = index + 1; k < lines_.size(); ++k) {
    std::string t = Trim(lines_[k]);
    if (IsComment(t)) continue;
    if (EndsTieBlock(t)) break;
    std::vector<std::string> pieces;
    int n = SplitTextPieces(t, BlankSeparators(), 10, pieces);
    if (n != 4 && n != 6) break;
    Extended first;
    if (!ReadNumber(pieces[0], first)) return false;
    ++counted;
    last = k;
  }
  size_t read = 0;
  bool ok = true;
  for (size_t k = index + 1; k <= last && read < counted; ++k) {
    std::string t = Trim(lines_[k]);
    if (IsComment(t)) continue;
    TTieRow row;
    int columns = 0;
    int status = ParseTieRow(t, row, columns);
    if (status == 2) {
      ok = false;
      break;
    }
    if (status == 1 || (tie_.columns != 0 && columns != tie_.columns)) break;
    if (tie_.columns == 0) tie_.columns = columns;
    tie_.rows.push_back(row);
    ++read;
  }
  index = last;  // the counted lines are not key lines
  if (read == 0)
    ShowTiePointsNotLoaded(row_->Name);
  return ok;
}

bool TCatalogueLoader::ReadTieLine(const std::string& value, size_t index) {
  if (tieLineRoom_ < 0) {
    tieLineRoom_ = 0;
    for (size_t k = index; k < lines_.size(); ++k) {
      std::string t = Trim(lines_[k]);
      if (IsComment(t)) continue;
      if (!StartsWithNoCase(t, "TIEPOINT")) break;
      ++tieLineRoom_;
    }
  }
  if (tieLineRoom_ == 0) return true;
  TTieRow row;
  int columns = 0;
  int status = ParseTieRow(Trim(value), row, columns);
  if (status == 2) return false;
  if (status == 1 || (tie_.columns != 0 && columns != tie_.columns)) return true;
  if (tie_.columns == 0) tie_.columns = columns;
  tie_.rows.push_back(row);
  --tieLineRoom_;
  return true;
}

bool TCatalogueLoader::ProcessKey(const std::string& line, size_t& index) {
  std::vector<std::string> pieces = SplitAll(line, '=');
  if (pieces.size() > 10) pieces.resize(10);
  if (pieces.size() < 2) {
    if (UpperAscii(Trim(pieces[0])) == "TIEPOINTS") return ReadTieBlock(index);
    return true;
  }
  const std::string key = UpperAscii(Trim(pieces[0]));
  const std::string& value = pieces[1];
  const std::string trimmed = Trim(value);
  TEllipsoidParams& r = *row_;
  auto number = [&](Extended& field) { return ReadNumber(value, field); };
  auto integer = [&](int64_t& out) { return ReadInt32(trimmed, out); };
  auto flag = [&](bool& field) {
    int64_t v;
    if (!integer(v)) return false;
    field = v >= 1;
    return true;
  };
  auto affine = [&](Extended& field, Extended start) {
    if (ReadNumber(value, field)) return true;
    field = start;
    return false;
  };

  if (key == "A") return number(r.a);
  if (key == "F") return number(r.inverse_f);
  if (key == "SCALE") return number(r.Scale);
  if (key == "FALSEEAST") return number(r.FE);
  if (key == "FALSENORTH") return number(r.FN);
  if (key == "UCOEFF") return number(r.uC);
  if (key == "PRIMEPARALLEL") return number(r.PP);
  if (key == "LATITUDEORIGIN") return ReadAngle(value, r.PP);
  if (key == "STANDARDPARALLEL_1") return ReadAngle(value, r.SP1);
  if (key == "STANDARDPARALLEL_2") return ReadAngle(value, r.SP2);
  if (key == "ADDZONE") return flag(r.AZ);
  if (key == "SHIFTSUSE") return flag(r.ShiftsUse);
  if (key == "KEEPZ") return flag(r.KZ);
  if (key == "GEOID") { r.GeoidName = trimmed; return true; }
  if (key == "GRIDNAME") { r.GridName = trimmed; return true; }
  if (key == "GRIDREVERSE") { r.GridReverse = EqualsNoCase(trimmed, "YES") || trimmed == "1"; return true; }
  if (key == "POLYNOM") { r.Polynomial = trimmed == "1"; return true; }
  if (key == "ARCGIS") { r.ArcGIS = value; return true; }
  if (key == "MAPINFO") { r.MapInfo = value; return true; }
  if (key == "EPSG") { r.EPSGCode = line.substr(line.find('=') + 1); return true; }
  if (key == "PROJECTION") {
    if (EqualsNoCase(trimmed, "EPSG3857")) { r.projection = prWebMercator; return true; }
    int64_t code;
    if (!integer(code)) return false;
    if (code >= 1 && code <= 5) r.projection = static_cast<int32_t>(code);
    else if (code == 5560) r.projection = prTransverseMercator;
    return true;
  }
  if (key == "CURRENTZONE") {
    int64_t zone;
    if (!integer(zone)) return false;
    r.CurZone = static_cast<int32_t>(zone);
    return true;
  }
  if (key == "PRIMEMERIDIAN") {
    if (!number(r.PM)) return false;
    if (r.Name == "USK2000-3G") r.PM = 1.5L;
    primeMeridianGiven_ = true;
    return true;
  }
  if (key == "CENTRALMERIDIAN") {
    Extended cm;
    ReadAngle(value, cm);
    if (r.projection >= 2 && r.projection <= 5) {
      r.CM = cm;
    } else if (!primeMeridianGiven_) {
      r.PM = cm;
      centralMeridianGiven_ = true;
    }
    return true;
  }
  if (key == "ZONESIZE") {
    if (trimmed.empty()) return true;
    Extended size;
    r.ZoneSizeD = (ReadNumber(value, size) && size > 0) ? size : 6.0L;
    return true;
  }
  if (key == "HELMERT") {
    if (EqualsNoCase(trimmed, "H2000")) {
      r.HC = UCS2000HelmertCoeffs();
      r.H2000 = true;
      return true;
    }
    r.H2000 = false;
    std::vector<Extended> numbers;
    int count = SplitNumbersText(trimmed, BlankSeparators(), 7, numbers);
    Extended v[7] = {0, 0, 0, 0, 0, 0, 0};
    for (int k = 0; k < count && k < 7; ++k) v[k] = numbers[static_cast<size_t>(k)];
    r.HC = HelmertFromFileUnits(v);
    return true;
  }
  if (key == "AFFROTATION") {
    bool ok = affine(affine_.rotationX, 0);
    affine_.rotationY = affine_.rotationX;
    return ok;
  }
  if (key == "AFFROTATIONX") return affine(affine_.rotationX, 0);
  if (key == "AFFROTATIONY") return affine(affine_.rotationY, 0);
  if (key == "AFFSCALE") {
    bool ok = affine(affine_.scaleX, 1);
    affine_.scaleY = affine_.scaleX;
    return ok;
  }
  if (key == "AFFSCALEX") return affine(affine_.scaleX, 1);
  if (key == "AFFSCALEY") return affine(affine_.scaleY, 1);
  if (key == "AFFTRANSN") return affine(affine_.shiftN, 0);
  if (key == "AFFTRANSE") return affine(affine_.shiftE, 0);
  if (key == "AFFTRANSH") return affine(affine_.shiftH, 0);
  if (key == "TIEPOINTS") return ReadTieBlock(index);
  if (key.compare(0, 8, "TIEPOINT") == 0) return ReadTieLine(value, index);
  return true;
}

bool TCatalogueLoader::ProcessLine(size_t& index) {
  const std::string line = Trim(lines_[index]);
  if (IsComment(line)) return true;
  if (IsHeader(line)) {
    OpenSection(line);
    return true;
  }
  if (!row_) return true;  // key lines before the first header
  return ProcessKey(line, index);
}

bool TCatalogueLoader::Run() {
  // Coded lines become their decoded key lines in place; decoded lines are never decoded again.
  std::vector<std::string> expanded;
  expanded.reserve(lines_.size());
  fileLineOf_.clear();
  for (size_t n = 0; n < lines_.size(); ++n) {
    const std::string& raw = lines_[n];
    std::string t = Trim(raw);
    if (!IsComment(t) && IsEncryptedLine(t)) {
      // The decoded lines go straight to the key loop: a decoded line is never decoded again
      // (one that looks coded is an unknown key), and a header among them opens a row.
      for (auto& l : DecodeDatumLines(t.substr(t.find('=') + 1))) {
        expanded.push_back(std::move(l));
        fileLineOf_.push_back(n + 1);
      }
    } else {
      expanded.push_back(raw);
      fileLineOf_.push_back(n + 1);
    }
  }
  std::vector<std::string> fileLines = std::move(lines_);
  lines_ = std::move(expanded);
  bool complete = true;
  for (size_t i = 0; i < lines_.size(); ++i) {
    if (!ProcessLine(i)) {
      complete = false;
      stopLineNumber_ = fileLineOf_[i];
      // A coded line is named, not shown decoded: its parameters stay unreadable.
      const std::string t = Trim(fileLines[stopLineNumber_ - 1]);
      stopLineText_ = IsEncryptedLine(t) ? t.substr(0, t.find('=') + 1) + "…" : t;
      break;
    }
  }
  CloseSection();
  return complete;
}

int CountHeaders(const std::vector<std::string>& lines) {
  int n = 0;
  for (const auto& raw : lines) {
    std::string t = Trim(raw);
    if (!IsComment(t) && t[0] == '[' && t.find(']') != std::string::npos) ++n;
  }
  return n;
}

bool HoldsSection(const std::vector<std::string>& lines, const std::string& name) {
  for (const auto& raw : lines) {
    const std::string t = Trim(raw);
    if (IsHeader(t) && Trim(t.substr(1, t.size() - 2)) == name) return true;
  }
  return false;
}

// Why a section of the file is not in the catalogue: the loading stopped at an earlier line.
void ShowSectionNotLoaded(const std::string& name, const std::string& path) {
  if (!g_stoppedEarly) return;
  CurrentMessageSink().Show(
      TranslateText("Datum ~Датум ~~Датум ") + name +
      TranslateText(" not loaded: reading of ~ не загружен: чтение ~~ не завантажено: читання ") + path +
      TranslateText(" stopped at line ~ остановлено в строке ~~ зупинено в рядку ") + std::to_string(g_stopLineNumber) +
      ": " + g_stopLineText);
}

void UseBuiltInRows() { Rows() = {BuiltInKrassovskyRow(), BuiltInUTMRow()}; }

// A row whose projection cannot give finite coordinates would turn every point into NaN: it is
// left out, and the message names it with its section number.
void RefuseRowsThatCannotProject(std::vector<TEllipsoidParams>& rows) {
  std::vector<TEllipsoidParams> kept;
  kept.reserve(rows.size());
  for (size_t k = 0; k < rows.size(); ++k) {
    const std::string fault = ProjectionFault(rows[k]);
    if (fault.empty()) {
      kept.push_back(std::move(rows[k]));
      continue;
    }
    CurrentMessageSink().Show(
        TranslateText("Datum ~Датум ~Datum ~Датум ") + "[" + rows[k].Name + "] (" + std::to_string(k + 1) + ")" +
        TranslateText(" cannot be projected and is left out: ~ не может быть спроецирован и пропущен: ~ no se puede "
                      "proyectar y se omite: ~ не може бути спроєктований і пропущений: ") +
        fault);
  }
  rows = std::move(kept);
}

TEllipsoidParams ZeroRow() {
  TEllipsoidParams r;
  r.Scale = 0;
  r.FE = 0;
  r.AZ = false;
  r.TransType = 0;
  r.ZoneSizeD = 0;
  r.uC = 1.0L;
  return r;
}

}  // namespace

THelmertCoeffs HelmertFromFileUnits(const Extended v[7]) {
  return {v[0], v[1], v[2], ArcSecToRad(v[3]), ArcSecToRad(v[4]), ArcSecToRad(v[5]), v[6] / 1000000.0L};
}

THelmertCoeffs UCS2000HelmertCoeffsFileUnits() {
  return {24.554L, -121.836L, -75.915L, 0.011852L, 0.013857L, -0.018795L, 0.04053L};
}

THelmertCoeffs UCS2000HelmertCoeffs() {
  const THelmertCoeffs f = UCS2000HelmertCoeffsFileUnits();
  const Extended v[7] = {f.DX, f.DY, f.DZ, f.RX, f.RY, f.RZ, f.Scale};
  return HelmertFromFileUnits(v);
}

TEllipsoidParams BuiltInKrassovskyRow() {
  TEllipsoidParams r = ZeroRow();
  r.Name = "Krassovsky (SK42)";
  r.a = 6378245.0L;
  r.inverse_f = 298.3L;
  r.Scale = 1.0L;
  r.FE = 500000.0L;
  r.PM = 0;
  r.AZ = true;
  return r;
}

TEllipsoidParams BuiltInUTMRow() {
  TEllipsoidParams r = ZeroRow();
  r.Name = "UTM(WGS 84)";
  r.a = 6378137.0L;
  r.inverse_f = 298.257223563L;
  r.Scale = 0.9996L;
  r.FE = 500000.0L;
  r.PM = -180.0L;
  r.AZ = false;
  return r;
}

void SetCatalogueFileOverride(const std::string& path) { FileOverride() = path; }

std::string CatalogueFilePath() {
  if (!FileOverride().empty()) return FileOverride();
  return FindDataFile("/Datums.ini");
}

bool CatalogueLoadStoppedEarly() { return g_stoppedEarly; }
size_t CatalogueStopLineNumber() { return g_stopLineNumber; }
const std::string& CatalogueStopLineText() { return g_stopLineText; }

bool LoadDatumCatalogueFromLines(const std::vector<std::string>& lines) {
  g_stoppedEarly = false;
  g_stopLineNumber = 0;
  g_stopLineText.clear();
  if (CountHeaders(lines) == 0) {
    UseBuiltInRows();
    return false;
  }
  TCatalogueLoader loader(lines);
  bool complete = loader.Run();
  g_stoppedEarly = !complete;
  g_stopLineNumber = loader.StopLineNumber();
  g_stopLineText = loader.StopLineText();
  std::vector<TEllipsoidParams> rows = loader.TakeRows();
  RefuseRowsThatCannotProject(rows);
  if (rows.empty()) {
    UseBuiltInRows();
    return complete;
  }
  for (auto& r : rows) {
    r.SecondaryNum = 0;
    // Most rows name no other row; looking for the empty name among all rows made a catalogue of
    // many sections take quadratic time.
    if (r.SecondaryName.empty()) continue;
    for (size_t k = 0; k < rows.size(); ++k)
      if (EqualsNoCase(rows[k].Name, r.SecondaryName)) r.SecondaryNum = static_cast<int32_t>(k + 1);
  }
  Rows() = std::move(rows);
  return complete;
}

bool LoadDatumCatalogue() {
  std::vector<std::string> lines;
  std::string path = CatalogueFilePath();
  g_stoppedEarly = false;
  if (!FileExists(path) || !ReadTextFileLines(path, lines)) {
    UseBuiltInRows();
    return false;
  }
  return LoadDatumCatalogueFromLines(lines);
}

int DatumCount() {
  if (Rows().empty()) UseBuiltInRows();
  return static_cast<int>(Rows().size());
}

const TEllipsoidParams& Datum(int row) {
  DatumCount();
  return Rows().at(static_cast<size_t>(row - 1));
}

const std::vector<TEllipsoidParams>& DatumRows() {
  DatumCount();
  return Rows();
}

int FindDatum(const std::string& name) {
  const auto& rows = DatumRows();
  for (size_t k = 0; k < rows.size(); ++k)
    if (rows[k].Name == name) return static_cast<int>(k + 1);
  return 0;
}

int FindDatumByNameOrRow(const std::string& text) {
  if (int row = FindDatum(text)) return row;
  int64_t n;
  if (TryParseInteger(Trim(text), n) && n >= 1 && n <= DatumCount()) return static_cast<int>(n);
  return 0;
}

bool AppendRegionalSection(const std::string& name, std::vector<std::string>& lines) {
  std::string code = Field(name, '-', 2);
  if (code.size() == 1) code = "0" + code;
  const TRegionalEntry* entry = nullptr;
  for (const auto& e : kRegionalTable)
    if (code == e.code) entry = &e;
  if (!entry) return false;
  const std::string cm = FormatSignificant(ParseDegreesText(entry->centralMeridian), 15);
  lines.push_back("");
  lines.push_back("[" + name + "]");
  lines.push_back("a=6378245");
  lines.push_back("f=298.3");
  lines.push_back("Scale=1.0");
  lines.push_back("FalseEast=300000");
  lines.push_back("FalseNorth=0");
  lines.push_back(std::string("CentralMeridian=") + entry->centralMeridian);
  lines.push_back("ZoneSize=3");
  lines.push_back("AddZone=0");
  lines.push_back("Helmert=H2000");
  lines.push_back("ArcGIS=PROJCS[\"UA_UCS_2000/LCS_" + code +
                  "\",GEOGCS[\"GCS_Ukraine_2000\",DATUM[\"D_Ukraine_2000\",SPHEROID[\"Krasovsky_1940\",6378245.0,298.3]],"
                  "PRIMEM[\"Greenwich\",0.0],UNIT[\"Degree\",0.0174532925199433]],PROJECTION[\"Gauss_Kruger\"],"
                  "PARAMETER[\"False_Easting\",300000.0],PARAMETER[\"False_Northing\",0.0],PARAMETER[\"Central_Meridian\"," +
                  cm + "],PARAMETER[\"Scale_Factor\",1.0],PARAMETER[\"Latitude_Of_Origin\",0.0],UNIT[\"Meter\",1.0]]");
  if (*entry->epsg) lines.push_back(std::string("EPSG=") + entry->epsg);
  return true;
}

int FindOrCreateRegionalDatum(const std::string& name) {
  if (int row = FindDatum(name)) return row;
  if (name.compare(0, 4, "MSK-") != 0) return 0;
  const std::string path = CatalogueFilePath();
  std::vector<std::string> lines;
  if (FileExists(path) && !ReadTextFileLines(path, lines)) return 0;  // never overwrite what we could not read
  // A section the file already holds is not appended again: the reload stopped before it.
  if (!HoldsSection(lines, name)) {
    if (!AppendRegionalSection(name, lines)) return 0;
    if (!WriteTextLinesAtomic(path, lines)) return 0;
  }
  LoadDatumCatalogue();
  const int row = FindDatum(name);
  if (row == 0) ShowSectionNotLoaded(name, path);
  return row;
}

const std::vector<std::string>& RegionalDatumNames() {
  static const std::vector<std::string> names = {
      "MSK-01", "MSK-05", "MSK-07", "MSK-12", "MSK-14", "MSK-18", "MSK-21", "MSK-23", "MSK-26",
      "MSK-32", "MSK-35", "MSK-44", "MSK-46", "MSK-48", "MSK-51", "MSK-53", "MSK-56", "MSK-59",
      "MSK-61", "MSK-63", "MSK-65", "MSK-68", "MSK-71", "MSK-73", "MSK-74", "MSK-80", "MSK-85"};
  return names;
}

}  // namespace pelorin
