// A point typed or pasted into a window: the typed-input line for the translator, the spreading of a
// pasted text over the coordinate boxes, and the result texts of the boxes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace pelorin {

// The seven coordinate boxes of one side in reading order. Outside degrees-minutes-seconds only
// latS and longS (the wide value boxes) and alt are in use.
struct TPointBoxes {
  std::string latD, latM, latS, longD, longM, longS, alt;
};

// "1", tab, coordinates separated by tabs; a DMS source joins degrees, minutes and seconds with
// blanks. Each box is taken without surrounding blanks.
std::string TypedInputLine(bool dms, const TPointBoxes& boxes);

// What a box of a typed point holds: a plain value (a coordinate or a height), or a part of a
// degrees-minutes-seconds angle.
enum class TBoxPart { Value, Degrees, Minutes, Seconds };
enum class TBoxReading { Number, NotANumber, NotWhole, OutOfRange };

// One box of a typed point: one number, blanks around it: an optional sign ("+", "-" or the minus
// sign U+2212), digits with at most one decimal separator (the point, or `decimal`, the user's) and
// an optional exponent. Degrees and minutes carry a fraction only when every later part of their
// angle is 0 (laterPartsZero: 50.5 0 0 and 50 27.512 0 are angles as written; NotWhole otherwise);
// minutes and seconds lie from 0 up to below 60. On Number, `number` holds it written with a point
// and without an exponent (a "-" kept on "-0"); an exponent beyond 60 is no coordinate.
TBoxReading ReadTypedBox(const std::string& text, TBoxPart part, char decimal, std::string& number,
                         bool laterPartsZero = false);
// Whether a box holds 0 (or nothing, which counts as 0).
bool TypedBoxIsZero(const std::string& text, char decimal);

// The boxes a pasted point fills: the seven degrees-minutes-seconds boxes; one decimal-degree box
// per angle; or one box per value (other angle units, grid and geocentric points).
enum class TPastedLayout { Dms, Degrees, Plain };

// A pasted point read into the boxes of the layout, its numbers written with `decimal`; false, the
// boxes untouched, when the text is not one point of that layout. A point is a latitude, a
// longitude and an optional height, separated by blanks, tabs, ";" or "," (a comma between digits
// is a decimal comma when the text holds no point). An angle is written in whole degrees, minutes
// and seconds or in a decimal fraction of any of them (a fraction only in its last part that is not
// 0), with or without the signs ° ' " (also ′ ″), and with a minus or a hemisphere letter N, S, E, W
// before or after it; lettered angles go to their boxes by their letter wherever they stand (two
// latitudes, two longitudes, or one letter naming the axis of the other angle's place are no point). Without signs or letters the count of numbers tells the layout: six
// or seven are degrees-minutes-seconds, two or three are decimal degrees (or plain values). The
// boxes of a decimal-degree layout take angles in seconds as decimal degrees and the reverse.
bool ReadPastedPoint(const std::string& text, TPastedLayout layout, char decimal, TPointBoxes& boxes);

// What a side's From Clip reads: angles on a geographic side, a grid pair (the two values in the
// order of the side's boxes) and an optional height on a grid side, X Y Z on a geocentric side.
enum class TPastedSide { Geographic, Grid, Geocentric };

// A copied point read for a side into its boxes (the layout ReadPastedPoint fills; `unitDegrees`
// the degrees in one unit of a geographic side's plain values: radians or gons, 1 otherwise). A
// name before the numbers (a leading word at which no number starts, not a hemisphere letter) is
// skipped; on a geographic side a word that could be a lettered angle as well (N1) is read both
// ways, and two different points are no point. A latitude beyond 90 degrees or a longitude beyond
// 360 is no angle of a geographic side ("5591643.825 is not a latitude"). Empty when the boxes are
// filled; otherwise why the text is no point of the side, in the interface language, the boxes
// untouched.
std::string ReadClipboardPoint(const std::string& text, TPastedSide side, TPastedLayout layout, long double unitDegrees,
                               char decimal, TPointBoxes& boxes);

// A result line without its point name and the separators after it: characters are dropped up to
// the first tab, blank or ";", then up to the first character of a number.
std::string StripPointName(const std::string& line);

// The value written with `decimals` decimals and read back; 1e-10 is added first when at most 7
// decimals are asked, so that a value just below a rounding edge (x.xxxx4999999) rounds up as its
// printed form suggests.
long double RoundDecimals(long double value, int decimals);

// The leading integer of a zone box's text (optional sign, then digits); 0 when there is none,
// clamped to the int32 range.
int32_t LeadingInteger(const std::string& text);

}  // namespace pelorin
