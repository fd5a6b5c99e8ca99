// Point lines: a name, one separator, then numbers in any layout; hemisphere letters N/S/E/W;
// degrees-minutes-seconds with the sign carried by every part. Output lines are fixed-width
// fields joined by two tabs, always with a decimal point.
// A word without a digit (a lone sign, the rest of a name with blanks) is no number at all rather
// than a 0, so words in a name cannot shift the coordinates; a piece with a digit that is not one
// number as written ("50d30", "5452199.O32", "1e400", full-width digits) and the words nan and inf
// make the line unreadable rather than turn into other numbers; a hemisphere letter counts where it
// stands alone or at one end of a number, never inside a word or as the E of an exponent; lines are
// cut by characters, not bytes; angles are rounded before they are split into their parts.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "support/number_format.h"
#include "support/strings.h"
#include "translation/point_translator.h"

namespace pelorin {
namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Name up to the first separator; the rest after that one separator character.
void SplitName(std::string_view text, const TCharSet& separators, std::string_view& name, std::string_view& rest) {
  size_t i = 0;
  while (i < text.size() && !separators.Contains(static_cast<unsigned char>(text[i]))) ++i;
  name = text.substr(0, i);
  rest = i < text.size() ? text.substr(i + 1) : std::string_view{};
}

// How the characters after the name are read. Numbers and words are pieces between gaps; a gap is
// made of blanks and marks (ASCII punctuation other than the signs, the point and the comma, and
// the degree, minute and second signs, quotes and wide blanks of other scripts). Letters of any
// script belong to a piece, so a letter typed for a digit ("5452199.O32", with a Cyrillic O too)
// spoils its number instead of splitting it in two.
enum TCharKind : uint8_t { ckPiece, ckDigit, ckGap, ckComma, ckHigh };

struct TCharKinds {
  std::array<TCharKind, 256> kind{};
  constexpr TCharKinds() {
    for (int c = 0; c < 256; ++c) {
      const bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
      kind[c] = c >= 0x80 ? ckHigh : (letter || c == '+' || c == '-' || c == '.') ? ckPiece : ckGap;
    }
    for (int c = '0'; c <= '9'; ++c) kind[c] = ckDigit;
    kind[static_cast<unsigned char>(',')] = ckComma;
  }
};
constexpr TCharKinds kCharKinds;

TCharKind KindOf(char c) { return kCharKinds.kind[static_cast<unsigned char>(c)]; }

bool Follows(std::string_view text, size_t i, std::string_view bytes) { return text.substr(i, bytes.size()) == bytes; }

// The length of the mark that starts at text[i] (a character outside ASCII), 0 when there is none.
size_t HighMarkLength(std::string_view text, size_t i) {
  static constexpr std::string_view kMarks[] = {
      "\u00B0", "\u00BA", "\u00B4", "\u00A0", "\u02DA", "\u02B9", "\u02BA", "\u2018",
      "\u2019", "\u201C", "\u201D", "\u2032", "\u2033", "\u2009", "\u202F", "\u3000"};
  for (std::string_view mark : kMarks)
    if (Follows(text, i, mark)) return mark.size();
  return 0;
}

// A digit of another script (full-width, Arabic-Indic) starts at text[i].
bool IsForeignDigit(std::string_view text, size_t i) {
  if (i + 1 >= text.size()) return false;
  const auto b0 = static_cast<unsigned char>(text[i]), b1 = static_cast<unsigned char>(text[i + 1]);
  if (b0 == 0xD9) return b1 >= 0xA0 && b1 <= 0xA9;  // U+0660..U+0669
  if (b0 == 0xDB) return b1 >= 0xB0 && b1 <= 0xB9;  // U+06F0..U+06F9
  if (b0 == 0xEF && b1 == 0xBC && i + 2 < text.size()) {
    const auto b2 = static_cast<unsigned char>(text[i + 2]);
    return b2 >= 0x90 && b2 <= 0x99;  // U+FF10..U+FF19
  }
  return false;
}

constexpr std::string_view kMinusSign = "\u2212";

bool IsHemisphereLetter(char c) { return c == 'N' || c == 'S' || c == 'E' || c == 'W'; }

// How often each hemisphere letter stands in a text, up to two (a pair line has two points).
struct THemisphereLetters {
  uint8_t n = 0, s = 0, e = 0, w = 0;
  void Count(char c) {
    uint8_t& counter = c == 'N' ? n : c == 'S' ? s : c == 'E' ? e : w;
    if (counter < 2) ++counter;
  }
};

// "nan", "inf", "infinity" in any letter case, with or without a sign.
bool IsNotANumberWord(std::string_view piece) {
  if (!piece.empty() && (piece[0] == '+' || piece[0] == '-')) piece.remove_prefix(1);
  else if (piece.starts_with(kMinusSign)) piece.remove_prefix(kMinusSign.size());
  auto is = [&](std::string_view word) {
    if (piece.size() != word.size()) return false;
    for (size_t k = 0; k < word.size(); ++k)
      if ((piece[k] | 0x20) != word[k]) return false;
    return true;
  };
  return is("nan") || is("inf") || is("infinity");
}

// The gaps between pieces, by the line's comma rule: commaSeparates when commas separate numbers,
// else a comma between two digits is a decimal comma and belongs to its number.
class TPieceBounds {
 public:
  TPieceBounds(std::string_view text, bool commaSeparates) : text_(text), commaSeparates_(commaSeparates) {}
  bool CommaBetweenDigits(size_t i) const {
    return i > 0 && i + 1 < text_.size() && IsDigit(text_[i - 1]) && IsDigit(text_[i + 1]);
  }
  bool DecimalComma(size_t i) const { return !commaSeparates_ && text_[i] == ',' && CommaBetweenDigits(i); }
  // The length of the gap character (or mark) at text[i]; 0 when a piece goes on there.
  size_t GapLength(size_t i) const {
    switch (KindOf(text_[i])) {
      case ckGap: return 1;
      case ckComma: return DecimalComma(i) ? 0 : 1;
      case ckHigh: return HighMarkLength(text_, i);
      default: return 0;
    }
  }
  bool EndsPiece(size_t i) const { return i >= text_.size() || GapLength(i) != 0; }

