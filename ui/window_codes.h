// The positions of the window's lists and radio groups and the codes they stand for, named once
// for every file of the window.
#pragma once

#include <cstdint>

#include "units/records.h"

namespace pelorin {

// Coordinate type lists and groups: positions 0, 1, 2 are the types ctGeographic, ctGrid and
// ctGeocentric (10, 20, 30).
enum : int { posGeographic = 0, posGrid = 1, posGeocentric = 2 };
inline constexpr uint8_t CoordTypeAt(int position) { return static_cast<uint8_t>(ctGeographic * (position + 1)); }
inline constexpr int CoordTypePosition(uint8_t type) { return type / ctGeographic - 1; }

// Order lists and groups: North-East, East-North (codes coNorthEast, coEastNorth).
enum : int { posNorthEast = 0, posEastNorth = 1 };
// Angle lists: degrees minutes seconds, decimal degrees, radians, gon (codes afDMS ... afGon).
enum : int { posDms = 0, posDegrees = 1, posRadians = 2, posGon = 3 };
// Unit lists: metres, feet, US survey feet (codes luMetre ... luSurveyFoot).
enum : int { posMetre = 0, posFoot = 1, posSurveyFoot = 2 };

// The language list, as the settings file stores the choice.
enum TLanguageChoice : int { langAutomatic = 0, langEnglish = 1, langRussian = 2, langSpanish = 3, langUkrainian = 4 };
inline constexpr bool IsLanguageChoice(int64_t value) { return value >= langAutomatic && value <= langUkrainian; }

// What the text window edits: a point or catalogue file, or the common points of an estimation
// (typed there, kept in memory, no file needed).
enum : int { memoFile = 0, memoCommonPoints = 3 };

}  // namespace pelorin
