#include "services/point_entry.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "support/languages.h"
#include "units/records.h"
#include "support/number_format.h"
#include "support/strings.h"

namespace pelorin {

std::string TypedInputLine(bool dms, const TPointBoxes& b) {
  if (dms)
    return "1\t" + Trim(b.latD) + " " + Trim(b.latM) + " " + Trim(b.latS) + "\t" + Trim(b.longD) + " " + Trim(b.longM) +
           " " + Trim(b.longS) + "\t" + Trim(b.alt);
  return "1\t" + Trim(b.latS) + "\t" + Trim(b.longS) + "\t" + Trim(b.alt);
}

namespace {

constexpr std::string_view kMinusSign = "\xE2\x88\x92";  // U+2212

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsAsciiLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool StartsAt(std::string_view s, size_t i, std::string_view what) { return s.substr(i, what.size()) == what; }

// A number at s[i]: an optional sign ("+", "-", U+2212), digits with at most one decimal separator
// (the point, or `otherDecimal` when digits stand on both sides of it), an optional exponent. Its
// length in s, 0 when no number starts there; `out` gets it with a point and without a "+".
size_t ScanNumberAt(std::string_view s, size_t i, char otherDecimal, std::string& out) {
  const size_t start = i;
  out.clear();
  if (StartsAt(s, i, kMinusSign)) {
    out += '-';
    i += kMinusSign.size();
  } else if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
    if (s[i] == '-') out += '-';
    ++i;
  }
  size_t digits = 0;
  for (; i < s.size() && IsDigit(s[i]); ++i, ++digits) out += s[i];
  if (i < s.size() && (s[i] == '.' || (otherDecimal != 0 && s[i] == otherDecimal)) &&
      (s[i] == '.' || (digits > 0 && i + 1 < s.size() && IsDigit(s[i + 1])))) {
    out += '.';
    for (++i; i < s.size() && IsDigit(s[i]); ++i, ++digits) out += s[i];
  }
  if (digits == 0) {
    out.clear();
    return 0;
  }
  if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
    size_t j = i + 1;
    if (j < s.size() && (s[j] == '+' || s[j] == '-')) ++j;
    if (j < s.size() && IsDigit(s[j])) {
      while (j < s.size() && IsDigit(s[j])) ++j;
      out.append(s.substr(i, j - i));
      i = j;
    }
  }
  return i - start;
}

bool FiniteValue(const std::string& number, Extended& value) {
  return TryParseNumber(number, value) && std::isfinite(value);
}

bool IsWhole(Extended v) { return v == std::floor(v); }

// A part of an angle as it was pasted: its number (with a point), its level (0 degrees, 1 minutes,
// 2 seconds) and whether a sign ° ' " gave that level.
struct TPastedPart {
  std::string number;
  int level = 0;
  bool marked = false;
};

struct TPastedAngle {
  std::vector<TPastedPart> parts;
  char letter = 0;      // N, S, E, W or none
  bool closed = false;  // a letter after it ended it
};

// The level a sign at s[i] gives, with the sign's length; -1 when none stands there.
int MarkAt(std::string_view s, size_t i, size_t& length) {
  const std::pair<std::string_view, int> marks[] = {
      {"\xC2\xB0", 0}, {"\xC2\xBA", 0}, {"''", 2}, {"\xE2\x80\xB3", 2}, {"\xE2\x80\xB2", 1}, {"'", 1}, {"\"", 2}};
  for (const auto& [mark, level] : marks)
    if (StartsAt(s, i, mark)) {
      length = mark.size();
      return level;
    }
  return -1;
}

// Separators between the numbers of a pasted point; the comma only when it is no decimal comma (the
// scanner has taken those).
size_t SeparatorAt(std::string_view s, size_t i) {
  const char c = s[i];
  if (c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == ';' || c == ',') return 1;
  if (StartsAt(s, i, "\xC2\xA0")) return 2;  // no-break space
  return 0;
}

