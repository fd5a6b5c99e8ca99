// The datum catalogue loader. Rows come from Datums.ini, a line-based format of [sections] and
// KEY=value lines; coded lines are expanded in place (file lines keep their numbers), tie-point
// rows are collected per section and fitted at its end, every one of them or none (a row that does
// not fit refuses the datum). Numbers are read strictly: a value that is not exactly one number (a
// letter, a second number, a comma other than one decimal comma between two digits) cannot be
// read. Such a value, or an impossible ellipsoid or
// projection value, refuses its row: the row keeps its number and name (so settings and command
// lines that name rows by number keep pointing at the same datums), the message sink names the
// row, the file line and the key, and the loading goes on with the next section.
#include "geodesy/catalogue.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <algorithm>
#include <limits>
#include <map>
#include <string_view>

#include "geodesy/catalogue_keys.h"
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
TCatalogueSource g_source = TCatalogueSource::Missing;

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
  return StartsWithNoCase(trimmed, CatalogueKeyName(TCatalogueKey::Encrypted)) &&
         trimmed.find('=') != std::string::npos;
}
// A header or a key line never belongs to a tie-point block, whatever its piece count.
bool EndsTieBlock(const std::string& trimmed) { return trimmed[0] == '[' || trimmed.find('=') != std::string::npos; }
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

bool IsAsciiDigit(char c) { return c >= '0' && c <= '9'; }

// Exactly one decimal number, blanks around it allowed, by the number reader's grammar: one comma
// between two digits is the decimal point, as in point texts and grids (catalogues edited under a
// comma locale hold "UCoeff=0,3048"), while a second comma makes the text no number, so
// "10,000,000" is unreadable rather than 10.0. A value beyond the range of the arithmetic is
// unreadable too.
bool ReadStrictNumber(std::string_view text, Extended& out) {
  const std::string_view t = TrimmedView(text);
  if (t.empty()) return false;
  int err = 0;
  const Extended v = ParseNumber(t, err);
  if (err != 0) return false;
  out = v;
  return true;
}

// Length of the angle mark (blank, tab, degree, minute or second sign, ASCII or Unicode) at
// text[i]; 0 when there is none.
size_t AngleMarkLength(std::string_view t, size_t i) {
  const char c = t[i];
  if (c == ' ' || c == '\t' || c == '\'' || c == '"') return 1;
  if (t.compare(i, 2, "\xC2\xB0") == 0) return 2;                                              // degree sign
  if (t.compare(i, 3, "\xE2\x80\xB2") == 0 || t.compare(i, 3, "\xE2\x80\xB3") == 0) return 3;  // prime, double prime
  return 0;
}

// A number, or an angle as degrees, minutes and seconds: one to three unsigned numbers after an
// optional sign, apart by blanks, tabs or degree, minute and second signs ("27 50", "30°30'",
// "30 15 20.5", "30 15 20,5"). Only the last part may have a fraction (a decimal point or one
// decimal comma), and minutes and seconds stay below 60: anything else ("27 75", "27.5 30") is not
// an angle this reader could read without a guess.
bool ReadStrictAngle(std::string_view text, Extended& out) {
  if (ReadStrictNumber(text, out)) return true;
  const std::string_view t = TrimmedView(text);
  size_t i = 0;
  bool negative = false;
  if (i < t.size() && (t[i] == '+' || t[i] == '-')) negative = t[i++] == '-';
  std::vector<std::string_view> parts;
  while (i < t.size()) {
    const size_t start = i;
    while (i < t.size() && (IsAsciiDigit(t[i]) || t[i] == '.' || t[i] == ',')) ++i;
    if (i == start) return false;  // a character that is neither a digit nor a mark
    parts.push_back(t.substr(start, i - start));
    const size_t marksStart = i;
    while (i < t.size()) {
      const size_t mark = AngleMarkLength(t, i);
      if (mark == 0) break;
      i += mark;
    }
    if (i == marksStart && i < t.size()) return false;
  }
  if (parts.empty() || parts.size() > 3) return false;
  Extended value = 0, unit = 1;
  for (size_t k = 0; k < parts.size(); ++k) {
    Extended v = 0;
    if (!ReadStrictNumber(parts[k], v)) return false;
    if (k + 1 < parts.size() && parts[k].find_first_of(".,") != std::string_view::npos) return false;
    if (k > 0 && v >= 60) return false;
    value += v / unit;
    unit *= 60;
  }
  out = negative ? -value : value;
  return true;
}

// A GridUnit value: metres per grid unit as a number, or the unit's name as the command line
// spells it (m, ft, usft; any case).
bool ReadGridUnit(const std::string& trimmed, std::string_view numberText, Extended& out) {
  for (const auto& [name, unit] : {std::pair{"M", luMetre}, std::pair{"FT", luFoot}, std::pair{"USFT", luSurveyFoot}})
    if (UpperAscii(trimmed) == name) {
      out = LengthUnitFactor(unit);
      return true;
    }
  return ReadStrictNumber(numberText, out);
}