 private:
  std::string_view text_;
  bool commaSeparates_;
};

// A piece that holds a digit is one number as written: a sign ('+', '-' or the minus sign U+2212),
// digits with a point (or the decimal comma the line allows), an exponent, and at most one
// hemisphere letter in front of it or behind it. Reads such a number starting at text[i] and returns
// the end of its piece, or 0 when the piece at i is no such number.
size_t ReadNumberAt(std::string_view text, size_t i, const TPieceBounds& bounds, Extended& value, bool& negative,
                    THemisphereLetters& letters) {
  const size_t n = text.size();
  const bool letterInFront = IsHemisphereLetter(text[i]);
  const size_t front = i;
  if (letterInFront) ++i;
  negative = false;
  if (i < n && (text[i] == '+' || text[i] == '-')) {
    negative = text[i++] == '-';
  } else if (Follows(text, i, kMinusSign)) {
    negative = true;
    i += kMinusSign.size();
  }
  const size_t body = i;
  while (i < n && (IsDigit(text[i]) || text[i] == '.' || (text[i] == ',' && bounds.DecimalComma(i)))) ++i;
  if (i < n && (text[i] == 'e' || text[i] == 'E')) {
    size_t j = i + 1;
    if (j < n && (text[j] == '+' || text[j] == '-')) ++j;
    if (j < n && IsDigit(text[j])) {  // an exponent; an E with no digits after it is a letter
      while (j < n && IsDigit(text[j])) ++j;
      i = j;
    }
  }
  const size_t bodyEnd = i;
  size_t end = i;
  bool letterBehind = false;
  if (!bounds.EndsPiece(end)) {
    letterBehind = !letterInFront && IsHemisphereLetter(text[end]) && bounds.EndsPiece(end + 1);
    if (!letterBehind) return 0;
    ++end;
  }
  int err = 0;
  const Extended v = ParseNumber(text.substr(body, bodyEnd - body), err);
  if (err != 0) return 0;
  if (letterInFront) letters.Count(text[front]);
  if (letterBehind) letters.Count(text[bodyEnd]);
  value = negative ? -v : v;
  return end;
}

// Reads the numbers after a point's name; at most max are stored, the whole text is checked.
// Returns the count, or -1 when a piece that should be a number is none (the line is unreadable).
// commaSeparates: commas separate numbers (else a comma between two digits is a decimal comma).
// commaUsed is set when a comma stood between two numbers.
int ScanNumbers(std::string_view text, int max, bool commaSeparates, std::vector<Extended>& numbers,
                std::vector<bool>& positive, THemisphereLetters& letters, bool& commaUsed) {
  numbers.clear();
  positive.clear();
  commaUsed = false;
  const size_t n = text.size();
  const TPieceBounds bounds(text, commaSeparates);
  int count = 0;
  // A separating comma between two digits while other numbers of the line stand apart without a
  // comma: a decimal comma cannot be told from a separator ("50,5 30.25"), so the line is unreadable.
  bool tightComma = false, numberBefore = false, commaInGap = false, gapWithoutComma = false;
  // A sign standing apart just before a number ("- 3"): whether it belongs to the number is a guess.
  bool loneSign = false;
  size_t i = 0;
  while (i < n) {
    if (const size_t gap = bounds.GapLength(i)) {
      if (text[i] == ',') {
        commaInGap = true;
        tightComma = tightComma || bounds.CommaBetweenDigits(i);
      }
      i += gap;
      continue;
    }
    Extended value = 0;
    bool negative = false;
    if (const size_t end = ReadNumberAt(text, i, bounds, value, negative, letters)) {
      if (loneSign) return -1;
      i = end;
      if (numberBefore) {
        if (commaInGap) commaUsed = true;
        else gapWithoutComma = true;
      }
      numberBefore = true;
      commaInGap = false;
      if (count < max) {
        numbers.push_back(value);
        positive.push_back(!negative);
        ++count;
      }
      continue;
    }
    // Not a number: a word, a lone sign or point (no number at all), or a spoilt number.
    const size_t start = i;
    bool hasDigit = false, foreignDigit = false;
    for (; !bounds.EndsPiece(i); ++i) {
      hasDigit = hasDigit || IsDigit(text[i]);
      foreignDigit = foreignDigit || IsForeignDigit(text, i);
    }
    const std::string_view piece = text.substr(start, i - start);
    if (hasDigit || foreignDigit || IsNotANumberWord(piece)) return -1;
    if (piece.size() == 1 && IsHemisphereLetter(piece[0])) letters.Count(piece[0]);
    loneSign = piece == "-" || piece == "+" || piece == kMinusSign;
  }
  if (commaSeparates && tightComma && gapWithoutComma) return -1;
  return count;
}

TDMSFormat SignedDms(Extended d, Extended m, Extended s, bool negative) {
  TDMSFormat r;
  r.D = static_cast<int32_t>(RoundHalfEven(d));
  r.M = static_cast<int32_t>(RoundHalfEven(m));
  r.S = s;
  if (negative) {
    r.D = -std::abs(r.D);
    r.M = -std::abs(r.M);
    r.S = -std::fabs(r.S);
  }
  return r;
}

// Latitude/longitude sign state: 0 not set by a letter, +1 or -1 when set.
struct THemisphere {
  int latitude = 0, longitude = 0;
};

bool IsNegative(int letterSign, bool numberSign) { return letterSign != 0 ? letterSign < 0 : !numberSign; }

TDMSPoint DmsFromNumbers(const std::vector<Extended>& n, const std::vector<bool>& sign, size_t first,
                         const THemisphere& h) {
  TDMSPoint p;
  p.B = SignedDms(n[first], n[first + 1], n[first + 2], IsNegative(h.latitude, sign[first]));
  p.L = SignedDms(n[first + 3], n[first + 4], n[first + 5], IsNegative(h.longitude, sign[first + 3]));
  p.H = n[first + 6];
  return p;
}

// The angle is rounded to the printed microseconds before it is split, so 59.9999999 seconds carry
// into the minute instead of printing as 60.000000, and an angle that rounds to zero has no minus.
// A magnitude beyond the integer range (never a real angle) is printed part by part.
std::string DmsText(const TDMSFormat& v) {
  constexpr uint64_t kMicro = 1000000, kMinute = 60 * kMicro, kDegree = 60 * kMinute;
  const Extended seconds = v.D * 3600.0L + v.M * 60.0L + v.S;
  const Extended scaled = std::fabs(seconds) * kMicro + 0.5L;
  if (!(scaled < 1.8e19L)) {
    std::string s = (v.D < 0 || v.M < 0 || v.S < 0) ? "-" : "";
    return s + std::to_string(std::abs(v.D)) + FormatFixedWidth(std::abs(v.M), 3, 0) +
           FormatFixedWidth(std::fabs(v.S), 10, 6);
  }
  const uint64_t micro = static_cast<uint64_t>(scaled);
  std::string s = (seconds < 0 && micro > 0) ? "-" : "";
  s += std::to_string(micro / kDegree);
  s += FormatFixedWidth(static_cast<Extended>(micro % kDegree / kMinute), 3, 0);
  s += FormatFixedWidth(static_cast<Extended>(micro % kMinute) / kMicro, 10, 6);
  return s;
}

TDMSPoint DmsFromAngles(const T3D& p, uint8_t format) {
  return {DegreesToDms(AngleUnitToDegrees(p.X, format)), DegreesToDms(AngleUnitToDegrees(p.Y, format)), p.Z};
}

// Between the fields of a result line.
constexpr std::string_view kFieldGap = "\t\t";

// The three numbers of a result line, 13 characters wide and two tabs apart, put together in one
// buffer and appended at once (a file run formats millions of them).
void AppendNumberFields(std::string& line, const T3D& p, int decimals) {
  char fields[3 * kFixedWidthRoom + 2 * kFieldGap.size()];
  char* end = fields;
  const Extended values[] = {p.X, p.Y, p.Z};
  for (const Extended& v : values) {
    if (&v != values) end = std::copy(kFieldGap.begin(), kFieldGap.end(), end);
    const size_t length = FixedWidthInto(end, v, 13, decimals);
    if (length == 0) {  // a value printf writes
      line.append(fields, static_cast<size_t>(end - fields));
      AppendFixedWidth(line, v, 13, decimals);
      end = fields;
      continue;
    }
    end += length;
  }
  line.append(fields, static_cast<size_t>(end - fields));
}

bool IsDmsSide(const TGeoPointParams& side) { return side.cType == ctGeographic && side.fAngle == afDMS; }

// The numbers of a line by the comma rule of the reading: a comma separates numbers when the
// source's separators hold one or the line has a decimal point (and a line whose commas did separate
// its numbers makes the comma a source separator for the lines after it); otherwise a comma between
// two digits is a decimal comma.
int ReadLineNumbers(TGeoPointParams& source, std::string_view text, int max, std::vector<Extended>& numbers,
                    std::vector<bool>& signs, THemisphereLetters& letters) {
  const bool separator = source.Separators.Contains(',');
  const bool hasPoint = !separator && text.find('.') != std::string_view::npos;
  bool commaUsed = false;
  const int count = ScanNumbers(text, max, separator || hasPoint, numbers, signs, letters, commaUsed);
  if (count >= 0 && hasPoint && commaUsed) source.Separators.Add(',');  // lasts for later lines
  return count;
}

}  // namespace