// The angles and the numbers of the text in the order they stand; false on anything else.
bool SplitPastedText(std::string_view s, std::vector<TPastedAngle>& angles, bool& structured) {
  const char otherDecimal = s.find('.') == std::string_view::npos ? ',' : 0;
  structured = false;
  std::string number;
  for (size_t i = 0; i < s.size();) {
    if (const size_t n = SeparatorAt(s, i)) {
      i += n;
      continue;
    }
    if (const size_t n = ScanNumberAt(s, i, otherDecimal, number)) {
      i += n;
      size_t markLength = 0;
      const int level = MarkAt(s, i, markLength);
      i += markLength;
      TPastedAngle* last = angles.empty() ? nullptr : &angles.back();
      bool startNew = !last || last->closed;
      if (!startNew && !last->parts.empty()) {
        const TPastedPart& previous = last->parts.back();
        startNew =
            level >= 0 ? (!previous.marked || level <= previous.level) : (previous.marked || previous.level >= 2);
      }
      if (startNew) {
        angles.emplace_back();
        last = &angles.back();
      }
      const int partLevel = level >= 0 ? level : (last->parts.empty() ? 0 : last->parts.back().level + 1);
      last->parts.push_back({number, partLevel, level >= 0});
      structured = structured || level >= 0;
      continue;
    }
    const char c = s[i];
    const bool letter = c == 'N' || c == 'S' || c == 'E' || c == 'W';
    if (!letter || (i + 1 < s.size() && IsAsciiLetter(s[i + 1])) || (i > 0 && IsAsciiLetter(s[i - 1]))) return false;
    structured = true;
    TPastedAngle* last = angles.empty() ? nullptr : &angles.back();
    if (last && !last->closed && !last->parts.empty() && last->letter == 0) {
      last->letter = c;  // after its angle
      last->closed = true;
    } else if (last && !last->closed && last->parts.empty()) {
      return false;  // two letters for one angle
    } else {
      angles.emplace_back();
      angles.back().letter = c;  // before its angle
    }
    ++i;
  }
  return true;
}

// Every part written with the user's decimal separator.
std::string UserText(std::string number, char decimal) {
  for (char& c : number)
    if (c == '.') c = decimal;
  return number;
}

std::string WithoutTrailingZeros(std::string text) {
  if (text.find('.') == std::string::npos) return text;
  while (text.back() == '0') text.pop_back();
  if (text.back() == '.') text.pop_back();
  return text;
}

// An angle's parts checked (a fraction in the degrees or the minutes only when every part after it
// is 0, minutes and seconds from 0 up to below 60, a sign only on the first part and not with a
// letter) and its value, D + M/60 + S/3600 as written.
bool AngleValue(const TPastedAngle& a, Extended& degrees, bool& negative) {
  if (a.parts.empty() || a.parts.size() > 3) return false;
  negative = a.letter == 'S' || a.letter == 'W';
  degrees = 0;
  int previousLevel = -1;
  bool fraction = false;  // a part before this one has a fraction
  for (size_t k = 0; k < a.parts.size(); ++k) {
    const TPastedPart& p = a.parts[k];
    Extended v = 0;
    if (p.level <= previousLevel || !FiniteValue(p.number, v)) return false;
    previousLevel = p.level;
    const bool hasSign = p.number[0] == '-';
    if (hasSign && (k > 0 || a.letter != 0)) return false;
    if (hasSign) negative = true;
    v = std::fabs(v);
    if (fraction && v != 0) return false;
    fraction = fraction || !IsWhole(v);
    if (p.level > 0 && v >= 60) return false;
    degrees += p.level == 0 ? v : p.level == 1 ? v / 60 : v / 3600;
  }
  return true;
}

// The angle into the three DMS boxes or the one decimal-degree box.
bool WriteAngle(const TPastedAngle& a, TPastedLayout layout, char decimal, std::string& d, std::string& m,
                std::string& s) {
  Extended degrees = 0;
  bool negative = false;
  if (!AngleValue(a, degrees, negative)) return false;
  const std::string sign = negative ? "-" : "";
  auto unsignedText = [&](const TPastedPart& p) {
    return UserText(p.number[0] == '-' ? p.number.substr(1) : p.number, decimal);
  };
  if (layout == TPastedLayout::Degrees) {
    if (a.parts.size() == 1 && a.parts[0].level == 0) s = sign + unsignedText(a.parts[0]);
    else s = sign + UserText(FormatSignificant(degrees, 15), decimal);
    return true;
  }
  // Parts in whole degrees and minutes go to their boxes as written.
  bool whole = true;
  for (const TPastedPart& p : a.parts) {
    Extended v = 0;
    FiniteValue(p.number, v);
    whole = whole && (p.level == 2 || IsWhole(v));
  }
  if (whole) {
    std::string parts[3] = {"0", "0", "0"};
    for (const TPastedPart& p : a.parts) parts[p.level] = unsignedText(p);
    d = sign + parts[0];
    m = parts[1];
    s = parts[2];
    return true;
  }
  // A decimal fraction of degrees or minutes: the whole angle split into its parts.
  const TDMSFormat dms = RoundedDms(DegreesToDms(degrees), 9);
  d = sign + std::to_string(dms.D);
  m = std::to_string(dms.M);
  s = UserText(WithoutTrailingZeros(FormatFixed(dms.S, 9)), decimal);
  return true;
}

}  // namespace