// Sections that catalogue add wrote before rows had a GridUnit key name their grid unit only in a
// comment, "; grid unit: US survey foot (0.304800609601219241185 m); the scale holds k0 / unit",
// or "; grid unit: metre; one standard parallel, ..." for a metre cone whose units coefficient
// holds 1 / k0. Their projection already counts in that unit. 0 for any other line.
Extended GridUnitOfComment(const std::string& trimmed) {
  static const std::string kLead = kGridUnitCommentLead;
  if (trimmed.compare(0, kLead.size(), kLead) != 0) return 0;
  const std::string rest = trimmed.substr(kLead.size());
  if (rest == "metre" || rest.compare(0, 6, "metre;") == 0) return 1;
  const size_t open = rest.find(" (");
  const size_t close = open == std::string::npos ? open : rest.find(" m)", open);
  if (close == std::string::npos) return 0;
  Extended v = 0;
  if (!ReadStrictNumber(std::string_view(rest).substr(open + 2, close - open - 2), v) || !(v > 0)) return 0;
  return v;
}

// A key line's value: the text between the first "=" and the next as it stands and trimmed, and
// the whole rest of the line after the first "=" (a number is all of it: "FalseNorth=10=000" is
// not a number).
struct TKeyText {
  std::string field;
  std::string trimmed;
  std::string number;
};

// Where a key of the open section was given: the key as first written and its file lines.
struct TKeyLines {
  std::string written;
  std::vector<size_t> fileLines;
};

class TCatalogueLoader {
 public:
  explicit TCatalogueLoader(std::vector<std::string> lines) : lines_(std::move(lines)) {}
  // Reads every line; a row with a value that cannot be read is refused (its Refusal names the
  // file line and the key) and the loading goes on with the next section.
  void Run();
  std::vector<TEllipsoidParams> TakeRows() { return std::move(rows_); }

 private:
  bool ProcessLine(size_t& index);
  bool ProcessKey(const std::string& line, size_t& index);
  // A key of TKeyValue::Special (the list below the table of keys, geodesy/catalogue_keys.cpp).
  bool ReadSpecialKey(TCatalogueKey key, const TKeyText& text, size_t& index);
  void OpenSection(const std::string& header);
  void CloseSection();
  // Names each key of a usable row that its section gives more than once (the value that counts
  // is decided as for any key: the reading order).
  void ShowKeysGivenTwice() const;
  // Refuses the open row for the value at expanded line `index` under `key`.
  void RefuseValue(size_t index, const std::string& key);
  bool ReadTieBlock(size_t& index);
  // One tie-point row of the section (block or line form) at expanded line `index`; false, with
  // the line and the reason set, for a row that cannot be read or does not fit the section's rows.
  bool AddTieRow(const std::string& text, size_t index);
  // Returns 0 when the numbers are read, 1 for a wrong column count, 2 for an unreadable number.
  int ParseTieRow(const std::string& text, TTieRow& row, int& columns);

  std::vector<std::string> lines_;
  std::vector<std::string> fileLines_;
  std::vector<size_t> fileLineOf_;  // 1-based file line of each (expanded) line
  std::vector<TEllipsoidParams> rows_;
  TEllipsoidParams* row_ = nullptr;
  bool centralMeridianGiven_ = false;
  bool primeMeridianGiven_ = false;
  bool gridUnitGiven_ = false;
  Extended commentGridUnit_ = 0;  // the unit an older catalogue add named in a comment; 0 none
  TSectionAffine affine_;
  TSectionTiePoints tie_;
  std::map<std::string, TKeyLines> keysGiven_;  // by upper-cased key
  // The expanded line and key of a value that could not be read (set by the readers that fail
  // on a line other than the key line, such as a row of a tie-point block).
  size_t badLine_ = 0;
  std::string badKey_;
  std::string badReason_;  // why the value is refused; empty: it cannot be read
};

void TCatalogueLoader::OpenSection(const std::string& header) {
  CloseSection();
  rows_.emplace_back();
  row_ = &rows_.back();
  row_->Name = Trim(header.substr(1, header.size() - 2));
  centralMeridianGiven_ = primeMeridianGiven_ = gridUnitGiven_ = false;
  commentGridUnit_ = 0;
  affine_ = TSectionAffine{};
  tie_ = TSectionTiePoints{};
  keysGiven_.clear();
}

