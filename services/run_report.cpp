#include "services/run_report.h"

#include <algorithm>

#include "geodesy/catalogue.h"
#include "geodesy/datum.h"
#include "support/languages.h"
#include "support/number_format.h"
#include "support/strings.h"
#include "translation/file_conversion.h"
#include "translation/point_translator.h"

namespace pelorin {
namespace {

constexpr const char* kMissingModelText =
    "%1 points need model %2, which did not load~%1 точек требуют модель %2, которая не загрузилась~~"
    "%1 точок потребують модель %2, яка не завантажилася";
constexpr const char* kOutsideGridText =
    "%1 points outside grid %2: not shifted~%1 точек вне сетки %2: не сдвинуты~~%1 точок поза сіткою %2: не зсунуті";
constexpr const char* kOutsideGeoidText =
    "%1 points outside geoid %2: height unchanged~%1 точек вне геоида %2: высота не изменена~~"
    "%1 точок поза геоїдом %2: висота не змінена";
constexpr const char* kBeyondSeriesText =
    "%1 points more than %3° from the central meridian of %2 (up to %4°): the transverse Mercator series "
    "loses accuracy there (5 mm at 8°, 4 m at 20°)~%1 точек дальше %3° от осевого меридиана %2 (до %4°): ряды "
    "поперечной проекции Меркатора там теряют точность (5 мм при 8°, 4 м при 20°)~~%1 точок далі %3° від "
    "осьового меридіана %2 (до %4°): ряди поперечної проекції Меркатора там втрачають точність (5 мм при 8°, "
    "4 м при 20°)";
constexpr const char* kOutsideProjectionText =
    "%1 points outside the projection of %2 (%3): not converted~%1 точек вне проекции %2 (%3): не "
    "преобразованы~~%1 точок поза проекцією %2 (%3): не перетворені";
constexpr const char* kNoHelmertText =
    "%1: no Helmert set: its coordinates are taken as WGS 84 coordinates~%1: нет параметров Гельмерта: его "
    "координаты принимаются за координаты WGS 84~~%1: немає параметрів Гельмерта: його координати "
    "приймаються за координати WGS 84";

constexpr const char* kNoResultText =
    "%1 points have no finite result in the destination system: copied unchanged~%1 точек не имеют конечного "
    "результата в системе результата: скопированы без изменений~~%1 точок не мають скінченного результату в "
    "системі результату: скопійовані без змін";

constexpr const char* kExtraNumbersText =
    "%1 lines carry more numbers than the side reads: kept after the result~%1 строк содержат больше чисел, чем "
    "читает сторона: они сохранены после результата~~%1 рядків містять більше чисел, ніж читає сторона: їх "
    "збережено після результату";

constexpr const char* kLongLinesText =
    "%1 lines are longer than %2 bytes: only their first %2 bytes were read and written~%1 строк длиннее %2 "
    "байт: прочитаны и записаны только их первые %2 байт~~%1 рядків довші за %2 байт: прочитано й записано "
    "лише їхні перші %2 байт";

// The text in the interface language with %1 … %4 replaced.
std::string Filled(const char* text, const std::vector<std::string>& values) {
  std::string s = TranslateText(text);
  for (size_t k = values.size(); k-- > 0;) {
    const std::string mark = "%" + std::to_string(k + 1);
    for (size_t at = s.find(mark); at != std::string::npos; at = s.find(mark, at + values[k].size()))
      s.replace(at, mark.size(), values[k]);
  }
  return s;
}

std::string RowName(int32_t row) {
  if (row >= 1 && row <= DatumCount()) return Datum(row).Name;
  return std::to_string(row);
}

// Counts by name: both sides naming the same model give one text.
struct TNamedCount {
  std::string name;
  int64_t count = 0;
  Extended widest = 0;
};
void AddNamed(std::vector<TNamedCount>& list, const std::string& name, int64_t count, Extended widest = 0) {
  if (count <= 0) return;
  for (TNamedCount& e : list)
    if (EqualsNoCase(e.name, name)) {
      e.count += count;
      e.widest = std::max(e.widest, widest);
      return;
    }
  list.push_back({name, count, widest});
}

}  // namespace

std::vector<std::string> RunNoticeTexts(const TRunNotes& notes, const TPointTranslator& translator) {
  std::vector<TNamedCount> missing, outsideGrid, outsideGeoid, beyond, noHelmert;
  std::array<std::vector<TNamedCount>, pdDomainFaultCount> outsideProjection;
  const std::pair<const TSideNotes*, const TGeoPointParams*> sides[] = {{&notes.source, &translator.spParams},
                                                                        {&notes.dest, &translator.dpParams}};
  for (const auto& [n, side] : sides) {
    const TEllipsoid* d = side->Datum.get();
    if (!d) continue;
    const std::string grid = translator.ShiftGridName(side == &translator.spParams ? sideSource : sideDest);
    AddNamed(missing, d->GeoidName(), n->missingGeoid);
    AddNamed(missing, grid, n->missingGrid);
    AddNamed(outsideGrid, grid, n->outsideGrid);
    AddNamed(outsideGeoid, d->GeoidName(), n->outsideGeoid);
    AddNamed(beyond, RowName(side->DatumNum), n->beyondSeries, n->widestReach);
    for (size_t k = 0; k < outsideProjection.size(); ++k)
      AddNamed(outsideProjection[k], RowName(side->DatumNum), n->outsideProjection[k]);
    AddNamed(noHelmert, RowName(side->DatumNum), n->takenAsWGS84);
  }
  std::vector<std::string> texts;
  for (const TNamedCount& e : missing) texts.push_back(Filled(kMissingModelText, {std::to_string(e.count), e.name}));
  for (const TNamedCount& e : outsideGrid) texts.push_back(OutsideGridText(e.count, e.name));
  for (const TNamedCount& e : outsideGeoid) texts.push_back(OutsideGeoidText(e.count, e.name));
  for (const TNamedCount& e : beyond) texts.push_back(BeyondSeriesText(e.count, e.name, e.widest));
  for (size_t k = 0; k < outsideProjection.size(); ++k)
    for (const TNamedCount& e : outsideProjection[k])
      texts.push_back(Filled(kOutsideProjectionText,
                             {std::to_string(e.count), e.name, DomainFaultText(static_cast<TDomainFault>(k))}));
  for (const TNamedCount& e : noHelmert) texts.push_back(Filled(kNoHelmertText, {e.name}));
  if (notes.linesWithExtraNumbers > 0)
    texts.push_back(Filled(kExtraNumbersText, {std::to_string(notes.linesWithExtraNumbers)}));
  if (notes.linesCut > 0)
    texts.push_back(Filled(kLongLinesText, {std::to_string(notes.linesCut), std::to_string(kPointLineReadBytes)}));
  return texts;
}

std::string RunNoticeText(const TRunNotes& notes, const TPointTranslator& translator) {
  std::string joined;
  for (const std::string& t : RunNoticeTexts(notes, translator)) {
    if (!joined.empty()) joined += '\n';
    joined += t;
  }
  return joined;
}

std::string BeyondSeriesText(int64_t points, const std::string& datum, Extended widestReach) {
  return Filled(kBeyondSeriesText, {std::to_string(points), datum, FormatFixed(kSeriesReachDegrees, 0),
                                    FormatFixed(RadToDeg(widestReach), 2)});
}

std::string OutsideGridText(int64_t points, const std::string& grid) {
  return Filled(kOutsideGridText, {std::to_string(points), grid});
}

std::string OutsideGeoidText(int64_t points, const std::string& geoid) {
  return Filled(kOutsideGeoidText, {std::to_string(points), geoid});
}

std::vector<std::string> FileRunReport(const TFileConversionResult& result, const TPointTranslator& translator,
                                       const std::string& input, const std::string& output, TRunReportFor listener) {
  namespace rt = run_report_texts;
  const bool cli = listener == TRunReportFor::CommandLine;
  std::vector<std::string> report;
  if (result.cancelled) {  // only the window stops a run halfway; the old result stays
    report.push_back(TranslateText("Operation canceled~Операция отменена"));
    return report;
  }
  if (result.resultWritten) {
    if (cli) {
      report.push_back(std::to_string(result.converted) + " points converted, " + std::to_string(result.unreadable) +
                       " lines unreadable");
    } else {
      report.push_back(TranslateText(rt::kTransformationComplete));
      if (result.unreadable > 0)
        report.push_back(TranslateText(rt::kFormatError) + " " +
                         TranslateText("Unreadable lines: ~Нечитаемых строк: ~~Рядків, що не читаються: ") +
                         std::to_string(result.unreadable));
    }
    if (result.noZone > 0)
      report.push_back(TranslateText(rt::kZoneNotDefined) +
                       (cli ? ": " + std::to_string(result.noZone) + " points copied unchanged"
                            : ". " + TranslateText("Points: ~Точек: ~~Точок: ") + std::to_string(result.noZone)));
    if (result.noResult > 0)
      report.push_back(cli ? std::to_string(result.noResult) +
                                 " points have no finite result in the destination system: copied unchanged"
                           : Filled(kNoResultText, {std::to_string(result.noResult)}));
    if (cli) {
      for (const std::string& notice : RunNoticeTexts(result.notes, translator)) report.push_back(notice);
    } else if (std::string notices = RunNoticeText(result.notes, translator); !notices.empty()) {
      report.push_back(std::move(notices));
    }
  }
  const std::string failure = result.writeFailure.empty() ? "" : ": " + result.writeFailure;
  if (!result.sourceRead) report.push_back(cli ? "cannot read " + input : TranslateText(rt::kCannotRead) + input);
  else if (!result.resultWritten)
    report.push_back(cli ? "cannot write " + output + failure : TranslateText(rt::kCannotWrite) + output + failure);
  return report;
}

}  // namespace pelorin
