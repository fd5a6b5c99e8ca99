// Multi-language texts of the main window that more than one file uses.
#pragma once

#include "translation/estimation_report.h"

namespace pelorin::texts {

// Holds wording shared by the main window's files, mostly as single strings whose language
// variants are separated by "~", the form Tr chooses from. Some are fragments: those with a
// leading space follow a name, and those ending in a colon and a space go before one.
inline constexpr const char* kNotFound = " not found.~ не найден.~~ не знайдено.";
inline constexpr const char* kIsFolder = " is a folder.~ — это папка.~~ — це тека.";
// An alias of the estimation report's text, so the wording is kept in one place.
inline constexpr const char* kFilePrefix = estimation_texts::kFile;
inline constexpr const char* kExistsContinue = " exists. Continue?~ уже есть. Продолжить?~~ вже є. Продовжити?";
inline constexpr const char* kTransformationComplete =
    "Transformation complete.~Трансформация выполнена.~~Трансформація виконана.";
inline constexpr const char* kFormatError =
    "Source data format error.~Ошибка в формате исходных данных.~~Помилка в форматі вхідних даних.";
inline constexpr const char* kZoneNotDefined =
    "Source zone not defined~Исходная зона не определена~~~Вхідна зона не визначена";
inline constexpr const char* kOpenTitle = "Source data file name~Имя файла исходных данных~~Ім'я файлу вихідних даних";
inline constexpr const char* kSaveTitle = "Result data file name~Имя файла результатов~~Ім'я файлу результатів";
// Has no language variants; it is in the pipe form that QtFileFilter turns into "Text Files
// (*.txt);;Data Files (*.dat);;All Files (*)".
inline constexpr const char* kFileFilter = "Text Files|*.txt|Data Files|*.dat|All Files|*.*";
inline constexpr const char* kCannotWrite =
    "The file could not be written: ~Не удалось записать файл: ~~Не вдалося записати файл: ";
inline constexpr const char* kCannotRead =
    "The file could not be read: ~Не удалось прочитать файл: ~~Не вдалося прочитати файл: ";
inline constexpr const char* kLatitude = "Latitude~Широта~~Широта";
inline constexpr const char* kLongitude = "Longitude~Долгота~~Довгота";
inline constexpr const char* kAltitude = "Altitude~Высота~~Висота";

}  // namespace pelorin::texts