void TCatalogueLoader::ShowKeysGivenTwice() const {
  std::vector<const TKeyLines*> repeated;
  for (const auto& [key, given] : keysGiven_)
    if (given.fileLines.size() > 1) repeated.push_back(&given);
  // In the order of the file.
  std::sort(repeated.begin(), repeated.end(),
            [](const TKeyLines* a, const TKeyLines* b) { return a->fileLines[1] < b->fileLines[1]; });
  for (const TKeyLines* given : repeated) {
    std::vector<size_t> lines = given->fileLines;
    lines.erase(std::unique(lines.begin(), lines.end()), lines.end());  // a coded line gives several keys
    std::string list;
    for (size_t line : lines) list += (list.empty() ? "" : ", ") + std::to_string(line);
    CurrentMessageSink().Show(
        TranslateText("Datum ~Датум ~~Датум ") + std::to_string(rows_.size()) + " [" + row_->Name + "]: " +
        given->written + TranslateText(" is given more than once (~ задан несколько раз (~~ задано кілька разів (") +
        (lines.size() > 1 ? TranslateText("lines ~строки ~~рядки ") : TranslateText("line ~строка ~~рядок ")) + list +
        ")");
  }
}

void TCatalogueLoader::CloseSection() {
  if (!row_) return;
  TEllipsoidParams& r = *row_;
  if (r.Refusal.empty()) ShowKeysGivenTwice();
  keysGiven_.clear();
  if (r.Refusal.empty()) {
    if (centralMeridianGiven_ && !ProjectionHasMeridianOfOrigin(r.projection)) {
      r.PM = r.PM - r.ZoneSizeD / 2;
      r.CurZone = 1;
      r.AZ = false;
    }
    if (!gridUnitGiven_)
      r.GridUnit = commentGridUnit_ > 0 ? commentGridUnit_ : r.projection == prLambertEllipsoid ? r.uC : 1.0L;
    r.GridUnit = ExactLengthFactor(r.GridUnit);
    if (!tie_.rows.empty()) ProcessSectionTiePoints(r, tie_);
    if (!affine_.IsIdentity()) {
      const Extended rx = DegToRad(affine_.rotationX), ry = DegToRad(affine_.rotationY);
      r.TieToAfter = {affine_.shiftN,
                      affine_.shiftE,
                      std::cos(rx) * affine_.scaleX,
                      std::sin(ry) * affine_.scaleY,
                      -std::sin(rx) * affine_.scaleX,
                      std::cos(ry) * affine_.scaleY};
      r.ShiftZ = affine_.shiftH;
      r.SlopeN = affine_.slopeN * 1e-6L;
      r.SlopeE = affine_.slopeE * 1e-6L;
      r.SlopeOriginN = affine_.slopeOriginN;
      r.SlopeOriginE = affine_.slopeOriginE;
      r.TieTrans = true;
      r.TransType = 3;
      r.ResInd = 1;
      r.MaxRes = 0;
    }
  }
  affine_ = TSectionAffine{};
  row_ = nullptr;
}

void TCatalogueLoader::RefuseValue(size_t index, const std::string& key) {
  const size_t fileLine = fileLineOf_[index];
  // A coded line is named, not shown decoded: its parameters stay unreadable.
  const std::string t = Trim(fileLines_[fileLine - 1]);
  const std::string shown = IsEncryptedLine(t) ? t.substr(0, t.find('=') + 1) + "…" : t;
  row_->Refusal = TranslateText("line ~строка ~~рядок ") + std::to_string(fileLine) + ": " + shown +
                  (badReason_.empty() ? TranslateText(" (the value of ~ (значение ~~ (значення ") + key +
                                            TranslateText(" cannot be read)~ не читается)~~ не читається)")
                                      : " (" + badReason_ + ")");
}

int TCatalogueLoader::ParseTieRow(const std::string& text, TTieRow& row, int& columns) {
  std::vector<std::string> pieces;
  int count = SplitTextPieces(text, BlankSeparators(), 10, pieces);
  if (count > 0 && pieces.back().empty()) --count;
  if (count != 4 && count != 6) {
    columns = count;
    return 1;
  }
  Extended v[6] = {0, 0, 0, 0, 0, 0};
  for (int k = 0; k < count; ++k)
    if (!ReadStrictNumber(pieces[static_cast<size_t>(k)], v[k])) return 2;
  columns = count;
  if (count == 4) row = TTieRow{{v[0], v[1], 0, v[2], v[3], 0}};
  else row = TTieRow{{v[0], v[1], v[2], v[3], v[4], v[5]}};
  return 0;
}

bool TCatalogueLoader::AddTieRow(const std::string& text, size_t index) {
  TTieRow row;
  int columns = 0;
  const int status = ParseTieRow(text, row, columns);
  badLine_ = index;
  if (status == 2) return false;  // a number that cannot be read: the key's own message
  if (status == 1) {
    badReason_ = TranslateText("a tie-point row holds 4 or 6 numbers~строка точки привязки содержит 4 или 6 чисел~~"
                               "рядок точки прив'язки містить 4 або 6 чисел");
    return false;
  }
  // Heights for some points and not for others cannot be fitted as one set.
  if (tie_.columns != 0 && columns != tie_.columns) {
    badReason_ = TranslateText("the tie-point rows before it hold ~строки точки привязки перед ней содержат ~~"
                               "рядки точки прив'язки перед ним містять ") +
                 std::to_string(tie_.columns) + TranslateText(" numbers~ чисел~~ чисел");
    return false;
  }
  tie_.columns = columns;
  tie_.rows.push_back(row);
  return true;
}