TBoxReading ReadTypedBox(const std::string& text, TBoxPart part, char decimal, std::string& number,
                         bool laterPartsZero) {
  const std::string trimmed = Trim(text);
  const size_t length = ScanNumberAt(trimmed, 0, decimal == '.' ? 0 : decimal, number);
  Extended v = 0;
  if (length == 0 || length != trimmed.size() || !FiniteValue(number, v)) return TBoxReading::NotANumber;
  if ((part == TBoxPart::Degrees || part == TBoxPart::Minutes) && !IsWhole(v) && !laterPartsZero)
    return TBoxReading::NotWhole;
  if ((part == TBoxPart::Minutes || part == TBoxPart::Seconds) && (number[0] == '-' || v >= 60))
    return TBoxReading::OutOfRange;
  return TBoxReading::Number;
}

bool TypedBoxIsZero(const std::string& text, char decimal) {
  const std::string trimmed = Trim(text);
  if (trimmed.empty()) return true;
  std::string number;
  Extended v = 0;
  return ScanNumberAt(trimmed, 0, decimal == '.' ? 0 : decimal, number) == trimmed.size() && FiniteValue(number, v) &&
         v == 0;
}

namespace {

// The latitude and longitude as pasted (their parts joined by blanks, a letter after them) and
// their values in the unit of the layout (degrees, or the plain value), without sign.
struct TPastedAngles {
  std::string latText, longText;
  Extended lat = 0, lon = 0;
};

std::string PastedAngleText(const TPastedAngle& a) {
  std::string text;
  for (const TPastedPart& p : a.parts) text += (text.empty() ? "" : " ") + p.number;
  if (a.letter != 0) text += a.letter;
  return text;
}

bool ReadPastedPointInto(const std::string& text, TPastedLayout layout, char decimal, TPointBoxes& boxes,
                         TPastedAngles* read);

}  // namespace

bool ReadPastedPoint(const std::string& text, TPastedLayout layout, char decimal, TPointBoxes& boxes) {
  return ReadPastedPointInto(text, layout, decimal, boxes, nullptr);
}