bool TrimPointLine(std::string_view line, std::string_view& trimmed) {
  trimmed = TrimmedView(line);
  return !trimmed.empty() && trimmed[0] != ';';
}

bool TrimPointLine(const std::string& line, std::string& trimmed) {
  std::string_view view;
  const bool point = TrimPointLine(line, view);
  trimmed.assign(view);
  return point;
}

int TPointTranslator::SplitNumbers(std::string_view text, int max, std::vector<Extended>& numbers,
                                   std::vector<bool>& signs) {
  THemisphereLetters letters;
  return ReadLineNumbers(spParams, text, max, numbers, signs, letters);
}

TGeoPointParams& TPointTranslator::ReadingSide() {
  if (Mode >= 1) {
    if (wType == 1) return spEllParams;
    if (wType == 2) return dpEllParams;
  }
  return spParams;
}

TPointTranslator::TPointTextParts TPointTranslator::SplitPointText(std::string_view text, const TCharSet& separators) {
  TPointTextParts parts;
  std::string_view rest;
  SplitName(text, separators, parts.name, rest);
  if (rest.empty()) {
    Error = errPointText;
    return parts;
  }
  THemisphereLetters letters;
  parts.count = ReadLineNumbers(spParams, rest, 10, scratchNumbers_, scratchSigns_, letters);
  if (letters.n) parts.latitudeSign = +1;
  if (letters.s) parts.latitudeSign = -1;
  if (letters.e) parts.longitudeSign = +1;
  if (letters.w) parts.longitudeSign = -1;
  parts.dms = IsDmsSide(ReadingSide());
  Error = parts.count < (parts.dms ? 7 : 2) ? errPointText : errNone;
  return parts;
}

