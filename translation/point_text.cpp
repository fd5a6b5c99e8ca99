// Point lines: a name, one separator, then numbers in any layout; hemisphere letters N/S/E/W;
// degrees-minutes-seconds with the sign carried by every part. Output lines are fixed-width
// fields joined by two tabs, always with a decimal point.
// A word without a digit (a lone sign, the rest of a name with blanks) is no number at all rather
// than a 0, so words in a name cannot shift the coordinates; a piece with a digit that is not one
// number as written ("50d30", "5452199.O32", "1e400", full-width digits), a point standing alone,
// a NUL character and the words nan and inf make the line unreadable rather than turn into other
// numbers; a hemisphere letter counts where it stands alone or at one end of a number, never inside
// a word or as the E of an exponent, and it names the axis of the angle it belongs to; lines are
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
#include "translation/prepared_conversion.h"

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
  static constexpr std::string_view kMarks[] = {"\u00B0", "\u00BA", "\u00B4", "\u00A0", "\u02DA", "\u02B9",
                                                "\u02BA", "\u2018", "\u2019", "\u201C", "\u201D", "\u2032",
                                                "\u2033", "\u2009", "\u202F", "\u3000"};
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
bool IsLatitudeLetter(char c) { return c == 'N' || c == 'S'; }

// The angle, quote and prime signs that tie a letter to the number before it ("01.5\"N"); blanks,
// commas and other separators do not.
size_t TieMarkLength(std::string_view text, size_t i) {
  const char c = text[i];
  if (c == '\'' || c == '"' || c == '`') return 1;
  static constexpr std::string_view kTieMarks[] = {"\u00B0", "\u00BA", "\u00B4", "\u02DA", "\u02B9", "\u02BA",
                                                   "\u2018", "\u2019", "\u201C", "\u201D", "\u2032", "\u2033"};
  for (std::string_view mark : kTieMarks)
    if (Follows(text, i, mark)) return mark.size();
  return 0;
}

bool OnlyTieMarks(std::string_view text, size_t from, size_t to) {
  if (from >= to) return false;
  while (from < to) {
    const size_t length = TieMarkLength(text, from);
    if (length == 0) return false;
    from += length;
  }
  return from == to;
}

// Where a hemisphere letter stands: in front of a number ("N50.5"), behind one ("50.5N", also
// after the signs of the angle: 01.5"N), or apart between two numbers or at an end ("50.5 N").
enum class TLetterPlace : uint8_t { front, behind, apart };

// A hemisphere letter of a line: the letter, its place and the number it touches (front, behind) or
// the count of numbers before it (apart).
struct TLetterMark {
  char letter = 0;
  TLetterPlace place = TLetterPlace::apart;
  int number = 0;
};

