// The texts a run's end gives the user, shared by the command line and the window: the notices of
// a run's counts (translation/run_notes.h), naming the side's model or row, and the closing report
// of a file run.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "support/message_sink.h"
#include "translation/run_notes.h"

namespace pelorin {

class TPointTranslator;
struct TFileConversionResult;
struct TLineNumbers;

// Who hears a file run's closing report: the command line writes each entry as a line on standard
// error, in the words its scripts read (counts and failures in English); the window shows each
// entry as a message, in the interface language.
enum class TRunReportFor { CommandLine, Window };

// The notices of a run in the interface language, one text each, naming the models and rows of
// the translator's conversion sides (which must be those of the run). Empty when there is nothing
// to say.
// The window says counts in the language's own forms ("1 point"), the command line as its scripts
// read them ("1 points").
std::vector<std::string> RunNoticeTexts(const TRunNotes& notes, const TPointTranslator& translator,
                                        TRunReportFor listener = TRunReportFor::CommandLine);

// The texts of RunNoticeTexts joined by line ends; empty when there is nothing to say.
std::string RunNoticeText(const TRunNotes& notes, const TPointTranslator& translator,
                          TRunReportFor listener = TRunReportFor::CommandLine);

// The reduced-accuracy notice: `points` transverse Mercator points of the row `datum` more than
// kSeriesReachDegrees from their central meridian, the farthest `widestReach` radians away.
std::string BeyondSeriesText(int64_t points, const std::string& datum, Extended widestReach,
                             TRunReportFor listener = TRunReportFor::CommandLine);

// The notices of `grid shift` and `geoid`: points outside the grid or geoid named.
std::string OutsideGridText(int64_t points, const std::string& grid,
                            TRunReportFor listener = TRunReportFor::CommandLine);
std::string OutsideGeoidText(int64_t points, const std::string& geoid,
                             TRunReportFor listener = TRunReportFor::CommandLine);

// The texts of a file run's closing report that the window's other messages share.
namespace run_report_texts {
inline constexpr const char* kTransformationComplete =
    "Transformation complete.~Трансформация выполнена.~~Трансформація виконана.";
inline constexpr const char* kFormatError =
    "Source data format error.~Ошибка в формате исходных данных.~~Помилка в форматі вхідних даних.";
inline constexpr const char* kZoneNotDefined =
    "Source zone not defined~Исходная зона не определена~~~Вхідна зона не визначена";
inline constexpr const char* kCannotWrite =
    "The file could not be written: ~Не удалось записать файл: ~~Не вдалося записати файл: ";
inline constexpr const char* kFileRunTitle =
    "Point file conversion~Преобразование файла точек~~Перетворення файлу точок";
inline constexpr const char* kCannotRead =
    "The file could not be read: ~Не удалось прочитать файл: ~~Не вдалося прочитати файл: ";
}  // namespace run_report_texts

// The closing report of a file run from `input` into `output`: what was converted, what was copied
// unchanged and why, the run's notices (RunNoticeTexts, which name the models and rows of the
// translator's sides) and why the source could not be read or the result not written. Nothing is
// reported as counted when the result was not written. Both front ends say the same things in the
// same order; the window gives the notices as one message, and its first message of a run that
// copied lines says how many, then the count of each kind and the first line numbers of each
// kind of copied line.
std::vector<std::string> FileRunReport(const TFileConversionResult& result, const TPointTranslator& translator,
                                       const std::string& input, const std::string& output, TRunReportFor listener);

// The window's messages of FileRunReport, each with its kind: the closing message a report, or a
// warning when lines were copied unchanged; the notices a warning; a source not read or a result
// not written an error.
struct TReportMessage {
  TMessageKind kind = TMessageKind::Information;
  std::string text;
};
std::vector<TReportMessage> FileRunMessages(const TFileConversionResult& result, const TPointTranslator& translator,
                                            const std::string& input, const std::string& output);

// "lines 4, 7, 8" in the interface language: the numbers of `lines`, with "…" after them when
// `count` (all the lines of their kind) is more than they hold.
std::string LineNumbersText(const TLineNumbers& lines, int64_t count);

}  // namespace pelorin
