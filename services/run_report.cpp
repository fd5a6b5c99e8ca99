#include "services/run_report.h"

#include <algorithm>

#include "geodesy/catalogue.h"
#include "geodesy/datum.h"
#include "support/languages.h"
#include "support/number_format.h"
#include "support/strings.h"
#include "support/user_number_format.h"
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
    "loses accuracy there (0.1 mm at 71°, 1 mm at 73°, up to 4 mm beyond)~%1 точек дальше %3° от осевого "
    "меридиана %2 (до %4°): ряды поперечной проекции Меркатора там теряют точность (0,1 мм при 71°, 1 мм при "
    "73°, до 4 мм дальше)~~%1 точок далі %3° від осьового меридіана %2 (до %4°): ряди поперечної проекції "
    "Меркатора там втрачають точність (0,1 мм при 71°, 1 мм при 73°, до 4 мм далі)";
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

namespace {

constexpr const char* kPointsForms = "point|points~точка|точки|точек~~точка|точки|точок";
constexpr const char* kLinesForms = "line|lines~строка|строки|строк~~рядок|рядки|рядків";
// Before a list of line numbers: one line, or several.
constexpr const char* kLineListForms = "line|lines~строка|строки~~рядок|рядки";

// "Source zone not defined: 3 points (lines 4, 7, 8)" for a kind of copied line; nothing for none.
void AddCopiedKind(std::string& text, const char* label, int64_t count, const char* forms, const TLineNumbers& lines) {
  if (count <= 0) return;
  text += "\n" + TranslateText(label) + ": " + CountText(count, forms);
  if (lines.count > 0) text += " (" + LineNumbersText(lines, count) + ")";
}

std::vector<TReportMessage> Compose(const TFileConversionResult& result, const TPointTranslator& translator,
                                    const std::string& input, const std::string& output, TRunReportFor listener) {
  namespace rt = run_report_texts;
  const bool cli = listener == TRunReportFor::CommandLine;
  std::vector<TReportMessage> report;
  const auto add = [&](TMessageKind kind, std::string text) { report.push_back({kind, std::move(text)}); };
  if (result.cancelled) {  // only the window stops a run halfway; the old result stays
    add(TMessageKind::Information, TranslateText("Operation canceled~Операция отменена"));
    return report;
  }
  if (result.resultWritten) {
    if (cli) {
      add(TMessageKind::Information, std::to_string(result.converted) + " points converted, " +
                                         std::to_string(result.unreadable) + " lines unreadable");
      if (result.noZone > 0)
        add(TMessageKind::Warning,
            TranslateText(rt::kZoneNotDefined) + ": " + std::to_string(result.noZone) + " points copied unchanged");
      if (result.noResult > 0)
        add(TMessageKind::Warning, std::to_string(result.noResult) +
                                       " points have no finite result in the destination system: copied unchanged");
      for (const std::string& notice : RunNoticeTexts(result.notes, translator)) add(TMessageKind::Warning, notice);
    } else {
      const int64_t copied = result.Failed();
      if (copied == 0) {
        add(TMessageKind::Information, TranslateText(rt::kTransformationComplete));
      } else {
        const TCopiedLines& lines = result.copiedLines;
        std::string text = Filled("Transformation complete: %1 copied unchanged.~Трансформация выполнена: %1 "
                                  "скопировано без изменений.~~Трансформація виконана: %1 скопійовано без змін.",
                                  {CountText(copied, kLinesForms)});
        text += "\n" + TranslateText("Converted~Преобразовано~~Перетворено") + ": " +
                CountText(result.converted, kPointsForms);
        AddCopiedKind(text,
                      "Unreadable (source data format error)~Нечитаемые (ошибка в формате исходных данных)~~Не "
                      "читаються (помилка в форматі вхідних даних)",
                      result.unreadable, kLinesForms, lines.unreadable);
        AddCopiedKind(text, rt::kZoneNotDefined, result.noZone, kPointsForms, lines.noZone);
        AddCopiedKind(text,
                      "No finite result in the destination system~Нет конечного результата в системе "
                      "результата~~Немає скінченного результату в системі результату",
                      result.noResult, kPointsForms, lines.noResult);
        AddCopiedKind(text,
                      "A model they need did not load~Не загрузилась нужная им модель~~Не завантажилася потрібна "
                      "їм модель",
                      result.noModel, kPointsForms, lines.noModel);
        add(TMessageKind::Warning, std::move(text));
      }
      if (std::string notices = RunNoticeText(result.notes, translator); !notices.empty())
        add(TMessageKind::Warning, std::move(notices));
    }
  }
  const std::string failure = result.writeFailure.empty() ? "" : ": " + result.writeFailure;
  if (!result.sourceRead)
    add(TMessageKind::Error, cli ? "cannot read " + input : TranslateText(rt::kCannotRead) + input);
  else if (!result.resultWritten)
    add(TMessageKind::Error,
        cli ? "cannot write " + output + failure : TranslateText(rt::kCannotWrite) + output + failure);
  return report;
}

}  // namespace

std::string LineNumbersText(const TLineNumbers& lines, int64_t count) {
  std::string text = PluralWord(lines.count, kLineListForms) + " ";
  for (int k = 0; k < lines.count; ++k) text += (k > 0 ? ", " : "") + FormatNumber(lines.first[k], 0);
  if (count > lines.count) text += ", …";
  return text;
}

std::vector<std::string> FileRunReport(const TFileConversionResult& result, const TPointTranslator& translator,
                                       const std::string& input, const std::string& output, TRunReportFor listener) {
  std::vector<std::string> texts;
  for (TReportMessage& m : Compose(result, translator, input, output, listener)) texts.push_back(std::move(m.text));
  return texts;
}

std::vector<TReportMessage> FileRunMessages(const TFileConversionResult& result, const TPointTranslator& translator,
                                            const std::string& input, const std::string& output) {
  return Compose(result, translator, input, output, TRunReportFor::Window);
}

}  // namespace pelorin