T3D TPointTranslator::PlainReading(const TPointTextParts& parts) const {
  const std::vector<Extended>& n = scratchNumbers_;
  return {n[0], n[1], parts.count > 2 ? n[2] : 0};
}

TDMSPoint TPointTranslator::DmsReading(const TPointTextParts& parts) const {
  return DmsFromNumbers(scratchNumbers_, scratchSigns_, 0, THemisphere{parts.latitudeSign, parts.longitudeSign});
}

TGeoPoint TPointTranslator::SplitGeoPointComponents(std::string_view text, const TCharSet& separators) {
  TGeoPoint result;
  const TPointTextParts parts = SplitPointText(text, separators);
  result.Name.assign(parts.name);
  if (Error != errNone) return result;
  if (!parts.dms) {
    result.P3 = PlainReading(parts);
  } else {
    result.dmsP = DmsReading(parts);
    result.cType = 1;  // marks a DMS reading
  }
  return result;
}

TGeoPoint2 TPointTranslator::SplitGeoPointComponents2(std::string_view text, const TCharSet& separators) {
  TGeoPoint2 result;
  std::string_view name;
  std::string_view restView;
  SplitName(text, separators, name, restView);
  result.Name.assign(name);
  std::vector<Extended>& n = scratchNumbers_;
  std::vector<bool>& sign = scratchSigns_;
  THemisphereLetters letters;
  const int count = ReadLineNumbers(spParams, restView, 20, n, sign, letters);
  // The first of each letter belongs to the first point, a second one to the second point.
  THemisphere first, second;
  if (letters.n >= 1) first.latitude = +1;
  if (letters.n >= 2) second.latitude = +1;
  if (letters.s >= 1) first.latitude = -1;
  if (letters.s >= 2) second.latitude = -1;
  if (letters.e >= 1) first.longitude = +1;
  if (letters.e >= 2) second.longitude = +1;
  if (letters.w >= 1) first.longitude = -1;
  if (letters.w >= 2) second.longitude = -1;
  if (count <= 0) {
    Error = errPointText;
    return result;
  }
  Error = errNone;
  if (!IsDmsSide(spEllParams)) {
    if (Mode == modeAffineList && count == 4) {
      result.P31 = {n[0], n[1], 0};
      result.P32 = {n[2], n[3], 0};
    } else if ((Mode == modeAffineList && count == 6) || (Mode != modeAffineList && count >= 6)) {
      result.P31 = {n[0], n[1], n[2]};
      result.P32 = {n[3], n[4], n[5]};
    } else {
      Error = errPointText;
    }
    return result;
  }
  if (count < 14) {
    Error = errPointText;
    return result;
  }
  result.dmsP1 = DmsFromNumbers(n, sign, 0, first);
  result.dmsP2 = DmsFromNumbers(n, sign, 7, second);
  result.cType = 1;
  return result;
}