bool TCatalogueLoader::ReadTieBlock(size_t& index) {
  badKey_ = CatalogueKeyName(TCatalogueKey::TiePoints);
  // Every line up to the next header, key line or TiePoints line is a tie-point row (comments and
  // empty lines aside); a row that is not 4 or 6 numbers refuses the datum rather than ending the
  // block and leaving the rows after it unread.
  size_t read = 0, k = index + 1;
  for (; k < lines_.size(); ++k) {
    const std::string t = Trim(lines_[k]);
    if (IsComment(t)) continue;
    if (EndsTieBlock(t) || EqualsNoCase(t, CatalogueKeyName(TCatalogueKey::TiePoints))) break;
    if (!AddTieRow(t, k)) {
      index = k;
      return false;
    }
    ++read;
  }
  index = k - 1;  // the block's lines are not key lines
  if (read == 0) ShowTiePointsNotLoaded(row_->Name);
  return true;
}

bool TCatalogueLoader::ProcessKey(const std::string& line, size_t& index) {
  std::vector<std::string> pieces = SplitAll(line, '=');
  if (pieces.size() > 10) pieces.resize(10);
  badLine_ = index;
  badKey_ = Trim(pieces[0]);
  badReason_.clear();
  if (pieces.size() < 2) {
    if (EqualsNoCase(Trim(pieces[0]), CatalogueKeyName(TCatalogueKey::TiePoints))) return ReadTieBlock(index);
    // Numbers without a key are tie-point rows out of their block (after a key line that ended
    // it): they would be dropped without a word.
    std::vector<std::string> words;
    SplitTextPieces(line, BlankSeparators(), 1, words);
    Extended first = 0;
    if (!words.empty() && ReadStrictNumber(words[0], first)) {
      badReason_ = TranslateText(
          "numbers without a key; tie-point rows follow a TiePoints line with no key line between~"
          "числа без ключа; строки точек привязки идут после строки TiePoints без строк ключей между ними~~"
          "числа без ключа; рядки точок прив'язки йдуть після рядка TiePoints без рядків ключів між ними");
      return false;
    }
    return true;
  }
  const TCatalogueKeyEntry* entry = FindCatalogueKey(Trim(pieces[0]));
  if (!entry) return true;  // a key this program does not know
  if (entry->namedTwice) {
    TKeyLines& given = keysGiven_[UpperAscii(Trim(pieces[0]))];
    if (given.written.empty()) given.written = Trim(pieces[0]);
    given.fileLines.push_back(fileLineOf_[index]);
  }
  const TKeyText text{pieces[1], Trim(pieces[1]), line.substr(line.find('=') + 1)};
  TEllipsoidParams& r = *row_;
  switch (entry->value) {
    case TKeyValue::Real: return ReadStrictNumber(text.number, entry->affine ? affine_.*entry->affine : r.*entry->real);
    case TKeyValue::Angle: return ReadStrictAngle(text.number, r.*entry->real);
    case TKeyValue::Integer: {
      int64_t v;
      if (!ReadInt32(text.trimmed, v)) return false;
      r.*entry->integer = static_cast<int32_t>(v);
      return true;
    }
    case TKeyValue::Flag: {
      int64_t v;
      if (!ReadInt32(text.trimmed, v)) return false;
      r.*entry->flag = v >= 1;
      return true;
    }
    case TKeyValue::YesOrOne: r.*entry->flag = EqualsNoCase(text.trimmed, "YES") || text.trimmed == "1"; return true;
    case TKeyValue::One: r.*entry->flag = text.trimmed == "1"; return true;
    case TKeyValue::Text: r.*entry->text = text.trimmed; return true;
    case TKeyValue::Field: r.*entry->text = text.field; return true;
    case TKeyValue::RestOfLine: r.*entry->text = text.number; return true;
    case TKeyValue::Special: return ReadSpecialKey(entry->key, text, index);
    case TKeyValue::Coded: return true;  // a decoded line that looks coded is not decoded again
  }
  return true;
}