// The hemisphere letters of a line in the order they stand. A line with more letters than a pair
// line can use is unreadable in any case; the rest are not kept.
struct THemisphereLetters {
  static constexpr int kMax = 8;
  std::array<TLetterMark, kMax> marks{};
  int count = 0;
  bool tooMany = false;
  void Add(char letter, TLetterPlace place, int number) {
    if (count == kMax) tooMany = true;
    else marks[static_cast<size_t>(count++)] = {letter, place, number};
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

// A point with nothing but signs beside it ("." , "-."): a decimal point whose digits went astray
// ("50 . 5"), which would shift the numbers after it if it were passed over.
bool IsStrayPoint(std::string_view piece) {
  if (piece.find('.') == std::string_view::npos) return false;
  for (size_t k = 0; k < piece.size();) {
    if (piece[k] == '.' || piece[k] == '+' || piece[k] == '-') ++k;
    else if (Follows(piece, k, kMinusSign)) k += kMinusSign.size();
    else return false;
  }
  return true;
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
// hemisphere letter in front of it or behind it (given back in letterInFront or letterBehind, else
// 0). Reads such a number starting at text[i] and returns the end of its piece, or 0 when the piece
// at i is no such number.
size_t ReadNumberAt(std::string_view text, size_t i, const TPieceBounds& bounds, Extended& value, bool& negative,
                    char& letterInFront, char& letterBehind) {
  const size_t n = text.size();
  letterInFront = IsHemisphereLetter(text[i]) ? text[i] : 0;
  letterBehind = 0;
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
  if (!bounds.EndsPiece(end)) {
    if (letterInFront || !IsHemisphereLetter(text[end]) || !bounds.EndsPiece(end + 1)) return 0;
    letterBehind = text[end++];
  }
  int err = 0;
  const Extended v = ParseNumber(text.substr(body, bodyEnd - body), err);
  if (err != 0) return 0;
  value = negative ? -v : v;
  return end;
}

// What follows the numbers a side reads: the remark (a description, a code, attributes), from
// remarkStart to the end of the text, and whether it holds further plain numbers. numbersEnd is
// where the last number read ends (the end of the text when the side reads more than it holds).
struct TLineRest {
  size_t numbersEnd = std::string_view::npos;
  size_t remarkStart = std::string_view::npos;
  bool moreNumbers = false;
};

// Blanks, tabs and the usual field separators between the last number and its remark.
bool IsFieldSeparator(char c) { return static_cast<unsigned char>(c) <= ' ' || c == ',' || c == ';' || c == '='; }

// Where the remark starts when the last number read ends at `from`: past the angle signs that end
// that number, then past blanks and field separators.
size_t RemarkStart(std::string_view text, size_t from) {
  while (from < text.size()) {
    const size_t tie = TieMarkLength(text, from);
    if (tie == 0) break;
    from += tie;
  }
  while (from < text.size() && IsFieldSeparator(text[from])) ++from;
  return from;
}

// The remark after the numbers a side reads, from `i` on: it is kept whatever it holds (words,
// codes with digits such as B-7, 2.5m or a diameter), and only its plain numbers (a number as
// written, without a letter) are looked for, so that a line holding more numbers than the side
// reads is said. A hemisphere letter standing alone right after the last number still counts as
// that number's letter (a letter at a height makes the line unreadable, as it always did), and the
// words nan and inf and a point standing alone (a height's digits gone astray: "100 . 5") keep the
// line unreadable. False when the line is unreadable.
bool ScanRemark(std::string_view text, size_t i, const TPieceBounds& bounds, int count, THemisphereLetters& letters,
                bool& moreNumbers) {
  moreNumbers = false;
  bool first = true;
  const size_t n = text.size();
  while (i < n) {
    if (const size_t gap = bounds.GapLength(i)) {
      i += gap;
      continue;
    }
    Extended value = 0;
    bool negative = false;
    char inFront = 0, behind = 0;
    if (const size_t end = ReadNumberAt(text, i, bounds, value, negative, inFront, behind)) {
      moreNumbers = moreNumbers || (inFront == 0 && behind == 0);
      i = end;
      first = false;
      continue;
    }
    const size_t start = i;
    while (!bounds.EndsPiece(i)) ++i;
    const std::string_view piece = text.substr(start, i - start);
    if (IsNotANumberWord(piece) || IsStrayPoint(piece)) return false;
    if (first && piece.size() == 1 && IsHemisphereLetter(piece[0])) letters.Add(piece[0], TLetterPlace::apart, count);
    first = false;
  }
  return true;
}

// Reads the numbers after a point's name, up to `reads` of them; at most max are stored. The text
// up to the last number read is checked; what follows that is the remark (`rest`, see ScanRemark).
// Returns the count of the numbers read, or -1 when a piece that should be a number is none (the
// line is unreadable). commaSeparates: commas separate numbers (else a comma between two digits is
// a decimal comma). commaUsed is set when a comma stood between two numbers.
int ScanNumbers(std::string_view text, int max, int reads, bool commaSeparates, std::vector<Extended>& numbers,
                std::vector<bool>& positive, THemisphereLetters& letters, bool& commaUsed, TLineRest& rest) {
  numbers.clear();
  positive.clear();
  letters = THemisphereLetters{};
  rest = TLineRest{};
  commaUsed = false;
  // No text file holds a NUL: a line with one comes from a file read in the wrong encoding, whose
  // NULs would otherwise stand between the digits of its numbers like blanks.
  if (text.find('\0') != std::string_view::npos) return -1;
  const size_t n = text.size();
  const TPieceBounds bounds(text, commaSeparates);
  int count = 0;
  // A separating comma between two digits while other numbers of the line stand apart without a
  // comma: a decimal comma cannot be told from a separator ("50,5 30.25"), so the line is unreadable.
  bool tightComma = false, numberBefore = false, commaInGap = false, gapWithoutComma = false;
  // A sign standing apart just before a number ("- 3"): whether it belongs to the number is a guess.
  bool loneSign = false;
  size_t lastNumberEnd = 0;
  // A word passed over since the last number: a hemisphere letter after it names no angle.
  bool wordSinceNumber = false;
  size_t letterAfterLast = 0;    // the end of a letter apart after the last number so far
  THemisphereLetters afterWord;  // letters apart after such a word, waiting for a number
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
    char inFront = 0, behind = 0;
    if (const size_t end = ReadNumberAt(text, i, bounds, value, negative, inFront, behind)) {
      if (loneSign) return -1;
      i = lastNumberEnd = end;
      if (numberBefore) {
        if (commaInGap) commaUsed = true;
        else gapWithoutComma = true;
      }
      numberBefore = true;
      commaInGap = false;
      for (int k = 0; k < afterWord.count; ++k)
        letters.Add(afterWord.marks[static_cast<size_t>(k)].letter, TLetterPlace::apart, count);
      if (afterWord.tooMany) letters.tooMany = true;
      afterWord = THemisphereLetters{};
      letterAfterLast = 0;
      if (inFront) letters.Add(inFront, TLetterPlace::front, count);
      if (behind) letters.Add(behind, TLetterPlace::behind, count);
      if (count < max) {
        numbers.push_back(value);
        positive.push_back(!negative);
      }
      ++count;
      wordSinceNumber = false;
      if (count == reads) break;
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
    if (hasDigit || foreignDigit || IsNotANumberWord(piece) || IsStrayPoint(piece)) return -1;
    if (piece.size() == 1 && IsHemisphereLetter(piece[0])) {
      if (count > 0 && OnlyTieMarks(text, lastNumberEnd, start)) {
        letters.Add(piece[0], TLetterPlace::behind, count - 1);
      } else if (!(count > 0 && wordSinceNumber)) {
        letters.Add(piece[0], TLetterPlace::apart, count);
        if (count > 0) letterAfterLast = i;
      } else {
        afterWord.Add(piece[0], TLetterPlace::apart, count);  // the remark's, unless a number follows
      }
    } else {
      wordSinceNumber = true;
    }
    loneSign = piece == "-" || piece == "+" || piece == kMinusSign;
  }
  if (commaSeparates && tightComma && gapWithoutComma) return -1;
  if (count == 0) return 0;
  if (count == reads) {
    rest.numbersEnd = lastNumberEnd;
    rest.remarkStart = RemarkStart(text, lastNumberEnd);
    // In the remark a comma between two digits joins them whatever the line's rule ("2,5m").
    if (!ScanRemark(text, rest.remarkStart, TPieceBounds(text, false), count, letters, rest.moreNumbers)) return -1;
    return count;
  }
  // Fewer numbers than the side reads: the text after the last of them (and after a letter of its
  // own) is the remark; the rules above have read it all.
  rest.numbersEnd = n;
  rest.remarkStart = RemarkStart(text, std::max(lastNumberEnd, letterAfterLast));
  return count;
}

// How the numbers of a reading fall into angles and heights: for each point its latitude place, its
// longitude place (in the order the side reads them) and an optional height; an angle is one
// number, or three in degrees-minutes-seconds.
struct TNumberGroup {
  int first = 0, size = 0;
  bool angle = false;
};

class TReadingLayout {
 public:
  // points: 1 or 2; perAngle: 1 or 3; heights: whether each point has a height after its angles.
  TReadingLayout(int points, int perAngle, bool heights) {
    int at = 0;
    for (int p = 0; p < points; ++p) {
      for (int a = 0; a < 2; ++a, at += perAngle) groups_[count_++] = {at, perAngle, true};
      if (heights) groups_[count_++] = {at++, 1, false};
    }
    pointGroups_ = heights ? 3 : 2;
  }
  int Groups() const { return count_; }
  const TNumberGroup& Group(int g) const { return groups_[static_cast<size_t>(g)]; }
  // The angle group of point p: place 0 the latitude's place, 1 the longitude's.
  int AngleGroup(int point, int place) const { return point * pointGroups_ + place; }

 private:
  std::array<TNumberGroup, 6> groups_{};
  int count_ = 0, pointGroups_ = 3;
};

// The axes the letters of one point give: whether its first angle is the longitude, and the signs
// of its latitude and longitude (0 without a letter).
struct TPointAxes {
  bool swapped = false;
  int latitudeSign = 0, longitudeSign = 0;
};

// Each letter belongs to one angle: a letter at one end of a number to the angle that starts or ends
// with it, a letter apart to the angle it stands after or before. A letter apart between two angles
// goes the way the line's other letters go (all written before their angles, or all after); when
// they do not tell, it could belong to either, and the line is unreadable. A letter that belongs to
// no angle (inside one, or at a height) makes it unreadable too. Then each point's letters name
// its axes: a value marked E or W is the longitude and one marked N or S the latitude, wherever it
// stands; two of a kind, or one letter that names the axis of the other angle's place (so that the
// unmarked angle would be read against its place), are unreadable. False when unreadable.
bool AxesFromLetters(const THemisphereLetters& letters, const TReadingLayout& layout, int numbers, int points,
                     std::array<TPointAxes, 2>& axes) {
  axes = {};
  if (letters.count == 0) return true;
  if (letters.tooMany) return false;
  auto present = [&](int g) { return layout.Group(g).first + layout.Group(g).size <= numbers; };
  auto startingAt = [&](int k) {
    for (int g = 0; g < layout.Groups(); ++g)
      if (layout.Group(g).first == k && layout.Group(g).angle && present(g)) return g;
    return -1;
  };
  auto endingAt = [&](int k) {
    for (int g = 0; g < layout.Groups(); ++g)
      if (layout.Group(g).first + layout.Group(g).size - 1 == k && layout.Group(g).angle && present(g)) return g;
    return -1;
  };
  // The angle each letter may belong to, written before it (front) and after it (behind).
  std::array<int, THemisphereLetters::kMax> before{}, after{};
  bool lettersInFront = false, lettersBehind = false;
  for (int k = 0; k < letters.count; ++k) {
    const TLetterMark& m = letters.marks[static_cast<size_t>(k)];
    const size_t at = static_cast<size_t>(k);
    before[at] = m.place == TLetterPlace::behind ? -1 : startingAt(m.number);
    after[at] =
        m.place == TLetterPlace::front ? -1 : endingAt(m.place == TLetterPlace::behind ? m.number : m.number - 1);
    if (before[at] < 0 && after[at] < 0) return false;
    if (after[at] < 0) lettersInFront = true;
    if (before[at] < 0) lettersBehind = true;
  }
  std::array<char, 6> letterOf{};
  for (int k = 0; k < letters.count; ++k) {
    const size_t at = static_cast<size_t>(k);
    int g = before[at] >= 0 ? before[at] : after[at];
    if (before[at] >= 0 && after[at] >= 0) {
      if (lettersInFront == lettersBehind) return false;  // either angle's, and nothing tells which
      g = lettersInFront ? before[at] : after[at];
    }
    char& letter = letterOf[static_cast<size_t>(g)];
    if (letter != 0) return false;  // two letters for one angle
    letter = letters.marks[at].letter;
  }
  for (int p = 0; p < points; ++p) {
    const char first = letterOf[static_cast<size_t>(layout.AngleGroup(p, 0))];
    const char second = letterOf[static_cast<size_t>(layout.AngleGroup(p, 1))];
    TPointAxes& a = axes[static_cast<size_t>(p)];
    if (first && second) {
      if (IsLatitudeLetter(first) == IsLatitudeLetter(second)) return false;
      a.swapped = !IsLatitudeLetter(first);
    } else if ((first && !IsLatitudeLetter(first)) || (second && IsLatitudeLetter(second))) {
      return false;
    }
    for (const char c : {first, second}) {
      if (c == 'N') a.latitudeSign = +1;
      if (c == 'S') a.latitudeSign = -1;
      if (c == 'E') a.longitudeSign = +1;
      if (c == 'W') a.longitudeSign = -1;
    }
  }
  return true;
}

// An angle from its parts as written. A fraction in the degrees or the minutes stands for the parts
// after it, so it is taken (D + M/60 + S/3600) only when every part after it is 0, and spread into
// whole degrees and minutes; it is never rounded. False when a fraction stands before a part that is
// not 0, or a part is beyond any angle's size.
bool SignedDms(Extended d, Extended m, Extended s, bool negative, TDMSFormat& r) {
  constexpr Extended kPartLimit = 2147483647.0L;
  if (!(std::fabs(d) <= kPartLimit) || !(std::fabs(m) <= kPartLimit)) return false;
  const Extended wholeD = std::trunc(d), wholeM = std::trunc(m);
  if (d != wholeD) {
    if (m != 0 || s != 0) return false;
    m = (d - wholeD) * 60;
    d = wholeD;
  } else if (m != wholeM) {
    if (s != 0) return false;
  }
  const Extended minutes = std::trunc(m);
  if (m != minutes) {
    s = (m - minutes) * 60;
    m = minutes;
  }
  r.D = static_cast<int32_t>(d);
  r.M = static_cast<int32_t>(m);
  r.S = s;
  if (negative) {
    r.D = -std::abs(r.D);
    r.M = -std::abs(r.M);
    r.S = -std::fabs(r.S);
  }
  return true;
}

bool IsNegative(int letterSign, bool numberSign) { return letterSign != 0 ? letterSign < 0 : !numberSign; }

// The DMS point whose seven numbers start at n[first]; the letters' axes say which angle is the
// latitude. False when an angle's parts are not one angle as written.
bool DmsFromNumbers(const std::vector<Extended>& n, const std::vector<bool>& sign, size_t first, const TPointAxes& axes,
                    TDMSPoint& p) {
  const size_t lat = first + (axes.swapped ? 3 : 0), lon = first + (axes.swapped ? 0 : 3);
  p = TDMSPoint{};
  p.H = n[first + 6];
  return SignedDms(n[lat], n[lat + 1], n[lat + 2], IsNegative(axes.latitudeSign, sign[lat]), p.B) &&
         SignedDms(n[lon], n[lon + 1], n[lon + 2], IsNegative(axes.longitudeSign, sign[lon]), p.L);
}

// Latitude first, by the letters' axes; a letter gives its angle's sign (it wins over a minus).
T3D PlainFromNumbers(const std::vector<Extended>& n, size_t first, bool height, const TPointAxes& axes) {
  T3D p{n[first + (axes.swapped ? 1 : 0)], n[first + (axes.swapped ? 0 : 1)], height ? n[first + 2] : 0};
  if (axes.latitudeSign != 0) p.X = std::copysign(p.X, static_cast<Extended>(axes.latitudeSign));
  if (axes.longitudeSign != 0) p.Y = std::copysign(p.Y, static_cast<Extended>(axes.longitudeSign));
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
// buffer and appended at once (a file run formats millions of them). decimals: the two coordinates'
// and the height's.
void AppendNumberFields(std::string& line, const T3D& p, int decimals, int heightDecimals) {
  char fields[3 * kFixedWidthRoom + 2 * kFieldGap.size()];
  char* end = fields;
  const Extended values[] = {p.X, p.Y, p.Z};
  for (size_t k = 0; k < 3; ++k) {
    const Extended v = values[k];
    const int places = k < 2 ? decimals : heightDecimals;
    if (k > 0) end = std::copy(kFieldGap.begin(), kFieldGap.end(), end);
    const size_t length = FixedWidthInto(end, v, 13, places);
    if (length == 0) {  // a value printf writes
      line.append(fields, static_cast<size_t>(end - fields));
      AppendFixedWidth(line, v, 13, places);
      end = fields;
      continue;
    }
    end += length;
  }
  line.append(fields, static_cast<size_t>(end - fields));
}

// Decimals of a result line's coordinates: metres to the millimetre; degrees and gons to 8 (1e-8
// degree is 1.1 mm); radians to 11, since 1e-8 radian would be 6.4 cm on the ground and 1e-11 is
// 0.06 mm. A geographic height keeps the angles' 8.
int CoordinateDecimals(const TPreparedSide& side) {
  if (side.cType != ctGeographic) return 3;
  return side.fAngle == afRadians ? 11 : 8;
}

bool IsDmsSide(const TGeoPointParams& side) { return side.cType == ctGeographic && side.fAngle == afDMS; }

// The numbers of a line by the comma rule of the reading: a comma separates numbers when
// commaSeparates says so (the source's separators hold one, or an earlier line made it so) or the
// numbers the side reads hold a decimal point (and a line whose commas did separate its numbers
// sets commaSeparates for the lines after it); otherwise a comma between two digits is a decimal
// comma. The remark after those numbers plays no part in the rule, so a "2.5m" there leaves "50,5"
// a decimal comma. reads: the numbers the side reads (see ScanNumbers).
int ReadLineNumbers(bool& commaSeparates, std::string_view text, int max, int reads, std::vector<Extended>& numbers,
                    std::vector<bool>& signs, THemisphereLetters& letters, TLineRest& rest) {
  bool commaUsed = false;
  int count = 0;
  if (commaSeparates || text.find(',') == std::string_view::npos) {
    count = ScanNumbers(text, max, reads, true, numbers, signs, letters, commaUsed, rest);
  } else {
    count = ScanNumbers(text, max, reads, false, numbers, signs, letters, commaUsed, rest);
    const size_t numbersEnd = count == reads ? rest.numbersEnd : text.size();
    if (text.substr(0, numbersEnd).find('.') == std::string_view::npos) return count;
    count = ScanNumbers(text, max, reads, true, numbers, signs, letters, commaUsed, rest);
    if (count >= 0 && commaUsed) commaSeparates = true;  // lasts for later lines
  }
  return count;
}

// The same rule on the translator's source side, whose separators keep the comma once it separated.
int ReadLineNumbers(TGeoPointParams& source, std::string_view text, int max, int reads, std::vector<Extended>& numbers,
                    std::vector<bool>& signs, THemisphereLetters& letters, TLineRest& rest) {
  bool commaSeparates = source.Separators.Contains(',');
  const int count = ReadLineNumbers(commaSeparates, text, max, reads, numbers, signs, letters, rest);
  if (commaSeparates) source.Separators.Add(',');
  return count;
}

bool IsDmsSide(const TPreparedSide& side) { return side.cType == ctGeographic && side.fAngle == afDMS; }

// No limit on the numbers read: the whole text is numbers (pair lines, SplitNumbers).
constexpr int kAllNumbers = 1 << 30;

// A point line taken apart: its name (a view into the text) and the point its numbers make,
// latitude first: dmsPoint when they are read as degrees, minutes, seconds (dms), else plain.
// remark: what follows the numbers the side reads, trimmed (a view into the text). extraNumbers:
// the remark holds plain numbers.
struct TPointLineParts {
  std::string_view name;
  std::string_view remark;
  bool extraNumbers = false;
  T3D plain;
  TDMSPoint dmsPoint;
};

// The one point-line reader of conversions and estimations. geographic and dms: how the side reads
// its numbers; nameSeparators end the name; commaSeparates is the comma rule's state (read and set,
// see ReadLineNumbers). False when the text holds no point.
bool ReadPointLine(bool geographic, bool dms, const TCharSet& nameSeparators, std::string_view text,
                   bool& commaSeparates, std::vector<Extended>& numbers, std::vector<bool>& signs,
                   TPointLineParts& parts) {
  std::string_view rest;
  SplitName(text, nameSeparators, parts.name, rest);
  if (rest.empty()) return false;
  THemisphereLetters letters;
  TLineRest lineRest;
  const int count = ReadLineNumbers(commaSeparates, rest, 10, dms ? 7 : 3, numbers, signs, letters, lineRest);
  if (count < (dms ? 7 : 2)) return false;
  // Letters name the axes of geographic angles; other coordinates are read in the side's order.
  std::array<TPointAxes, 2> axes{};
  if (geographic && !AxesFromLetters(letters, TReadingLayout(1, dms ? 3 : 1, true), count, 1, axes)) return false;
  if (dms) {
    if (!DmsFromNumbers(numbers, signs, 0, axes[0], parts.dmsPoint)) return false;
  } else {
    parts.plain = PlainFromNumbers(numbers, 0, count > 2, axes[0]);
  }
  parts.extraNumbers = lineRest.moreNumbers;
  if (lineRest.remarkStart < rest.size()) parts.remark = TrimmedView(rest.substr(lineRest.remarkStart));
  return true;
}

}  // namespace

bool ReadSourcePointText(const TPreparedSide& side, std::string_view text, TConversionRun& run,
                         TConvertedPoint& point) {
  point.source = T3D{};
  point.sourceDms = TDMSPoint{};
  point.extraNumbers = false;
  point.remark.clear();
  TCharSet separators = side.separators;
  if (run.commaSeparates) separators.Add(',');
  const bool dms = IsDmsSide(side);
  TPointLineParts parts;
  const bool read = ReadPointLine(side.cType == ctGeographic, dms, separators, text, run.commaSeparates, run.numbers,
                                  run.signs, parts);
  point.name.assign(parts.name);
  if (!read) return false;
  if (dms) {
    point.sourceDms = parts.dmsPoint;
    point.source = DmsPointToDegrees(point.sourceDms);
  } else {
    point.source = parts.plain;
  }
  point.extraNumbers = parts.extraNumbers;
  point.remark.assign(parts.remark);
  return true;
}

std::string AccuracyFigure(bool known, Extended metres) {
  if (!known) return std::string(kAccuracyUnknown);
  std::string text;
  AppendFixedWidth(text, metres, 0, kAccuracyDecimals);
  return text;
}

void InsertAccuracyFields(TConvertedPoint& point) {
  std::string fields;
  const TPointAccuracy& a = point.accuracy;
  const auto field = [&](bool known, Extended metres) {
    fields += kFieldGap;
    if (known) {
      AppendFixedWidth(fields, metres, 13, kAccuracyDecimals);
    } else {
      fields.append(13 - kAccuracyUnknown.size(), ' ');
      fields += kAccuracyUnknown;
    }
  };
  field(a.horizontalKnown, a.horizontal);
  if (a.vertical) field(a.verticalKnown, a.verticalMetres);
  // The remark stands last, one tab after the fields.
  const size_t remark = point.remark.empty() ? 0 : point.remark.size() + 1;
  const size_t at = point.text.size() >= remark ? point.text.size() - remark : point.text.size();
  point.text.insert(at, fields);
}

void FormatResultText(const TPreparedSide& d, TConvertedPoint& point) {
  std::string& line = point.text;
  line.assign(point.name);
  line += kFieldGap;
  if (IsDmsSide(d)) {
    line += DmsText(point.destDms.B);
    line += kFieldGap;
    line += DmsText(point.destDms.L);
    line += kFieldGap;
    AppendFixedWidth(line, point.destDms.H, 13, 3);
  } else {
    AppendNumberFields(line, point.dest, CoordinateDecimals(d), d.cType == ctGeographic ? 8 : 3);
  }
  // What followed the numbers (a description, a code) comes after the fields, one tab apart.
  if (!point.remark.empty()) {
    line += '\t';
    line += point.remark;
  }
}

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
  TLineRest rest;
  return ReadLineNumbers(spParams, text, max, kAllNumbers, numbers, signs, letters, rest);
}

int NumbersPerPointLine(const TGeoPointParams& side) { return IsDmsSide(side) ? 7 : 3; }

TPointReading TPointTranslator::ReadPointText(TSide which, std::string_view text) {
  return ReadPointTextBy(Side(which), text);
}

TPointReading TPointTranslator::ReadPointTextBy(const TGeoPointParams& side, std::string_view text) {
  TPointReading r;
  r.error = errPointText;
  const bool dms = IsDmsSide(side);
  TPointLineParts parts;
  // The comma rule's state lives in the conversion source side's separators (SplitNumbers).
  bool commaSeparates = spParams.Separators.Contains(',');
  const bool read = ReadPointLine(side.cType == ctGeographic, dms, side.Separators, text, commaSeparates,
                                  scratchNumbers_, scratchSigns_, parts);
  if (commaSeparates) spParams.Separators.Add(',');
  if (!read) return r;
  r.error = errNone;
  r.name.assign(parts.name);
  r.extraNumbers = parts.extraNumbers;
  r.remark.assign(parts.remark);
  if (dms) {
    r.dms = parts.dmsPoint;
    r.point = DmsPointToDegrees(r.dms);
  } else {
    r.point = parts.plain;
    if (side.cType == ctGeographic) r.dms = DmsFromAngles(r.point, side.fAngle);
  }
  return r;
}

bool TPointTranslator::SplitPairText(std::string_view text, const TGeoPointParams& side, TGeoPoint2& result) {
  std::string_view name;
  std::string_view restView;
  SplitName(text, side.Separators, name, restView);
  result.Name.assign(name);
  std::vector<Extended>& n = scratchNumbers_;
  std::vector<bool>& sign = scratchSigns_;
  THemisphereLetters letters;
  TLineRest lineRest;
  const int count = ReadLineNumbers(spParams, restView, 20, kAllNumbers, n, sign, letters, lineRest);
  if (count <= 0) return false;
  const bool geographic = side.cType == ctGeographic;
  const bool dms = IsDmsSide(side);
  // Four numbers of an affine list are two points without heights.
  const bool flat = !dms && Mode == modeAffineList && count == 4;
  if (dms ? count < 14 : !(flat || (Mode == modeAffineList && count == 6) || (Mode != modeAffineList && count >= 6)))
    return false;
  // The letters of each point name its axes, as on a point line.
  std::array<TPointAxes, 2> axes{};
  if (geographic && !AxesFromLetters(letters, TReadingLayout(2, dms ? 3 : 1, !flat), count, 2, axes)) return false;
  if (!dms) {
    const size_t second = flat ? 2 : 3;
    result.P31 = PlainFromNumbers(n, 0, !flat, axes[0]);
    result.P32 = PlainFromNumbers(n, second, !flat, axes[1]);
    return true;
  }
  if (!DmsFromNumbers(n, sign, 0, axes[0], result.dmsP1) || !DmsFromNumbers(n, sign, 7, axes[1], result.dmsP2))
    return false;
  result.cType = 1;
  return true;
}

TPairReading TPointTranslator::ReadPairText(std::string_view line) { return ReadPairTextBy(spEllParams, line); }

TPairReading TPointTranslator::ReadPairTextBy(const TGeoPointParams& side, std::string_view line) {
  TPairReading r;
  TGeoPoint2 p;
  if (!SplitPairText(CutToCharacters(line, kMaxPointText), side, p)) {
    r.error = errPointText;
    return r;
  }
  r.name = std::move(p.Name);
  const bool markedDms = p.cType == 1;
  if (side.cType != ctGeographic) {
    r.source = markedDms ? T3D{} : p.P31;
    r.dest = markedDms ? T3D{} : p.P32;
  } else if (side.fAngle != afDMS) {
    r.source = p.P31;
    r.dest = p.P32;
    r.sourceDms = DmsFromAngles(p.P31, side.fAngle);
    r.destDms = DmsFromAngles(p.P32, side.fAngle);
  } else {
    r.sourceDms = markedDms ? p.dmsP1 : TDMSPoint{};
    r.destDms = markedDms ? p.dmsP2 : TDMSPoint{};
    r.source = DmsPointToDegrees(r.sourceDms);
    r.dest = DmsPointToDegrees(r.destDms);
  }
  return r;
}

// The destination side's numbers as a result line, as a conversion writes it.
std::string TPointTranslator::FormatDestText(const TConvertedPoint& point) const {
  TPreparedSide d;
  d.cType = dpParams.cType;
  d.fAngle = dpParams.fAngle;
  TConvertedPoint line;
  line.name = point.name;
  line.dest = point.dest;
  line.destDms = point.destDms;
  FormatResultText(d, line);
  return std::move(line.text);
}

}  // namespace pelorin