// Straight from the parts into the side: no point record in between, whose copies cost more than
// the reading itself in a file run.
bool TPointTranslator::ReadPointText(TGeoPointParams& side) {
  side.DMSPoint = TDMSPoint{};
  side.P3 = T3D{};
  const TPointTextParts parts = SplitPointText(side.pText, side.Separators);
  if (Error != errNone) return false;
  side.pName.assign(parts.name);
  if (side.cType != ctGeographic) {
    if (!parts.dms) side.P3 = PlainReading(parts);
  } else if (side.fAngle != afDMS) {
    if (!parts.dms) {
      side.P3 = PlainReading(parts);
      // A hemisphere letter gives the sign of its angle (latitude first), as in a DMS text.
      if (parts.latitudeSign != 0) side.P3.X = std::copysign(side.P3.X, static_cast<Extended>(parts.latitudeSign));
      if (parts.longitudeSign != 0) side.P3.Y = std::copysign(side.P3.Y, static_cast<Extended>(parts.longitudeSign));
    }
    side.DMSPoint = DmsFromAngles(side.P3, side.fAngle);
  } else {
    if (parts.dms) side.DMSPoint = DmsReading(parts);
    side.P3 = DmsPointToDegrees(side.DMSPoint);
  }
  return true;
}

bool TPointTranslator::ReadPairText(const std::string& line) {
  spEllParams.DMSPoint = dpEllParams.DMSPoint = TDMSPoint{};
  spEllParams.P3 = dpEllParams.P3 = T3D{};
  TGeoPoint2 p = SplitGeoPointComponents2(CutToCharacters(line, kMaxPointText), spEllParams.Separators);
  if (Error != errNone) return false;
  spEllParams.pName = dpEllParams.pName = p.Name;
  const bool markedDms = p.cType == 1;
  if (spEllParams.cType != ctGeographic) {
    spEllParams.P3 = markedDms ? T3D{} : p.P31;
    dpEllParams.P3 = markedDms ? T3D{} : p.P32;
  } else if (spEllParams.fAngle != afDMS) {
    spEllParams.P3 = p.P31;
    dpEllParams.P3 = p.P32;
    spEllParams.DMSPoint = DmsFromAngles(p.P31, spEllParams.fAngle);
    dpEllParams.DMSPoint = DmsFromAngles(p.P32, spEllParams.fAngle);
  } else {
    spEllParams.DMSPoint = markedDms ? p.dmsP1 : TDMSPoint{};
    dpEllParams.DMSPoint = markedDms ? p.dmsP2 : TDMSPoint{};
    spEllParams.P3 = DmsPointToDegrees(spEllParams.DMSPoint);
    dpEllParams.P3 = DmsPointToDegrees(dpEllParams.DMSPoint);
  }
  return true;
}