namespace {

bool ReadPastedPointInto(const std::string& text, TPastedLayout layout, char decimal, TPointBoxes& boxes,
                         TPastedAngles* read) {
  std::vector<TPastedAngle> angles;
  bool structured = false;
  if (!SplitPastedText(text, angles, structured)) return false;
  std::vector<TPastedAngle> point;  // latitude, longitude
  const TPastedPart* height = nullptr;
  if (!structured) {
    // Numbers only: their count tells degrees-minutes-seconds from single values.
    std::vector<const TPastedPart*> numbers;
    for (const TPastedAngle& a : angles)
      for (const TPastedPart& p : a.parts) numbers.push_back(&p);
    const size_t count = numbers.size();
    const size_t perAngle = (count == 6 || count == 7) && layout != TPastedLayout::Plain ? 3
                            : count == 2 || count == 3                                   ? 1
                                                                                         : 0;
    if (perAngle == 0) return false;
    for (size_t k = 0; k < 2; ++k) {
      TPastedAngle a;
      for (size_t l = 0; l < perAngle; ++l)
        a.parts.push_back({numbers[k * perAngle + l]->number, static_cast<int>(l), false});
      point.push_back(a);
    }
    if (count == 2 * perAngle + 1) height = numbers.back();
  } else {
    if (layout == TPastedLayout::Plain) return false;
    for (const TPastedAngle& a : angles)
      if (a.parts.empty()) return false;  // a letter without its angle
    // A height written after the longitude's parts without a sign or letter between them.
    if (angles.size() == 2 && angles[1].letter != 0 && !angles[1].closed && !angles[1].parts.back().marked &&
        angles[1].parts.size() == angles[0].parts.size() + 1) {
      angles.emplace_back();
      angles.back().parts.push_back(angles[1].parts.back());
      angles[1].parts.pop_back();
    }
    if (angles.size() == 3) {
      const TPastedAngle& h = angles[2];
      if (h.letter != 0 || h.parts.size() != 1 || h.parts[0].marked) return false;
      height = &h.parts[0];
    } else if (angles.size() != 2) {
      return false;
    }
    // A lettered angle goes to its letter's boxes wherever it stands; two latitudes or two
    // longitudes are no point, and neither is one letter naming the other angle's axis (the angle
    // without a letter would be read against its place: latitude first).
    auto isLatitude = [](char letter) { return letter == 'N' || letter == 'S'; };
    const char first = angles[0].letter, second = angles[1].letter;
    bool swapped = false;
    if (first != 0 && second != 0) {
      if (isLatitude(first) == isLatitude(second)) return false;
      swapped = !isLatitude(first);
    } else if ((first != 0 && !isLatitude(first)) || (second != 0 && isLatitude(second))) {
      return false;
    }
    point = {angles[swapped ? 1 : 0], angles[swapped ? 0 : 1]};
  }
  TPointBoxes filled = boxes;
  if (layout == TPastedLayout::Plain) {
    Extended v = 0;
    for (const TPastedAngle& a : point)
      if (!FiniteValue(a.parts[0].number, v)) return false;
    filled.latS = UserText(point[0].parts[0].number, decimal);
    filled.longS = UserText(point[1].parts[0].number, decimal);
  } else if (!WriteAngle(point[0], layout, decimal, filled.latD, filled.latM, filled.latS) ||
             !WriteAngle(point[1], layout, decimal, filled.longD, filled.longM, filled.longS)) {
    return false;
  }
  Extended h = 0;
  if (height && !FiniteValue(height->number, h)) return false;
  filled.alt = height ? UserText(height->number, decimal) : std::string();
  if (read) {
    read->latText = PastedAngleText(point[0]);
    read->longText = PastedAngleText(point[1]);
    bool negative = false;
    if (layout == TPastedLayout::Plain) {
      FiniteValue(point[0].parts[0].number, read->lat);
      FiniteValue(point[1].parts[0].number, read->lon);
    } else {
      AngleValue(point[0], read->lat, negative);
      AngleValue(point[1], read->lon, negative);
    }
    read->lat = std::fabs(read->lat);
    read->lon = std::fabs(read->lon);
  }
  boxes = filled;
  return true;
}

// The leading word of a pasted text when it can be a point name: it is not one number, and on a
// geographic side it holds a character no angle is written with, or a hemisphere letter before
// more (N1, which may also be an angle). Its length with the separators after it, 0 when there is
// none.
size_t PointNameLength(std::string_view s, bool geographic) {
  size_t end = 0;
  while (end < s.size() && SeparatorAt(s, end) == 0) ++end;
  if (end == 0 || end == s.size()) return 0;
  const std::string_view word = s.substr(0, end);
  std::string number;
  if (ScanNumberAt(word, 0, ',', number) == word.size()) return 0;
  if (geographic) {
    bool foreign = false;
    for (size_t i = 0; i < word.size() && !foreign;) {
      size_t length = 1;
      const char c = word[i];
      if (StartsAt(word, i, kMinusSign)) length = kMinusSign.size();
      else if (MarkAt(word, i, length) < 0 && !IsDigit(c) &&
               std::string_view(".,+-eENSEW").find(c) == std::string_view::npos)
        foreign = true;
      i += length;
    }
    const bool lettered = word.size() > 1 && std::string_view("NSEW").find(word[0]) != std::string_view::npos;
    if (!foreign && !lettered) return 0;
  }
  size_t next = end;
  while (next < s.size() && SeparatorAt(s, next) > 0) next += SeparatorAt(s, next);
  return next;
}

// One reading of the text for the side: empty with the boxes filled, or why it is no point.
std::string ReadForSide(const std::string& text, const std::string& shown, TPastedSide side, TPastedLayout layout,
                        long double unitDegrees, char decimal, TPointBoxes& boxes) {
  TPastedAngles read;
  TPointBoxes filled = boxes;
  if (!ReadPastedPointInto(text, side == TPastedSide::Geographic ? layout : TPastedLayout::Plain, decimal, filled,
                           &read)) {
    switch (side) {
      case TPastedSide::Grid:
        return TranslateText(
                   "The clipboard holds no grid point (two coordinates and an optional height): ~В буфере нет "
                   "точки в прямоугольных координатах (две координаты и необязательная высота): ~~У буфері "
                   "немає точки у прямокутних координатах (дві координати та необов'язкова висота): ") +
               shown;
      case TPastedSide::Geocentric:
        return TranslateText("The clipboard holds no geocentric point (X Y Z): ~В буфере нет геоцентрической точки "
                             "(X Y Z): ~~У буфері немає геоцентричної точки (X Y Z): ") +
               shown;
      default:
        return TranslateText("The clipboard holds no point of the source format: ~В буфере нет точки в исходном "
                             "формате: ~~У буфері немає точки у вихідному форматі: ") +
               shown;
    }
  }
  if (side == TPastedSide::Geocentric && filled.alt.empty())
    return TranslateText("A geocentric point needs X, Y and Z: ~Геоцентрической точке нужны X, Y и Z: "
                         "~~Геоцентричній точці потрібні X, Y та Z: ") +
           shown;
  if (side == TPastedSide::Geographic) {
    if (read.lat * unitDegrees > 90)
      return read.latText + TranslateText(" is not a latitude (at most 90 degrees).~ - не широта (не более 90 "
                                          "градусов).~~ - не широта (не більше 90 градусів).");
    if (read.lon * unitDegrees > 360)
      return read.longText + TranslateText(" is not a longitude (at most 360 degrees).~ - не долгота (не более "
                                           "360 градусов).~~ - не довгота (не більше 360 градусів).");
  }
  boxes = filled;
  return {};
}

}  // namespace

