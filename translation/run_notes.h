// What a conversion run met that the user must hear about once, at the end of the run: points
// that needed a geoid or shift grid that did not load (refused), points outside a grid or a geoid
// (passed unchanged), transverse Mercator points beyond the series' accuracy, datums without a
// Helmert set that met another datum, lines with more numbers than the source side reads, and
// lines longer than a point file's reader keeps.
//
// The translator counts into plain integers per conversion side while it converts (no names, no
// look-ups on the hot path); the texts name the side's model or row when the run is over.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "geodesy/projection_domain.h"
#include "units/records.h"

namespace pelorin {

class TPointTranslator;
struct TFileConversionResult;

// kSeriesReachDegrees (geodesy/projection_domain.h): the distance from the central meridian beyond
// which transverse Mercator points are counted in beyondSeries.

// One conversion side's counts.
struct TSideNotes {
  int64_t missingGeoid = 0;  // points refused: they needed the side's geoid, which did not load
  int64_t missingGrid = 0;   // points refused: they needed the side's shift grid, which did not load
  int64_t outsideGeoid = 0;  // points outside the side's geoid: height unchanged
  int64_t outsideGrid = 0;   // points outside the side's shift grid: not shifted
  int64_t beyondSeries = 0;  // transverse Mercator points beyond kSeriesReachDegrees
  Extended widestReach = 0;  // the largest distance of those from the central meridian, radians
  int64_t takenAsWGS84 = 0;  // points where the side's row, without a Helmert set, met another datum
  // Points refused because they lie outside the side's projection, by reason (TDomainFault).
  std::array<int64_t, pdDomainFaultCount> outsideProjection{};

  void Merge(const TSideNotes& other);
  bool operator==(const TSideNotes&) const = default;
};

struct TRunNotes {
  TSideNotes source, dest;
  // Converted lines that hold more numbers than the source side reads (NumbersPerPointLine): the
  // numbers after those are kept after the result's fields with the rest of the line's remark.
  int64_t linesWithExtraNumbers = 0;
  // Lines of a point file longer than the reader keeps (kPointLineReadBytes): only their first
  // part was read, and only that part is in the result.
  int64_t linesCut = 0;

  // Counts added, the widest reach the larger: the order of merging does not matter.
  void Merge(const TRunNotes& other);
  // Points refused because a model they needed did not load.
  int64_t MissingModel() const;
  bool Empty() const { return *this == TRunNotes{}; }
  bool operator==(const TRunNotes&) const = default;
};

// The notices of a run in the interface language, one text each, naming the models and rows of
// the translator's conversion sides (which must be those of the run). Empty when there is nothing
// to say.
std::vector<std::string> RunNoticeTexts(const TRunNotes& notes, const TPointTranslator& translator);

// The texts of RunNoticeTexts joined by line ends; empty when there is nothing to say.
std::string RunNoticeText(const TRunNotes& notes, const TPointTranslator& translator);

// The reduced-accuracy notice: `points` transverse Mercator points of the row `datum` more than
// kSeriesReachDegrees from their central meridian, the farthest `widestReach` radians away.
std::string BeyondSeriesText(int64_t points, const std::string& datum, Extended widestReach);

// The notices of `grid shift` and `geoid`: points outside the grid or geoid named.
std::string OutsideGridText(int64_t points, const std::string& grid);
std::string OutsideGeoidText(int64_t points, const std::string& geoid);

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
inline constexpr const char* kCannotRead =
    "The file could not be read: ~Не удалось прочитать файл: ~~Не вдалося прочитати файл: ";
}  // namespace run_report_texts

// Who hears a file run's closing report: the command line writes each entry as a line on standard
// error, in the words its scripts read (counts and failures in English); the window shows each
// entry as a message, in the interface language.
enum class TRunReportFor { CommandLine, Window };

// The closing report of a file run from `input` into `output`: what was converted, what was copied
// unchanged and why, the run's notices (RunNoticeTexts, which name the models and rows of the
// translator's sides) and why the source could not be read or the result not written. Nothing is
// reported as counted when the result was not written. Both front ends say the same things in the
// same order; the window gives the notices as one message.
std::vector<std::string> FileRunReport(const TFileConversionResult& result, const TPointTranslator& translator,
                                       const std::string& input, const std::string& output, TRunReportFor listener);

}  // namespace pelorin