void TPointTranslator::SetSourcePointText(std::string_view line) {
  CutToCharactersInto(line, kMaxPointText, spParams.pText);
  if (!ReadPointText(spParams)) {
    dpParams.pText = spParams.pText;
    Error = errPointText;
    return;
  }
  ConvertSourceReading();  // the point as ReadPointText left it, as SetSourcePoint would store it
}

TGeoPoint TPointTranslator::GetSourcePoint() const {
  TGeoPoint p;
  p.Name = spParams.pName;
  p.cType = spParams.cType;
  if (IsDmsSide(spParams)) p.dmsP = spParams.DMSPoint;
  else p.P3 = spParams.P3;
  return p;
}

TGeoPoint TPointTranslator::GetDestPoint() const {
  TGeoPoint p;
  p.Name = dpParams.pName;
  p.cType = dpParams.cType;
  if (IsDmsSide(dpParams)) p.dmsP = dpParams.DMSPoint;
  else p.P3 = dpParams.P3;
  return p;
}

void TPointTranslator::FormatDestText() {
  const TGeoPointParams& d = dpParams;
  std::string& line = dpParams.pText;
  line.assign(d.pName);
  line += kFieldGap;
  if (d.cType == ctGeographic && d.fAngle == afDMS) {
    line += DmsText(d.DMSPoint.B);
    line += kFieldGap;
    line += DmsText(d.DMSPoint.L);
    line += kFieldGap;
    AppendFixedWidth(line, d.DMSPoint.H, 13, 3);
  } else {
    const int decimals = d.cType == ctGeographic ? 8 : 3;
    AppendNumberFields(line, d.P3, decimals);
  }
  CutToCharactersInPlace(line, kMaxPointText);
}

}  // namespace pelorin