std::string ReadClipboardPoint(const std::string& text, TPastedSide side, TPastedLayout layout, long double unitDegrees,
                               char decimal, TPointBoxes& boxes) {
  const std::string trimmed = Trim(text);
  const std::string shown = trimmed.substr(0, 80);
  const size_t name = PointNameLength(trimmed, side == TPastedSide::Geographic);
  if (name == 0) return ReadForSide(trimmed, shown, side, layout, unitDegrees, decimal, boxes);
  TPointBoxes withoutName = boxes;
  const std::string why = ReadForSide(trimmed.substr(name), shown, side, layout, unitDegrees, decimal, withoutName);
  // Letters are no grid or geocentric numbers: the word is a name there. On a geographic side it may
  // be a lettered angle (N50 ...) as well.
  TPointBoxes whole = boxes;
  const std::string wholeWhy =
      side == TPastedSide::Geographic ? ReadForSide(trimmed, shown, side, layout, unitDegrees, decimal, whole) : why;
  if (side != TPastedSide::Geographic || !wholeWhy.empty()) {
    if (why.empty()) boxes = withoutName;
    return why;
  }
  if (!why.empty()) {
    boxes = whole;
    return {};
  }
  const auto texts = [](const TPointBoxes& b) {
    return std::vector<std::string>{b.latD, b.latM, b.latS, b.longD, b.longM, b.longS, b.alt};
  };
  if (texts(whole) == texts(withoutName)) {
    boxes = whole;
    return {};
  }
  return TranslateText("The first word may be a point name or a lettered angle, which give different points: ~Первое "
                       "слово может быть именем точки или углом с буквой, что дает разные точки: ~~Перше слово може "
                       "бути назвою точки або кутом з літерою, що дає різні точки: ") +
         shown;
}

std::string StripPointName(const std::string& line) {
  const size_t separator = line.find_first_of("\t ;");
  if (separator == std::string::npos) return {};
  const size_t number = line.find_first_of("+-,.0123456789Ee", separator);
  return number == std::string::npos ? std::string{} : line.substr(number);
}

long double RoundDecimals(long double value, int decimals) {
  if (decimals <= 7) value += 1e-10L;
  Extended rounded = 0;
  return TryParseNumber(FormatFixed(value, decimals), rounded) ? rounded : value;
}

int32_t LeadingInteger(const std::string& text) {
  size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
  int64_t value = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    value = value * 10 + (text[i] - '0');
    if (value > INT32_MAX) return negative ? INT32_MIN : INT32_MAX;
  }
  return static_cast<int32_t>(negative ? -value : value);
}

}  // namespace pelorin