bool TCatalogueLoader::ReadSpecialKey(TCatalogueKey key, const TKeyText& text, size_t& index) {
  TEllipsoidParams& r = *row_;
  const std::string& trimmed = text.trimmed;
  auto number = [&](Extended& field) { return ReadStrictNumber(text.number, field); };
  switch (key) {
    case TCatalogueKey::GridUnit: return gridUnitGiven_ = ReadGridUnit(trimmed, text.number, r.GridUnit);
    case TCatalogueKey::Projection: {
      if (EqualsNoCase(trimmed, kProjectionWebMercatorWord)) {
        r.projection = prWebMercator;
        return true;
      }
      // A code this program has no projection for would convert as a transverse Mercator.
      int64_t code;
      if (!ReadInt32(trimmed, code)) return false;
      if (code >= prTransverseMercator && code <= prTransverseMercatorSouth) r.projection = static_cast<int32_t>(code);
      else if (code == 5560) r.projection = prTransverseMercator;
      else return false;
      return true;
    }
    case TCatalogueKey::PrimeMeridian:
      if (!number(r.PM)) return false;
      if (r.Name == "USK2000-3G") r.PM = 1.5L;
      primeMeridianGiven_ = true;
      return true;
    case TCatalogueKey::CentralMeridian: {
      Extended cm;
      if (!ReadStrictAngle(text.number, cm)) return false;
      if (ProjectionHasMeridianOfOrigin(r.projection)) {
        r.CM = cm;
      } else if (!primeMeridianGiven_) {
        r.PM = cm;
        centralMeridianGiven_ = true;
      }
      return true;
    }
    case TCatalogueKey::ZoneSize: {
      if (trimmed.empty()) return true;
      Extended size;
      if (!number(size)) return false;
      r.ZoneSizeD = size == 0 ? 6.0L : size;  // a width below 0 refuses the row with the other values
      return true;
    }
    case TCatalogueKey::Helmert: {
      if (EqualsNoCase(trimmed, kHelmertUCS2000Word)) {
        r.HC = UCS2000HelmertCoeffs();
        r.H2000 = true;
        r.HelmertGiven = true;
        return true;
      }
      r.H2000 = false;
      // Up to seven numbers apart by blanks or tabs; missing ones are 0, numbers beyond the seventh
      // are not read. An empty value gives no set.
      std::vector<std::string> parts;
      SplitTextPieces(text.number, BlankSeparators(), 64, parts);
      Extended v[7] = {0, 0, 0, 0, 0, 0, 0};
      int count = 0;
      for (const std::string& part : parts) {
        if (part.empty()) continue;
        Extended x;
        if (!ReadStrictNumber(part, x)) return false;
        if (count < 7) v[count] = x;
        ++count;
      }
      r.HC = HelmertFromFileUnits(v);
      r.HelmertGiven = count > 0;
      return true;
    }
    case TCatalogueKey::AreaOfUse: {
      std::vector<std::string> parts;
      SplitTextPieces(text.number, BlankSeparators(), 64, parts);
      std::vector<Extended> edges;
      for (const std::string& part : parts) {
        if (part.empty()) continue;
        Extended x;
        if (!ReadStrictNumber(part, x)) return false;
        edges.push_back(x);
      }
      if (edges.size() != 4) return false;
      r.Area = {true, edges[0], edges[1], edges[2], edges[3]};
      return true;
    }
    case TCatalogueKey::AffRotation:
      if (!number(affine_.rotationX)) return false;
      affine_.rotationY = affine_.rotationX;
      return true;
    case TCatalogueKey::AffScale:
      if (!number(affine_.scaleX)) return false;
      affine_.scaleY = affine_.scaleX;
      return true;
    case TCatalogueKey::TiePoints: return ReadTieBlock(index);
    // Each TiePoint… line adds its row, wherever it stands in the section.
    case TCatalogueKey::TiePoint: return AddTieRow(Trim(text.number), index);
    default: return true;
  }
}

bool TCatalogueLoader::ProcessLine(size_t& index) {
  const std::string line = Trim(lines_[index]);
  if (IsComment(line)) {
    if (row_ && commentGridUnit_ == 0) commentGridUnit_ = GridUnitOfComment(line);
    return true;
  }
  if (IsHeader(line)) {
    OpenSection(line);
    return true;
  }
  if (!row_) return true;                   // key lines before the first header
  if (!row_->Refusal.empty()) return true;  // the rest of a refused row's section is not read
  return ProcessKey(line, index);
}

