// Point lines: a name, one separator, then numbers in any layout; hemisphere letters N/S/E/W;
// degrees-minutes-seconds with the sign carried by every part. Output lines are fixed-width
// fields joined by two tabs, always with a decimal point.
// Departures for soundness: a run of number characters without a digit (the "e" of a word, a lone
// sign) is no number at all rather than a 0, so words in a name cannot shift the coordinates; lines
// are cut by characters, not bytes; angles are rounded before they are split into their parts.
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

// The characters a number can hold; the comma only in a text without a point (with a point, a comma
// separates).
struct TNumberCharTable {
  std::array<bool, 256> withoutComma{}, withComma{};
  constexpr TNumberCharTable() {
    for (unsigned char c : std::string_view("0123456789+-.Ee")) withoutComma[c] = withComma[c] = true;
    withComma[static_cast<unsigned char>(',')] = true;
  }
};
constexpr TNumberCharTable kNumberChars;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Name up to the first separator; the rest after that one separator character.
void SplitName(std::string_view text, const TCharSet& separators, std::string_view& name, std::string_view& rest) {
  size_t i = 0;
  while (i < text.size() && !separators.Contains(static_cast<unsigned char>(text[i]))) ++i;
  name = text.substr(0, i);
  rest = i < text.size() ? text.substr(i + 1) : std::string_view{};
}

bool HasHemisphereLetter(std::string_view text) {
  // Numbers and blanks lie below 0x40, the letters above: eight bytes at a time that hold none of
  // those are passed over with one test.
  constexpr uint64_t kHighBits = 0xC0C0C0C0C0C0C0C0ull;
  size_t i = 0;
  for (; i + 8 <= text.size(); i += 8) {
    uint64_t word;
    std::memcpy(&word, text.data() + i, 8);
    if (word & kHighBits) break;
  }
  for (; i < text.size(); ++i) {
    const char c = text[i];
    if (c == 'N' || c == 'S' || c == 'E' || c == 'W') return true;
  }
  return false;
}

// Removes the first occurrence of the letter; true when there was one.
bool TakeLetter(std::string& text, char letter) {
  size_t p = text.find(letter);
  if (p == std::string::npos) return false;
  text.erase(p, 1);
  return true;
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
  numbers.clear();
  signs.clear();
  const bool hasPoint = text.find('.') != std::string_view::npos;
  if (hasPoint && text.find(',') != std::string_view::npos && !spParams.Separators.Contains(','))
    spParams.Separators.Add(',');  // lasts for later lines
  const std::array<bool, 256>& isNumberChar = hasPoint ? kNumberChars.withoutComma : kNumberChars.withComma;
  auto numberChar = [&](size_t i) { return isNumberChar[static_cast<unsigned char>(text[i])]; };
  size_t i = 0;
  while (i < text.size() && static_cast<int>(numbers.size()) < max) {
    while (i < text.size() && !numberChar(i)) ++i;
    const size_t start = i;
    bool hasDigit = false;
    for (; i < text.size() && numberChar(i); ++i) hasDigit = hasDigit || IsDigit(text[i]);
    if (i == start) break;
    if (!hasDigit) continue;  // the "e" of a word, a lone sign: not a number at all
    const std::string_view piece = text.substr(start, i - start);
    int err = 0;
    const Extended v = ParseNumber(piece, err);
    numbers.push_back(err == 0 ? v : 0);
    signs.push_back(piece[0] != '-');
  }
  return static_cast<int>(numbers.size());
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
  if (HasHemisphereLetter(rest)) {
    std::string& letters = scratchText_;
    letters.assign(rest);
    if (TakeLetter(letters, 'N')) parts.latitudeSign = +1;
    if (TakeLetter(letters, 'S')) parts.latitudeSign = -1;
    if (TakeLetter(letters, 'E')) parts.longitudeSign = +1;
    if (TakeLetter(letters, 'W')) parts.longitudeSign = -1;
    rest = letters;
  }
  if (rest.empty()) {
    Error = errPointText;
    return parts;
  }
  parts.count = SplitNumbers(rest, 10, scratchNumbers_, scratchSigns_);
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
  std::string& rest = scratchText_;
  rest.assign(restView);
  THemisphere first, second;
  if (TakeLetter(rest, 'N')) first.latitude = +1;
  if (TakeLetter(rest, 'N')) second.latitude = +1;
  if (TakeLetter(rest, 'S')) first.latitude = -1;
  if (TakeLetter(rest, 'S')) second.latitude = -1;
  if (TakeLetter(rest, 'E')) first.longitude = +1;
  if (TakeLetter(rest, 'E')) second.longitude = +1;
  if (TakeLetter(rest, 'W')) first.longitude = -1;
  if (TakeLetter(rest, 'W')) second.longitude = -1;
  std::vector<Extended>& n = scratchNumbers_;
  std::vector<bool>& sign = scratchSigns_;
  int count = SplitNumbers(rest, 20, n, sign);
  if (count == 0) {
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
    if (!parts.dms) side.P3 = PlainReading(parts);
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
