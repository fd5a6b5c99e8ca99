// Multi-language texts of the main window that more than one file uses.
#pragma once

#include "services/estimation_report.h"
#include "services/run_report.h"

namespace pelorin::texts {

// Texts with a leading blank are appended to a file name, as in Tr(kFilePrefix) + fileName +
// Tr(kNotFound). Variants are split by "~" in the order English, Russian, Spanish, Ukrainian, so
// "~~" leaves the Spanish one empty. The aliases take their wording from the report headers, so a
// window and a report say the same.
inline constexpr const char* kNotFound = " not found.~ не найден.~~ не знайдено.";
inline constexpr const char* kIsFolder = " is a folder.~ — это папка.~~ — це тека.";
inline constexpr const char* kFilePrefix = estimation_texts::kFile;
inline constexpr const char* kExistsContinue = " exists. Continue?~ уже есть. Продолжить?~~ вже є. Продовжити?";
inline constexpr const char* kTransformationComplete = run_report_texts::kTransformationComplete;
inline constexpr const char* kFormatError = run_report_texts::kFormatError;
inline constexpr const char* kZoneNotDefined = run_report_texts::kZoneNotDefined;
inline constexpr const char* kOpenTitle = "Source data file name~Имя файла исходных данных~~Ім'я файлу вихідних даних";
inline constexpr const char* kSaveTitle = "Result data file name~Имя файла результатов~~Ім'я файлу результатів";
// Pairs of caption and pattern split by "|", not language variants; BrowseOpen passes it on
// without Tr.
inline constexpr const char* kFileFilter = "Text Files|*.txt|Data Files|*.dat|All Files|*.*";
inline constexpr const char* kCannotWrite = run_report_texts::kCannotWrite;
inline constexpr const char* kCannotRead = run_report_texts::kCannotRead;
inline constexpr const char* kLatitude = "Latitude~Широта~~Широта";
inline constexpr const char* kLongitude = "Longitude~Долгота~~Довгота";
inline constexpr const char* kAltitude = "Altitude~Высота~~Висота";

}  // namespace pelorin::texts