void TCatalogueLoader::Run() {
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
  fileLines_ = std::move(lines_);
  lines_ = std::move(expanded);
  for (size_t i = 0; i < lines_.size(); ++i)
    if (!ProcessLine(i)) RefuseValue(badLine_, badKey_);
  CloseSection();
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

void UseBuiltInRows() { Rows() = {BuiltInKrassovskyRow(), BuiltInUTMRow()}; }

// Why the row's ellipsoid or projection values are impossible, or empty. A row that leaves the
// ellipsoid out (a or f 0 or missing) is a plane correction onto another datum's grid when it has
// one; without one it would silently convert as WGS 84.
std::string ValueFault(const TEllipsoidParams& r) {
  const bool ellipsoidLeftOut = r.a == 0 || r.inverse_f == 0;
  if (r.a < 0)
    return TranslateText(
        "a (the semi-major axis) is below 0~a (большая полуось) меньше 0~~a (велика піввісь) менша за 0");
  if (r.inverse_f < 0 || (r.inverse_f > 0 && r.inverse_f < 1))
    return TranslateText(
        "f (the inverse flattening) is below 1; a sphere is f=1~f (обратное сжатие) меньше 1; сфера — f=1~~"
        "f (обернене стиснення) менше за 1; сфера — f=1");
  if (ellipsoidLeftOut) {
    if (r.TieTrans) return {};
    return TranslateText(
        "no ellipsoid (a and f above 0) and no plane correction~нет эллипсоида (a и f больше 0) и нет плоской "
        "поправки~~немає еліпсоїда (a і f більші за 0) і немає плоскої поправки");
  }
  if (r.ZoneSizeD < 0) return TranslateText("the zone width is below 0~ширина зоны меньше 0~~ширина зони менша за 0");
  for (const Extended latitude : {r.PP, r.SP1, r.SP2})
    if (std::fabs(latitude) > 90)
      return TranslateText("a latitude beyond 90 degrees~широта больше 90 градусов~~широта понад 90 градусів");
  if (std::string fault = ProjectionFault(r); !fault.empty()) return fault;
  if (!(r.GridUnit > 0) || !std::isfinite(r.GridUnit))
    return TranslateText("the grid unit is 0 or below~единица сетки 0 или меньше~~одиниця сітки 0 або менша");
  if (!(r.HelmertAccuracy >= 0) && r.HelmertAccuracy != -1)
    return TranslateText("HelmertAccuracy is below 0~HelmertAccuracy меньше 0~~HelmertAccuracy менша за 0");
  if (!(r.GridAccuracy >= 0) && r.GridAccuracy != -1)
    return TranslateText("GridAccuracy is below 0~GridAccuracy меньше 0~~GridAccuracy менша за 0");
  if (const TAreaOfUse& area = r.Area; area.given) {
    const auto longitude = [](Extended v) { return std::fabs(v) <= 180; };
    const auto latitude = [](Extended v) { return std::fabs(v) <= 90; };
    if (!longitude(area.west) || !longitude(area.east) || !latitude(area.south) || !latitude(area.north) ||
        area.south > area.north)
      return TranslateText(
          "AreaOfUse is no box of west, south, east and north edges in degrees (longitudes within 180, latitudes "
          "within 90, south below north)~AreaOfUse — не рамка из западного, южного, восточного и северного краёв в "
          "градусах (долготы в пределах 180, широты в пределах 90, юг ниже севера)~~AreaOfUse — не рамка із "
          "західного, південного, східного та північного країв у градусах (довготи в межах 180, широти в межах 90, "
          "південь нижче півночі)");
  }
  return {};
}

// Rows whose values are impossible are refused in place (their numbers stay), and every refused
// row is named once.
void RefuseImpossibleRows(std::vector<TEllipsoidParams>& rows) {
  for (TEllipsoidParams& r : rows)
    if (r.Refusal.empty()) r.Refusal = ValueFault(r);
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

bool TAreaOfUse::Holds(Extended longitude, Extended latitude) const {
  if (!given) return true;
  if (!(latitude >= south && latitude <= north)) return false;
  const Extended lon = ReduceDegrees(longitude);
  // A longitude of -180 is reduced to 180: the west edge -180 holds it too.
  if (west <= east) return (lon >= west && lon <= east) || (lon == 180 && west == -180);
  return lon >= west || lon <= east;
}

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

std::string CatalogueWriteTarget(const std::string& path) {
  if (!FileOverride().empty() || UserDataFolder().empty() || UserDataFolder() == ProgramFolder() ||
      path != JoinPath(ProgramFolder(), "Datums.ini"))
    return path;
  const std::string user = JoinPath(UserDataFolder(), "Datums.ini");
  std::error_code ec;
  std::filesystem::create_directories(UserDataFolder(), ec);
  if (!std::filesystem::is_directory(UserDataFolder(), ec)) {
    CurrentMessageSink().Show(
        TranslateText(
            "The catalogue could not be copied to ~Не удалось скопировать каталог в ~~Каталог не вдалося скопіювати до ") +
        user);
    return {};
  }
  return user;
}

TCatalogueSource CatalogueSource() { return g_source; }

int RefusedDatumCount() {
  int n = 0;
  for (const TEllipsoidParams& r : DatumRows()) n += !r.Refusal.empty();
  return n;
}

std::string RefusedDatumMessage(int row) {
  if (row < 1 || row > DatumCount()) return {};
  const TEllipsoidParams& r = Datum(row);
  if (r.Refusal.empty()) return {};
  return TranslateText("Datum ~Датум ~~Датум ") + std::to_string(row) + " [" + r.Name + "]" +
         TranslateText(" is refused: ~ отклонён: ~~ відхилено: ") + r.Refusal;
}

bool LoadDatumCatalogueFromLines(const std::vector<std::string>& lines) {
  if (CountHeaders(lines) == 0) {
    g_source = TCatalogueSource::NoSection;
    UseBuiltInRows();
    return false;
  }
  g_source = TCatalogueSource::File;
  TCatalogueLoader loader(lines);
  loader.Run();
  std::vector<TEllipsoidParams> rows = loader.TakeRows();
  RefuseImpossibleRows(rows);
  for (auto& r : rows) {
    r.SecondaryNum = 0;
    // Most rows name no other row; looking for the empty name among all rows made a catalogue of
    // many sections take quadratic time.
    if (r.SecondaryName.empty()) continue;
    for (size_t k = 0; k < rows.size(); ++k)
      if (EqualsNoCase(rows[k].Name, r.SecondaryName)) r.SecondaryNum = static_cast<int32_t>(k + 1);
  }
  Rows() = std::move(rows);
  bool allUsable = true;
  for (int k = 1; k <= DatumCount(); ++k) {
    const std::string message = RefusedDatumMessage(k);
    if (message.empty()) continue;
    allUsable = false;
    CurrentMessageSink().Show(message);
  }
  return allUsable;
}

bool LoadDatumCatalogue() {
  std::vector<std::string> lines;
  const std::string path = CatalogueFilePath();
  const bool exists = FileExists(path);
  if (!exists || !ReadTextFileLines(path, lines)) {
    g_source = exists ? TCatalogueSource::Unreadable : TCatalogueSource::Missing;
    UseBuiltInRows();
    return false;
  }
  return LoadDatumCatalogueFromLines(lines);
}

bool IsPlaneOnlyRow(const TEllipsoidParams& row) {
  return row.Refusal.empty() && (row.a <= 0 || row.inverse_f <= 0) && row.TieTrans;
}

std::string PlaneOnlyRowMessage(int row) {
  if (row < 1 || row > DatumCount() || !IsPlaneOnlyRow(Datum(row))) return {};
  return TranslateText("Datum ~Датум ~~Датум ") + std::to_string(row) + " [" + Datum(row).Name + "]" +
         TranslateText(
             " is a plane correction without an ellipsoid: it converts grid coordinates into grid coordinates "
             "only~ — плоская поправка без эллипсоида: она пересчитывает только плоские координаты в плоские~~"
             " — плоска поправка без еліпсоїда: вона перераховує лише плоскі координати в плоскі");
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

std::vector<int> FindDatumRows(const std::string& name) {
  std::vector<int> found;
  const auto& rows = DatumRows();
  for (size_t k = 0; k < rows.size(); ++k)
    if (rows[k].Name == name) found.push_back(static_cast<int>(k + 1));
  return found;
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
  using K = TCatalogueKey;
  lines.push_back(CatalogueKeyLine(K::A, "6378245"));
  lines.push_back(CatalogueKeyLine(K::F, "298.3"));
  lines.push_back(CatalogueKeyLine(K::Scale, "1.0"));
  lines.push_back(CatalogueKeyLine(K::FalseEast, "300000"));
  lines.push_back(CatalogueKeyLine(K::FalseNorth, "0"));
  lines.push_back(CatalogueKeyLine(K::CentralMeridian, entry->centralMeridian));
  lines.push_back(CatalogueKeyLine(K::ZoneSize, "3"));
  lines.push_back(CatalogueKeyLine(K::AddZone, "0"));
  lines.push_back(CatalogueKeyLine(K::Helmert, kHelmertUCS2000Word));
  lines.push_back(CatalogueKeyLine(
      K::ArcGIS,
      "PROJCS[\"UA_UCS_2000/LCS_" + code +
          "\",GEOGCS[\"GCS_Ukraine_2000\",DATUM[\"D_Ukraine_2000\",SPHEROID[\"Krasovsky_1940\",6378245.0,298.3]],"
          "PRIMEM[\"Greenwich\",0.0],UNIT[\"Degree\",0.0174532925199433]],PROJECTION[\"Gauss_Kruger\"],"
          "PARAMETER[\"False_Easting\",300000.0],PARAMETER[\"False_Northing\",0.0],PARAMETER[\"Central_Meridian\"," +
          cm + "],PARAMETER[\"Scale_Factor\",1.0],PARAMETER[\"Latitude_Of_Origin\",0.0],UNIT[\"Meter\",1.0]]"));
  if (*entry->epsg) lines.push_back(CatalogueKeyLine(K::EPSG, entry->epsg));
  return true;
}

// The file's bytes with the lines added at the end in the file's own line end (that of its first
// line; CR LF for a file of one line) and, for a UTF-16 file (by its byte-order mark), its encoding;
// for any other file the added bytes go in as they are (the caller brings them into the file's
// single-byte code page).
std::string WithLinesAppended(const std::string& bytes, const std::vector<std::string>& added) {
  const bool utf16le = bytes.size() >= 2 && bytes[0] == '\xFF' && bytes[1] == '\xFE';
  const bool utf16be = bytes.size() >= 2 && bytes[0] == '\xFE' && bytes[1] == '\xFF';
  const auto unit = [&](size_t i) -> char {  // the code unit at character position i, ASCII only
    if (utf16le) return bytes[2 + 2 * i + 1] == 0 ? bytes[2 + 2 * i] : '\1';
    if (utf16be) return bytes[2 + 2 * i] == 0 ? bytes[2 + 2 * i + 1] : '\1';
    return bytes[i];
  };
  const size_t units = (utf16le || utf16be) ? (bytes.size() - 2) / 2 : bytes.size();
  std::string eol = "\r\n";
  for (size_t i = 0; i < units; ++i) {
    if (unit(i) == '\n') {
      eol = i > 0 && unit(i - 1) == '\r' ? "\r\n" : "\n";
      break;
    }
    if (unit(i) == '\r') {
      eol = i + 1 < units && unit(i + 1) == '\n' ? "\r\n" : "\r";
      break;
    }
  }
  std::string text;
  if (units > 0 && unit(units - 1) != '\n' && unit(units - 1) != '\r') text += eol;
  for (const std::string& line : added) text += line + eol;
  if (!utf16le && !utf16be) return bytes + text;
  std::string out = bytes.size() % 2 ? bytes.substr(0, bytes.size() - 1) : bytes;
  const auto unitOut = [&](uint32_t u) {
    const char lo = static_cast<char>(u & 0xFF), hi = static_cast<char>(u >> 8);
    out += utf16le ? lo : hi;
    out += utf16le ? hi : lo;
  };
  // The added text is UTF-8: each character becomes one code unit, or a surrogate pair beyond the
  // basic plane. A byte that starts no UTF-8 character is written as a code unit of its own.
  for (size_t i = 0; i < text.size();) {
    const auto b = static_cast<unsigned char>(text[i]);
    const int extra = b >= 0xF0 && b < 0xF8 ? 3 : b >= 0xE0 ? 2 : b >= 0xC0 ? 1 : 0;
    uint32_t cp = extra == 3 ? b & 0x07u : extra == 2 ? b & 0x0Fu : extra == 1 ? b & 0x1Fu : b;
    size_t k = 1;
    for (; k <= static_cast<size_t>(extra) && i + k < text.size(); ++k)
      cp = (cp << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3Fu);
    i += k;
    if (cp >= 0x10000) {
      cp -= 0x10000;
      unitOut(0xD800 + (cp >> 10));
      unitOut(0xDC00 + (cp & 0x3FF));
    } else {
      unitOut(cp);
    }
  }
  return out;
}

bool CatalogueFileHoldsSection(const std::vector<std::string>& lines, const std::string& name) {
  return HoldsSection(lines, name);
}

int FindOrCreateRegionalDatum(const std::string& name) { return FindOrCreateRegionalDatumWithOutcome(name).row; }

TRegionalResult FindOrCreateRegionalDatumWithOutcome(const std::string& name) {
  using O = TRegionalOutcome;
  TRegionalResult result;
  const std::string path = CatalogueFilePath();
  result.file = path;
  if ((result.row = FindDatum(name)) > 0) {
    result.outcome = O::Found;
    return result;
  }
  std::vector<std::string> added;
  if (name.compare(0, 4, "MSK-") != 0 || !AppendRegionalSection(name, added)) return result;
  std::vector<std::string> lines;
  if (FileExists(path) && !ReadTextFileLines(path, lines)) {  // never overwrite what we could not read
    result.outcome = O::ReadFailed;
    return result;
  }
  // A section the file already holds is not appended again (the catalogue in memory may be older
  // than the file).
  result.outcome = O::FileHeldIt;
  if (!HoldsSection(lines, name)) {
    std::string bytes;
    if (FileExists(path) && !ReadBinaryFile(path, bytes)) {
      result.outcome = O::ReadFailed;
      return result;
    }
    const std::string target = CatalogueWriteTarget(path);
    if (!target.empty()) result.file = target;
    if (target.empty() || !WriteFileAtomic(target, WithLinesAppended(bytes, added))) {
      result.outcome = O::WriteFailed;
      return result;
    }
    result.outcome = O::Created;
  }
  LoadDatumCatalogue();
  result.row = FindDatum(name);
  if (result.row <= 0) result.outcome = O::NotLoaded;
  return result;
}

const std::vector<std::string>& RegionalDatumNames() {
  static const std::vector<std::string> names = {"MSK-01", "MSK-05", "MSK-07", "MSK-12", "MSK-14", "MSK-18", "MSK-21",
                                                 "MSK-23", "MSK-26", "MSK-32", "MSK-35", "MSK-44", "MSK-46", "MSK-48",
                                                 "MSK-51", "MSK-53", "MSK-56", "MSK-59", "MSK-61", "MSK-63", "MSK-65",
                                                 "MSK-68", "MSK-71", "MSK-73", "MSK-74", "MSK-80", "MSK-85"};
  return names;
}

}  // namespace pelorin
