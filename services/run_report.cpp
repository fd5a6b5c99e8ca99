/*
 * Turns the counts of a finished run into the sentences a user reads, either in fixed wording for
 * the command line or in grammatical window wording. Counts of both conversion sides are first
 * gathered by model or row name, so that a model shared by source and destination gives one
 * notice. They are then filled into templates in a fixed order of kinds. The closing report of a
 * file run puts its result line or message first, then these notices, then a read or write error.
 * Texts pass through one translate-then-substitute step, and no state is kept between calls.
 */
#include "services/run_report.h"

#include <algorithm>

#include "geodesy/catalogue.h"
#include "geodesy/datum.h"
#include "services/conversion_path.h"
#include "support/languages.h"
#include "support/number_format.h"
#include "support/strings.h"
#include "support/user_number_format.h"
#include "translation/file_conversion.h"
#include "translation/point_translator.h"

namespace pelorin {
namespace {

// In these templates %1 is the count and %2 onwards are the details, in the order the caller lists
// them. Scripts read the command line's wording, so a change here can break them.
constexpr const char* kMissingModelText =
    "%1 points need model %2, which did not load~%1 точек требуют модель %2, которая не загрузилась~~"
    "%1 точок потребують модель %2, яка не завантажилася";
constexpr const char* kOutsideGridText =
    "%1 points outside grid %2: not shifted~%1 точек вне сетки %2: не сдвинуты~~%1 точок поза сіткою %2: не зсунуті";
constexpr const char* kOutsideGeoidText =
    "%1 points outside geoid %2: height unchanged~%1 точек вне геоида %2: высота не изменена~~"
    "%1 точок поза геоїдом %2: висота не змінена";
// %3 is the fixed limit kSeriesReachDegrees and %4 the farthest distance met in this run, both in
// degrees.
constexpr const char* kBeyondSeriesText =
    "%1 points more than %3° from the central meridian of %2 (up to %4°): the transverse Mercator series "
    "loses accuracy there (0.1 mm at 71°, 1 mm at 73°, up to 4 mm beyond)~%1 точек дальше %3° от осевого "
    "меридиана %2 (до %4°): ряды поперечной проекции Меркатора там теряют точность (0,1 мм при 71°, 1 мм при "
    "73°, до 4 мм дальше)~~%1 точок далі %3° від осьового меридіана %2 (до %4°): ряди поперечної проекції "
    "Меркатора там втрачають точність (0,1 мм при 71°, 1 мм при 73°, до 4 мм далі)";
// %3 is the reason, taken from DomainFaultText, so one row can give several of these notices with
// different reasons.
constexpr const char* kOutsideProjectionText =
    "%1 points outside the projection of %2 (%3): not converted~%1 точек вне проекции %2 (%3): не "
    "преобразованы~~%1 точок поза проекцією %2 (%3): не перетворені";
// Here %1 is the row's name, not a count, so this text is filled directly and reads the same for
// both listeners.
constexpr const char* kNoHelmertText =
    "%1: no Helmert set: its coordinates are taken as WGS 84 coordinates~%1: нет параметров Гельмерта: его "
    "координаты принимаются за координаты WGS 84~~%1: немає параметрів Гельмерта: його координати "
    "приймаються за координати WGS 84";

// %3 is the box from AreaBoxText: west, south, east, north.
constexpr const char* kOutsideAreaText =
    "%1 points outside the area of use of %2 (%3)~%1 точек вне области применения %2 (%3)~~%1 точок поза "
    "областю застосування %2 (%3)";

constexpr const char* kNoResultText =
    "%1 points have no finite result in the destination system: copied unchanged~%1 точек не имеют конечного "
    "результата в системе результата: скопированы без изменений~~%1 точок не мають скінченного результату в "
    "системі результату: скопійовані без змін";

constexpr const char* kExtraNumbersText =
    "%1 lines carry more numbers than the side reads: kept after the result~%1 строк содержат больше чисел, чем "
    "читает сторона: они сохранены после результата~~%1 рядків містять більше чисел, ніж читає сторона: їх "
    "збережено після результату";

// %2 stands twice in each language; Substituted replaces every occurrence, so the byte limit is
// passed only once.
constexpr const char* kLongLinesText =
    "%1 lines are longer than %2 bytes: only their first %2 bytes were read and written~%1 строк длиннее %2 "
    "байт: прочитаны и записаны только их первые %2 байт~~%1 рядків довші за %2 байт: прочитано й записано "
    "лише їхні перші %2 байт";

// The same notices as the window says them: a label, then the count.
constexpr const char* kMissingModelWindow =
    "Model %2, which did not load, is needed by: %1~Модель %2 не загрузилась; она нужна точкам: %1~~Модель %2 "
    "не завантажилася; вона потрібна точкам: %1";
// The window texts end in the count, because CountText supplies number and noun together and no
// verb has to agree with them.
constexpr const char* kOutsideGridWindow =
    "Outside grid %2, not shifted: %1~Вне сетки %2, без сдвига: %1~~Поза сіткою %2, без зсуву: %1";
constexpr const char* kOutsideGeoidWindow =
    "Outside geoid %2, height unchanged: %1~Вне геоида %2, высота без изменений: %1~~Поза геоїдом %2, висота без "
    "змін: %1";
constexpr const char* kBeyondSeriesWindow =
    "More than %3° from the central meridian of %2 (up to %4°), where the transverse Mercator series loses "
    "accuracy (0.1 mm at 71°, 1 mm at 73°, up to 4 mm beyond): %1~Дальше %3° от осевого меридиана %2 (до %4°), "
    "где ряды поперечной проекции Меркатора теряют точность (0,1 мм при 71°, 1 мм при 73°, до 4 мм дальше): "
    "%1~~Далі %3° від осьового меридіана %2 (до %4°), де ряди поперечної проекції Меркатора втрачають точність "
    "(0,1 мм при 71°, 1 мм при 73°, до 4 мм далі): %1";
constexpr const char* kOutsideProjectionWindow =
    "Outside the projection of %2 (%3), not converted: %1~Вне проекции %2 (%3), не преобразованы: %1~~Поза "
    "проєкцією %2 (%3), не перетворені: %1";
constexpr const char* kOutsideAreaWindow =
    "Outside the area of use of %2 (%3), converted: %1~Вне области применения %2 (%3), преобразованы: %1~~Поза "
    "областю застосування %2 (%3), перетворені: %1";
constexpr const char* kExtraNumbersWindow =
    "More numbers than the side reads, kept after the result: %1~Больше чисел, чем читает сторона, сохранены "
    "после результата: %1~~Більше чисел, ніж читає сторона, збережено після результату: %1";
constexpr const char* kLongLinesWindow =
    "Longer than %2 bytes, only their first %2 bytes read and written: %1~Длиннее %2 байт, прочитаны и записаны "
    "только первые %2 байт: %1~~Довші за %2 байт, прочитано й записано лише перші %2 байт: %1";

// `s` with %1 … %4 replaced by `values`.
std::string Substituted(std::string s, const std::vector<std::string>& values) {
  // Counts down from the last value to %1, so a short mark can't match the front of a longer one
  // such as %10. The test before the decrement also ends the unsigned loop properly when there are
  // no values.
  for (size_t k = values.size(); k-- > 0;) {
    const std::string mark = "%" + std::to_string(k + 1);
    // The search resumes behind the inserted value, so a value that contains its own mark isn't
    // expanded again and the loop ends.
    for (size_t at = s.find(mark); at != std::string::npos; at = s.find(mark, at + values[k].size()))
      s.replace(at, mark.size(), values[k]);
  }
  return s;
}

// The text in the interface language with %1 … %4 replaced.
std::string Filled(const char* text, const std::vector<std::string>& values) {
  // The language is chosen before the values go in, so each translation can order or repeat the
  // marks as it needs: the window's missing-model text has %2 before %1.
  return Substituted(TranslateText(text), values);
}

// English has two forms, Russian and Ukrainian three: the words that follow 1, 2 and 5. The order
// within each language matters to CountText.
constexpr const char* kPointsForms = "point|points~точка|точки|точек~~точка|точки|точок";
constexpr const char* kLinesForms = "line|lines~строка|строки|строк~~рядок|рядки|рядків";

// A notice of a count of points or lines (`forms`): the command line in the words its scripts
// read ("1 points outside grid …", `text`), the window as a label and the count in the language's
// own form ("Outside grid …: 1 point", `windowText`). %1 is the count, %2 … the `rest`.
std::string FilledCount(const char* text, const char* windowText, int64_t count, const char* forms,
                        std::vector<std::string> rest, TRunReportFor listener) {
  // `rest` is a copy, so putting the count in front moves the caller's first detail to %2 without
  // touching the caller's list. With a count of 1 and grid "A", the values become "1", "A" for the
  // command line and "1 point", "A" for an English window.
  const bool window = listener == TRunReportFor::Window;
  rest.insert(rest.begin(), window ? CountText(count, forms) : std::to_string(count));
  return Filled(window ? windowText : text, rest);
}

// Rows count from 1. A number outside the catalogue is shown as the bare number, so a notice still
// has something to name.
std::string RowName(int32_t row) {
  if (row >= 1 && row <= DatumCount()) return Datum(row).Name;
  return std::to_string(row);
}

// The row's area of use as its AreaOfUse key gives it: "W S E N" in degrees.
std::string AreaBoxText(int32_t row) {
  // An unknown row gives an empty text, and Datum isn't called with a number out of range.
  if (row < 1 || row > DatumCount()) return {};
  const TAreaOfUse& a = Datum(row).Area;
  std::string text;
  // The order of this list is the order printed. A space goes before each number except the first,
  // so west 20, south 44, east 40, north 52 gives "20 44 40 52".
  for (const Extended v : {a.west, a.south, a.east, a.north})
    text += (text.empty() ? "" : " ") + FormatSignificant(v, 10);
  return text;
}

// Counts by name: both sides naming the same model give one text.
struct TNamedCount {
  // The key of the list, compared without regard to case; the spelling met first is the one shown.
  std::string name;
  int64_t count = 0;
  // Farthest distance from the central meridian in radians; it stays 0 for the kinds that have no
  // such distance.
  Extended widest = 0;
};
// Counts of zero or less are dropped here, so every entry in a list is worth a notice and the
// callers need no test of their own.
void AddNamed(std::vector<TNamedCount>& list, const std::string& name, int64_t count, Extended widest = 0) {
  if (count <= 0) return;
  for (TNamedCount& e : list)
    if (EqualsNoCase(e.name, name)) {
      // Counts under one name are added, while the reach is the larger of the two: 3 points and 4
      // points give 7, but 1.23 and 1.25 radians give 1.25.
      e.count += count;
      e.widest = std::max(e.widest, widest);
      return;
    }
  list.push_back({name, count, widest});
}

}  // namespace

// Works in two passes: the sides fill the lists, then the lists become texts. The order of the
// notices therefore depends on their kind first and on source before destination only within a
// kind.
std::vector<std::string> RunNoticeTexts(const TRunNotes& notes, const TPointTranslator& translator,
                                        TRunReportFor listener) {
  std::vector<TNamedCount> missing, outsideGrid, outsideGeoid, beyond, noHelmert;
  // By row: both sides on one row give one text, of the larger count (a point outside its area on
  // the way in lies outside it on the way out too).
  std::vector<std::pair<int32_t, int64_t>> outsideArea;
  // One list per domain fault, indexed by the TDomainFault value. Points of one row that fail for
  // different reasons stay in separate notices.
  std::array<std::vector<TNamedCount>, pdDomainFaultCount> outsideProjection;
  // The pointers must lead to the translator's own members, because the loop tells source from
  // destination by comparing addresses.
  const std::pair<const TSideNotes*, const TGeoPointParams*> sides[] = {{&notes.source, &translator.spParams},
                                                                        {&notes.dest, &translator.dpParams}};
  for (const auto& [n, side] : sides) {
    const TEllipsoid* d = side->Datum.get();
    // A side without a datum object is passed over with all its counts, since the model names are
    // read from that object.
    if (!d) continue;
    const std::string grid = translator.ShiftGridName(side == &translator.spParams ? sideSource : sideDest);
    // Geoids and grids that did not load share one list and one wording; only the name tells them
    // apart.
    AddNamed(missing, d->GeoidName(), n->missingGeoid);
    AddNamed(missing, grid, n->missingGrid);
    AddNamed(outsideGrid, grid, n->outsideGrid);
    AddNamed(outsideGeoid, d->GeoidName(), n->outsideGeoid);
    AddNamed(beyond, RowName(side->DatumNum), n->beyondSeries, n->widestReach);
    for (size_t k = 0; k < outsideProjection.size(); ++k)
      AddNamed(outsideProjection[k], RowName(side->DatumNum), n->outsideProjection[k]);
    // The count only decides whether the notice appears; the text itself shows no number.
    AddNamed(noHelmert, RowName(side->DatumNum), n->takenAsWGS84);
    if (n->outsideArea > 0) {
      // Looking at the last entry is enough: with two sides, at most one entry exists when the
      // second is handled. The larger count is kept instead of the sum, so 5 points on the way in
      // and 8 on the way out of the same row give 8, not 13.
      if (!outsideArea.empty() && outsideArea.back().first == side->DatumNum)
        outsideArea.back().second = std::max(outsideArea.back().second, n->outsideArea);
      else outsideArea.emplace_back(side->DatumNum, n->outsideArea);
    }
  }
  std::vector<std::string> texts;
  for (const TNamedCount& e : missing)
    texts.push_back(FilledCount(kMissingModelText, kMissingModelWindow, e.count, kPointsForms, {e.name}, listener));
  for (const TNamedCount& e : outsideGrid) texts.push_back(OutsideGridText(e.count, e.name, listener));
  for (const TNamedCount& e : outsideGeoid) texts.push_back(OutsideGeoidText(e.count, e.name, listener));
  for (const TNamedCount& e : beyond) texts.push_back(BeyondSeriesText(e.count, e.name, e.widest, listener));
  // The index is turned back into the fault it stood for, so the list order must keep following
  // the enum's values.
  for (size_t k = 0; k < outsideProjection.size(); ++k)
    for (const TNamedCount& e : outsideProjection[k])
      texts.push_back(FilledCount(kOutsideProjectionText, kOutsideProjectionWindow, e.count, kPointsForms,
                                  {e.name, DomainFaultText(static_cast<TDomainFault>(k))}, listener));
  for (const TNamedCount& e : noHelmert) texts.push_back(Filled(kNoHelmertText, {e.name}));
  for (const auto& [row, count] : outsideArea)
    texts.push_back(FilledCount(kOutsideAreaText, kOutsideAreaWindow, count, kPointsForms,
                                {RowName(row), AreaBoxText(row)}, listener));
  // These two counts belong to the run's input lines and not to a side, so they need no name and
  // are said in lines, not points.
  if (notes.linesWithExtraNumbers > 0)
    texts.push_back(
        FilledCount(kExtraNumbersText, kExtraNumbersWindow, notes.linesWithExtraNumbers, kLinesForms, {}, listener));
  if (notes.linesCut > 0)
    texts.push_back(FilledCount(kLongLinesText, kLongLinesWindow, notes.linesCut, kLinesForms,
                                {std::to_string(kPointLineReadBytes)}, listener));
  return texts;
}

// Line ends stand between notices only, with none after the last, so an empty result reliably
// means that there is nothing to say.
std::string RunNoticeText(const TRunNotes& notes, const TPointTranslator& translator, TRunReportFor listener) {
  std::string joined;
  for (const std::string& t : RunNoticeTexts(notes, translator, listener)) {
    if (!joined.empty()) joined += '\n';
    joined += t;
  }
  return joined;
}

// The reach arrives in radians and is shown in degrees with two decimals: 1.25 becomes 71.62. The
// limit is already in degrees and is shown without decimals.
std::string BeyondSeriesText(int64_t points, const std::string& datum, Extended widestReach, TRunReportFor listener) {
  return FilledCount(kBeyondSeriesText, kBeyondSeriesWindow, points, kPointsForms,
                     {datum, FormatFixed(kSeriesReachDegrees, 0), FormatFixed(RadToDeg(widestReach), 2)}, listener);
}

// The count isn't tested here: zero would still produce a sentence. RunNoticeTexts gets here only
// with counts AddNamed let through; other callers have to check for themselves.
std::string OutsideGridText(int64_t points, const std::string& grid, TRunReportFor listener) {
  return FilledCount(kOutsideGridText, kOutsideGridWindow, points, kPointsForms, {grid}, listener);
}

std::string OutsideGeoidText(int64_t points, const std::string& geoid, TRunReportFor listener) {
  return FilledCount(kOutsideGeoidText, kOutsideGeoidWindow, points, kPointsForms, {geoid}, listener);
}

namespace {

// Before a list of line numbers: one line, or several.
constexpr const char* kLineListForms = "line|lines~строка|строки~~рядок|рядки";

// "Source zone not defined: 3 points (lines 4, 7, 8)" for a kind of copied line; nothing for none.
void AddCopiedKind(std::string& text, const char* label, int64_t count, const char* forms, const TLineNumbers& lines) {
  // `count` is the number of all lines of this kind, while `lines` may hold only the first of
  // them. Without any stored numbers the brackets are left out and the count stands alone.
  if (count <= 0) return;
  text += "\n" + TranslateText(label) + ": " + CountText(count, forms);
  if (lines.count > 0) text += " (" + LineNumbersText(lines, count) + ")";
}

// Builds the report for both front ends; FileRunReport and FileRunMessages differ only in what
// they keep of it. The order of the add calls is the order the user sees.
std::vector<TReportMessage> Compose(const TFileConversionResult& result, const TPointTranslator& translator,
                                    const std::string& input, const std::string& output, TRunReportFor listener) {
  namespace rt = run_report_texts;
  const bool cli = listener == TRunReportFor::CommandLine;
  std::vector<TReportMessage> report;
  const auto add = [&](TMessageKind kind, std::string text) { report.push_back({kind, std::move(text)}); };
  // Returns before the read and write checks, so a cancelled run is not also reported as a failure
  // to write its result.
  if (result.cancelled) {  // only the window stops a run halfway; the old result stays
    add(TMessageKind::Information, TranslateText("Operation cancelled~Операция отменена~~Операцію скасовано"));
    return report;
  }
  // The counts describe lines in the result file, so they are given only if that file was written;
  // otherwise only an error follows.
  if (result.resultWritten) {
    if (cli) {
      // These words are left untranslated and without singular forms because scripts read them:
      // one point is still "1 points converted".
      add(TMessageKind::Information, std::to_string(result.converted) + " points converted, " +
                                         std::to_string(result.unreadable) + " lines unreadable");
      add(TMessageKind::Information, ConversionPathLine(ConversionPathOf(translator)));
      if (result.noZone > 0)
        add(TMessageKind::Warning,
            TranslateText(rt::kZoneNotDefined) + ": " + std::to_string(result.noZone) + " points copied unchanged");
      if (result.noResult > 0)
        add(TMessageKind::Warning, std::to_string(result.noResult) +
                                       " points have no finite result in the destination system: copied unchanged");
      // Each notice is an entry of its own here, which becomes one line of output; the window gets
      // them joined in a single message.
      for (const std::string& notice : RunNoticeTexts(result.notes, translator, listener))
        add(TMessageKind::Warning, notice);
    } else {
      // Either branch below adds exactly one entry to a report that is still empty, so
      // report.front() after them is the closing message that receives the path.
      const int64_t copied = result.Failed();
      if (copied == 0) {
        add(TMessageKind::Information, TranslateText(rt::kTransformationComplete));
      } else {
        // The message is built from the total down: all copied lines, the points converted, then
        // one line for each kind that occurred, since AddCopiedKind skips a count of zero.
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
        // Copied lines raise the closing message from information to a warning, even though the
        // file was written.
        add(TMessageKind::Warning, std::move(text));
      }
      // The closing message names the path the points took.
      report.front().text += "\n" + ConversionPathLine(ConversionPathOf(translator));
      // Tested for emptiness first, so a run without notices doesn't bring up an empty warning.
      if (std::string notices = RunNoticeText(result.notes, translator, listener); !notices.empty())
        add(TMessageKind::Warning, std::move(notices));
    }
  }
  // The separator is part of the detail, so a failure without a stated reason ends at the file
  // name and not in a stray colon.
  const std::string failure = result.writeFailure.empty() ? "" : ": " + result.writeFailure;
  // At most one error is given: a source that could not be read hides the missing result that
  // follows from it.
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
  // The loop variable is a non-const reference so that each text can be moved out of the temporary
  // report; the message kinds are dropped.
  for (TReportMessage& m : Compose(result, translator, input, output, listener)) texts.push_back(std::move(m.text));
  return texts;
}

std::vector<TReportMessage> FileRunMessages(const TFileConversionResult& result, const TPointTranslator& translator,
                                            const std::string& input, const std::string& output) {
  // The kinds matter only to the window, so the listener is fixed here and the texts are the same
  // as FileRunReport gives for it.
  return Compose(result, translator, input, output, TRunReportFor::Window);
}

}  // namespace pelorin
