// The Execute button: a typed point or a whole point file through the translator, after fetching
// the national shift grid when the datum pair needs it.
#include <algorithm>

#include <QApplication>
#include <QFileInfo>
#include <QProgressDialog>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>

#include "geodesy/datum.h"
#include "gis/gis_files.h"
#include "support/paths.h"
#include "support/user_number_format.h"
#include "support/text_file.h"
#include "translation/prepared_conversion.h"
#include "translation/datum_pair.h"
#include "translation/file_conversion.h"
#include "translation/parallel_file_run.h"
#include "services/conversion_path.h"
#include "services/point_entry.h"
#include "services/run_report.h"
#include "translation/point_table.h"
#include "translation/source_file_layout.h"
#include "ui/conversion_side_tab.h"
#include "ui/helmert_tab.h"
#include "ui/main_window.h"
#include "ui/seams.h"
#include "ui/texts.h"
#include "ui/ui_text.h"
#include "ui/window_codes.h"
#include "ui/window_numbers.h"

namespace pelorin {
namespace {

constexpr const char* kMissingGridTitle = "National shift grid~Национальная сетка сдвигов~~Національна сітка зсувів";
constexpr const char* kTypedPointTitle = "Typed point~Введённая точка~~Введена точка";

// What a run met that its result lines do not show (models that did not load, points outside a
// grid or geoid, points far from the central meridian, rows without a Helmert set), said once.
void ShowRunNotices(const TRunNotes& notes, const TPointTranslator& translator) {
  const std::string text = RunNoticeText(notes, translator, TRunReportFor::Window);
  if (!text.empty()) ShowComposed(Q(text));
}

// The table options of the source tab's layout for the sides as they are; false with the message
// shown when the columns are no layout or do not fit the sides.
bool TableRunOptions(const TSourceFileLayout& layout, const TPointTranslator& translator, TTableOptions& options) {
  std::string error;
  if (!TableOptionsOfLayout(layout, options, error)) {
    ShowComposed(Tr("The columns are no table layout: ~Столбцы не задают таблицу: ~~Стовпці не задають таблицю: ") +
                 Q(layout.columns) +
                 Tr(". Choose a preset or name the columns comma-separated: name, n, e, z (x, y, z geocentric), - a "
                    "column kept, acc and vacc the result's accuracy.~. Выберите набор или перечислите столбцы через "
                    "запятую: name, n, e, z (x, y, z геоцентрические), - столбец без изменений, acc и vacc точность "
                    "результата.~~. Виберіть набір або перелічіть стовпці через кому: name, n, e, z (x, y, z "
                    "геоцентричні), - стовпець без змін, acc і vacc точність результату."));
    return false;
  }
  const uint8_t type = translator.Side(sideSource).cType;
  if (TableLayoutFitsSide(options.layout, type, translator.Side(sideDest).cType == ctGeocentric, error)) return true;
  const char* why =
      options.layout.letters == 'x' && type != ctGeocentric
          ? "x and y are geocentric columns: the source coordinates are read from n and e.~x и y - геоцентрические "
            "столбцы: исходные координаты читаются из n и e.~~x та y - геоцентричні стовпці: вихідні координати "
            "читаються з n та e."
      : options.layout.letters == 'n' && type == ctGeocentric
          ? "The source is geocentric: its columns are x, y and z.~Исходные координаты геоцентрические: их столбцы x, "
            "y и z.~~Вихідні координати геоцентричні: їхні стовпці x, y та z."
          : "Geocentric coordinates need a z column.~Геоцентрическим координатам нужен столбец z.~~Геоцентричним "
            "координатам потрібен стовпець z.";
  ShowComposed(Tr("The columns do not fit the sides: ~Столбцы не подходят к системам: ~~Стовпці не підходять до "
                  "систем: ") +
               Q(layout.columns) + ". " + Tr(why));
  return false;
}

// What a table run wrote as it stood, for the closing message.
std::string KeptCellsText(const TTableOptions& options, const TTableRunInfo& info) {
  std::vector<std::string> parts;
  if (options.header) parts.push_back(TranslateText("the header line~строка заголовка~~рядок заголовка"));
  else if (info.headerGuessed)
    parts.push_back(TranslateText(
        "the first line as the header (it holds no number in the coordinate columns)~первая строка как заголовок "
        "(в столбцах координат нет чисел)~~перший рядок як заголовок (у стовпцях координат немає чисел)"));
  const TTableLayout& layout = options.layout;
  if (layout.nameColumn >= 0) parts.push_back(TranslateText("the point names~имена точек~~назви точок"));
  // Columns of the source file: acc and vacc are the result's only.
  size_t input = 0;
  for (const TTableColumn column : layout.columns) {
    if (column == TTableColumn::Accuracy || column == TTableColumn::VerticalAccuracy) continue;
    ++input;
    if (column == TTableColumn::Keep)
      parts.push_back(TranslateText("column ~столбец ~~стовпець ") + std::to_string(input));
  }
  parts.push_back(
      TranslateText("every cell after column ~каждая ячейка после столбца ~~кожна клітинка після стовпця ") +
      std::to_string(layout.CellsNeeded()));
  std::string text = TranslateText("Kept as they stood: ~Сохранены без изменений: ~~Збережено без змін: ");
  for (size_t i = 0; i < parts.size(); ++i) text += (i > 0 ? ", " : "") + parts[i];
  return text + ".";
}

// The national grid is missing and was not fetched: where it was looked for, why no download was
// made or why it failed, and what the user can do.
void ShowMissingGrid(const std::string& grid, const TFetchResult& fetch, const TDownloadSettings& download,
                     const std::string& settingsFile) {
  const QString name = QFileInfo(Q(grid)).fileName();
  const QString folder = Q(NativePath(S(QFileInfo(Q(grid)).absolutePath())));
  QString text = Tr("The national shift grid %1 is missing: it was looked for in %2.~Национальная сетка сдвигов %1 "
                    "отсутствует: она искалась в %2.~~Національна сітка зсувів %1 відсутня: її шукали в %2.")
                     .arg(name, folder);
  if (download.GridEndpoint.empty())
    text += "\n" + Tr("No download address is set: the key GridEndpoint of the section [Download] in the settings "
                      "file %1 is empty.~Адрес загрузки не задан: ключ GridEndpoint раздела [Download] в файле "
                      "настроек %1 пуст.~~Адресу завантаження не задано: ключ GridEndpoint розділу [Download] у "
                      "файлі налаштувань %1 порожній.")
                       .arg(Q(NativePath(settingsFile)));
  else text += "\n" + Tr("The download failed: ~Загрузка не удалась: ~~Завантаження не вдалося: ") + Q(fetch.failure);
  text += "\n" + Tr("Put %1 into %2, or set GridEndpoint to the address of a server that holds it, and run again. "
                    "Until then the points that need the grid are copied unchanged and counted.~Положите %1 в %2 или "
                    "задайте в GridEndpoint адрес сервера, на котором она есть, и запустите снова. До тех пор точки, "
                    "которым нужна сетка, копируются без изменений и подсчитываются.~~Покладіть %1 до %2 або задайте "
                    "в GridEndpoint адресу сервера, на якому вона є, і запустіть знову. Доти точки, яким потрібна "
                    "сітка, копіюються без змін і підраховуються.")
                     .arg(name, folder);
  CurrentMessageSink().ShowMessage(TMessageKind::Warning, TranslateText(kMissingGridTitle), S(text));
}

// Why the translator did not read a typed point, as the command line says it: a latitude beyond 90
// degrees, else the numbers as they were handed over.
std::string TypedPointRefusal(const TConvertedPoint& point, const TGeoPointParams& source, const std::string& line) {
  if (source.cType == ctGeographic && !LatitudeInRange(point.source.X, source.fAngle)) {
    std::string degrees = FormatNumber(AngleUnitToDegrees(point.source.X, source.fAngle), 8);
    if (degrees.find(CurrentDecimalSeparator()) != std::string::npos) {
      while (degrees.back() == '0') degrees.pop_back();
      if (degrees.back() == CurrentDecimalSeparator()) degrees.pop_back();
    }
    return TranslateText(texts::kFormatError) + " " +
           S(Tr("The latitude %1° is beyond 90 degrees: no point lies there.~Широта %1° больше 90 градусов: такой "
                "точки нет.~~Широта %1° більша за 90 градусів: такої точки немає.")
                 .arg(Q(degrees)));
  }
  std::string numbers = line.substr(std::min(line.size(), line.find('\t') + 1));
  std::replace(numbers.begin(), numbers.end(), '\t', ' ');
  return TranslateText(texts::kFormatError) + " " +
         TranslateText("The numbers are no point of the source system: ~Числа не образуют точку исходной системы: ~~"
                       "Числа не утворюють точку вихідної системи: ") +
         numbers;
}

// The settings of both conversion sides, put back when a GIS run is over: the run sets them from
// the layer's system and to the decimal degrees and east-first order of GIS files, which the
// window's controls do not show.
class TSidesKept {
 public:
  explicit TSidesKept(TPointTranslator& t) : t_(t) {
    for (int k = 0; k < 2; ++k) {
      const TGeoPointParams& side = k == 0 ? t.spParams : t.dpParams;
      codes_[k] = side.Codes();
      zones_[k] = side.CurrentZone();
    }
  }
  ~TSidesKept() {
    for (int k = 0; k < 2; ++k) {
      TGeoPointParams& side = k == 0 ? t_.spParams : t_.dpParams;
      side.SetCodes(codes_[k]);
      if (zones_[k] > 0) side.SetCurrentZone(zones_[k]);
      else side.ClearZone();
    }
  }
  TSidesKept(const TSidesKept&) = delete;
  TSidesKept& operator=(const TSidesKept&) = delete;

 private:
  TPointTranslator& t_;
  TSideCodes codes_[2];
  int zones_[2] = {0, 0};
};

// A GIS source into a GIS result on the window's sides (the source row as chosen, checked against
// the layer's system): the layer asked for when the file holds several point layers, the plan's
// notes and the run's report as the closing messages. `progress` takes the share done (0 to 1000);
// false stops the run. Empty when the user chose no layer.
std::vector<TReportMessage> GisFileRun(QWidget* parent, TPointTranslator& t, IFileDialogs& dialogs,
                                       const std::string& source, const std::string& result, bool zoneGiven,
                                       const std::function<bool(int)>& progress, bool& cancelled) {
  cancelled = false;
  const auto error = [](const std::string& text) { return std::vector<TReportMessage>{{TMessageKind::Error, text}}; };
  if (!gis::GisBuilt()) return error(gis::GisNotBuiltText());
  const gis::TGisFormat* format = gis::FormatOfPath(result);
  std::string driver;
  if (!gis::FormatOfPath(source) || !format || !gis::WritableDriver(format->driver, driver))
    return error(TranslateText("A GIS file is converted into a GIS file: give both files one of the endings .gpkg, "
                               ".shp, .geojson, .fgb, .kml, .gpx, .dxf, .gml.~Файл ГИС преобразуется в файл ГИС: дайте "
                               "обоим файлам одно из окончаний .gpkg, .shp, .geojson, .fgb, .kml, .gpx, .dxf, .gml.~~"
                               "Файл ГІС перетворюється на файл ГІС: дайте обом файлам одне з закінчень .gpkg, .shp, "
                               ".geojson, .fgb, .kml, .gpx, .dxf, .gml."));
  gis::TGisSourceInfo info;
  std::string message;
  if (gis::InspectGisSource(source, "", "", info, message) != gis::TGisOpenResult::Opened) return error(message);
  QStringList layers;
  for (const gis::TGisLayer& layer : info.layers)
    if (layer.points) layers << Q(layer.name);
  gis::TGisPlanRequest request;
  if (layers.size() > 1) {
    const int k = dialogs.ChooseItem(parent, Tr("Layer~Слой~~Шар"),
                                     Tr("The file holds several point layers. Convert the layer:~Файл содержит "
                                        "несколько слоёв точек. Преобразовать слой:~~Файл містить кілька шарів "
                                        "точок. Перетворити шар:"),
                                     layers);
    if (k < 0) {
      cancelled = true;
      return {};
    }
    request.layer = S(layers[k]);
  }
  TSidesKept kept(t);
  request.source = source;
  request.result = result;
  request.driver = driver;
  request.resultFormat = format;
  request.sourceRowGiven = true;
  request.sourceZoneGiven = zoneGiven;
  request.threads = FileRunThreads(0);
  gis::TGisPlan plan;
  const gis::TGisPlanResult planned = gis::PlanGisRun(t, request, plan);
  std::string notes;
  for (const std::string& note : plan.notes) notes += (notes.empty() ? "" : "\n") + note;
  if (planned != gis::TGisPlanResult::Ready) return error(plan.refusal);
  const int64_t total = plan.info.layers[static_cast<size_t>(plan.info.layer)].features;
  plan.run.progress = [&](int64_t done) {
    return progress(total > 0 ? static_cast<int>(std::min<int64_t>(1000, done * 1000 / total)) : 0);
  };
  const gis::TGisRunResult run = gis::ConvertGisFile(t, plan.run);
  if (run.counts.cancelled) {
    cancelled = true;
    return {};
  }
  const std::vector<std::string> lines = gis::GisRunReport(run, gis::FilePathOf(source), result, false);
  std::string text = notes;
  for (const std::string& line : lines) text += "\n" + line;
  const bool written = run.counts.sourceRead && run.counts.resultWritten;
  std::vector<TReportMessage> report = {{!written                  ? TMessageKind::Error
                                         : run.counts.Failed() > 0 ? TMessageKind::Warning
                                                                   : TMessageKind::Information,
                                         text}};
  if (written) {
    const std::string notices = RunNoticeText(run.counts.notes, t);
    if (!notices.empty()) report.push_back({TMessageKind::Warning, notices});
  }
  return report;
}

// A figure of the typed point's accuracy as the window shows it: the result file's digits, without
// trailing zeros, in the desktop's decimal separator.
QString AccuracyFigureText(bool known, long double metres) {
  if (!known) return Tr("unknown~неизвестна~~невідома");
  std::string figure = AccuracyFigure(true, metres);
  while (figure.size() > 1 && figure.back() == '0') figure.pop_back();
  if (figure.back() == '.') figure.pop_back();
  QString unit = Tr(" m~ м~~ м");
  unit[0] = QChar::Nbsp;
  return WindowNumberText(figure) + unit;
}

}  // namespace

QString TypedPointAccuracyText(const TPointAccuracy& accuracy) {
  if (!accuracy.computed) return {};
  QString text =
      Tr("horizontal ~в плане ~~у плані ") + AccuracyFigureText(accuracy.horizontalKnown, accuracy.horizontal);
  if (accuracy.vertical)
    text += Tr(", heights ~, высоты ~~, висоти ") + AccuracyFigureText(accuracy.verticalKnown, accuracy.verticalMetres);
  if (!accuracy.horizontalKnown || (accuracy.vertical && !accuracy.verticalKnown))
    text += Tr("; unknown where a step of the conversion states no accuracy at this point~; неизвестна, где шаг "
               "пересчёта не указывает точности в этой точке~~; невідома, де крок перерахунку не вказує точності в "
               "цій точці");
  return text;
}

void TfPelorin::spbExecClick() {
  if (runActive_) return;
  switch (pageCtrl_->currentIndex()) {
    case tabCoding: return;
    case tabHelmert: helmertTab_->Run(); return;
    default: RunConversion();
  }
}

bool TfPelorin::PrepareConversion() {
  const TGeoPointParams& source = gpTrans->Side(sideSource);
  const TGeoPointParams& dest = gpTrans->Side(sideDest);
  if (ShowIfDatumRefused(source.DatumNum) || ShowIfDatumRefused(dest.DatumNum)) return false;
  // Settings may bring a plane correction without an ellipsoid into a pair it cannot convert.
  const std::string planeOnly = gpTrans->PlaneOnlyUseFault(sideSource, sideDest);
  if (!planeOnly.empty()) {
    ShowComposed(Q(planeOnly));
    return false;
  }
  // The height groups offer Orthometric only where it holds; a side that still says so (set by code
  // or a settings file) is refused rather than given ellipsoidal heights under that name.
  for (const TGeoPointParams* side : {&source, &dest})
    if (const std::string refusal = HeightTypeRefusal(*side); !refusal.empty()) {
      CurrentMessageSink().Show(refusal);
      return false;
    }
  const std::string grid = JoinPath(ProgramFolder(), "UkrGrid.gzu");
  TFetchResult fetch;
  fetch.exists = true;
  if (!FileExists(grid) && GridNeeded(source.Datum.get(), dest.Datum.get()))
    fetch = FetchMissingFileWithReport(grid, TFetchSource::Grid, downloadSettings_);
  // A failed fetch goes on without the grid: the points that need it are copied and counted. When
  // the pair cannot do without it, one message says where it was looked for and what to do, in
  // place of the grid table's short "not loaded".
  RecordingMessageSink prepareMessages;
  bool pairReady = true;
  {
    ScopedMessageSink capture(&prepareMessages);
    pairReady = PrepareDatumPair(*gpTrans);
  }
  if (!pairReady && !fetch.exists) ShowMissingGrid(grid, fetch, downloadSettings_, ININame);
  else
    for (const RecordingMessageSink::TShown& m : prepareMessages.kinds)
      CurrentMessageSink().ShowMessage(m.kind, m.title, m.text);
  gpTrans->Mode = modeConversion;
  gpTrans->sZoneFromPoint = src_->ZoneFromPoint();
  gpTrans->dZoneFromPoint = dst_->ZoneFromPoint();
  return true;
}

void TfPelorin::RunConversion() {
  if (!PrepareConversion()) return;
  ClearResult();
  // A zone box that holds no zone number stops the run.
  if (!src_->ApplyZoneBox() || !dst_->ApplyZoneBox()) return;
  if (!src_->FileMode()) {
    ShowRunNotices(RunTypedConversion(), *gpTrans);
  } else {
    RunFileConversion();
  }
  // A side whose box names no zone stays without one for the next run.
  for (TConversionSideTab* side : {src_, dst_})
    if (side->ZoneBoxEmpty()) side->ClearZone();
  UpdatePathLine();
}

void TfPelorin::UpdatePathLine() {
  if (!dst_ || !gpTrans) return;
  const TConversionPath path = ConversionPathOf(*gpTrans);
  QStringList steps;
  for (const std::string& line : ConversionPathLines(path)) steps << Q(line);
  dst_->ShowPath(Q(ConversionPathLine(path)), steps.join('\n'));
}

// The typed point through the translator; a point it cannot convert leaves the result boxes empty
// and says why.
TRunNotes TfPelorin::RunTypedConversion() {
  TPointBoxes boxes;
  if (!src_->ReadTypedBoxes(boxes)) return {};
  const std::string line = TypedInputLine(src_->Dms(), boxes);
  if (line.size() > kMaxPointText) {
    Show(texts::kFormatError);
    return {};
  }
  const TConvertedPoint& point = gpTrans->SetSourcePointText(line);
  switch (point.error) {
    case errNone: break;
    case errNoZone: ShowError(kTypedPointTitle, texts::kZoneNotDefined); return point.notes;
    case errNoModel:            // the run's notices name the model
    case errOutsideProjection:  // and the projection and why the point lies outside it
      return point.notes;
    case errNoResult:
      ShowError(kTypedPointTitle,
                "The point has no result in the destination system.~Точка не имеет результата в системе "
                "результата.~~Точка не має результату в системі результату.");
      return point.notes;
    default:
      CurrentMessageSink().ShowMessage(TMessageKind::Error, TranslateText(kTypedPointTitle),
                                       TypedPointRefusal(point, gpTrans->Side(sideSource), line));
      return point.notes;
  }
  dst_->ShowResult(point);
  dst_->ShowZoneUsed(point.destZone);
  dst_->ShowAccuracy(TypedPointAccuracyText(point.accuracy));
  pageCtrl_->setCurrentIndex(tabResult);
  return point.notes;
}

void TfPelorin::RunFileConversion() {
  // A GIS file (by its name's ending) on either side is a GIS run: no text layout applies.
  const bool gisRun = gis::FormatOfPath(S(src_->FileName())) || gis::FormatOfPath(S(dst_->FileName()));
  const TSourceFileLayout layout = src_->FileLayout();
  TTableOptions table;
  if (!gisRun && layout.table && !TableRunOptions(layout, *gpTrans, table)) {
    pageCtrl_->setCurrentIndex(tabSource);
    src_->FocusColumns();
    return;
  }
  const QString sourceName = src_->FileName();
  if (!QFileInfo(sourceName).isFile()) {
    if (sourceName.trimmed().isEmpty()) Show("Choose a source file~Выберите исходный файл~~Виберіть вихідний файл");
    else if (QFileInfo(sourceName).isDir()) ShowComposed(sourceName + Tr(texts::kIsFolder));
    else ShowComposed(sourceName + Tr(texts::kNotFound));
    pageCtrl_->setCurrentIndex(tabSource);
    src_->FocusFile();
    return;
  }
  // Writing the result over the source would lose the points that are still to be read.
  const auto isSource = [&](const QString& name) {
    return QFileInfo(name).canonicalFilePath() == QFileInfo(sourceName).canonicalFilePath();
  };
  const char* sameFile = "The result file must differ from the source file.~Файл результата должен отличаться от "
                         "исходного.~~Файл результату має відрізнятися від вихідного.";
  QString resultName = dst_->FileName();
  if (!resultName.trimmed().isEmpty() && isSource(resultName)) {
    Show(sameFile);
    pageCtrl_->setCurrentIndex(tabResult);
    dst_->FocusFile();
    return;
  }
  if (QFileInfo::exists(resultName) && resultName != confirmedResultName_ &&
      !AskComposed(resultName + Tr(texts::kExistsContinue))) {
    pageCtrl_->setCurrentIndex(tabResult);
    dst_->FocusFile();
    return;
  }
  if (!resultName.trimmed().isEmpty()) dfnDefined_ = true;
  else ChooseResultFile();
  if (!dfnDefined_) return;
  resultName = dst_->FileName();
  if (isSource(resultName)) {
    Show(sameFile);
    return;
  }
  // The save dialog's consent covers this run; the next one asks again, as for a typed name.
  confirmedResultName_.clear();

  // Long runs show their progress and can be cancelled; the old result stays until a run completes.
  const int64_t sourceSize = std::max<int64_t>(1, QFileInfo(sourceName).size());
  QProgressDialog progress(Tr("Converting ~Преобразование ~~Перетворення ") + QFileInfo(sourceName).fileName(),
                           Tr("&Cancel~Отмена"), 0, 1000, this);
  progress.setObjectName("ConversionProgress");
  // The dialog's own short title: the window's long one would be cut in the narrow dialog.
  progress.setWindowTitle(Tr(run_report_texts::kFileRunTitle));
  progress.setMinimumWidth(
      std::max(progress.sizeHint().width(), progress.fontMetrics().horizontalAdvance(progress.windowTitle()) + 160));
  progress.setWindowModality(Qt::WindowModal);
  progress.setMinimumDuration(500);
  progress.setAutoReset(false);
  progress.setValue(0);
  runActive_ = true;
  spbExec_->setEnabled(false);
  TParallelRunOptions run;  // one worker per core
  run.lines.accuracy = dst_->AccuracyColumn();
  table.accuracy = run.lines.accuracy;
  run.progress = [&](int64_t bytesRead) {
    progress.setValue(static_cast<int>(std::min<int64_t>(1000, bytesRead * 1000 / sourceSize)));
    QApplication::processEvents();
    return !progress.wasCanceled() && !closeAfterRun_;
  };
  if (gisRun) {
    bool cancelled = false;
    const std::vector<TReportMessage> report = GisFileRun(
        this, *gpTrans, *fileDialogs_, S(sourceName), S(resultName), !src_->ZoneBoxEmpty(),
        [&](int permille) {
          progress.setValue(permille);
          QApplication::processEvents();
          return !progress.wasCanceled() && !closeAfterRun_;
        },
        cancelled);
    runActive_ = false;
    spbExec_->setEnabled(true);
    progress.close();
    if (closeAfterRun_) {
      closeAfterRun_ = false;
      QTimer::singleShot(0, this, [this] { close(); });
      return;
    }
    const std::string title = TranslateText(run_report_texts::kFileRunTitle);
    if (cancelled && report.empty() && progress.wasCanceled())
      CurrentMessageSink().ShowMessage(TMessageKind::Information, title,
                                       TranslateText("Operation canceled~Операция отменена"));
    for (const TReportMessage& message : report) CurrentMessageSink().ShowMessage(message.kind, title, message.text);
    return;
  }
  TFileConversionResult result;
  TTableRunInfo info;
  if (layout.table) {
    // A table keeps its own line ends; its rows convert on the same workers.
    table.threads = FileRunThreads(0);
    table.progress = run.progress;
    TDelimitedRecordReader reader(table.delimiter);
    if (reader.Open(S(sourceName))) {
      result = ConvertTableToFile(*gpTrans, reader, S(resultName), table, info);
    } else {
      result.sourceRead = false;
      result.resultWritten = false;
    }
  } else {
    result = ConvertPointFileParallel(*gpTrans, S(sourceName), S(resultName), "\r\n", run);
  }
  runActive_ = false;
  spbExec_->setEnabled(true);
  progress.close();

  if (closeAfterRun_) {
    closeAfterRun_ = false;
    QTimer::singleShot(0, this, [this] { close(); });
    return;
  }
  // The command line's closing report, each entry a message in the interface language; a table's
  // first message says what the run kept as it stood.
  std::vector<TReportMessage> report = FileRunMessages(result, *gpTrans, S(sourceName), S(resultName));
  if (layout.table && result.resultWritten && !report.empty()) report.front().text += "\n" + KeptCellsText(table, info);
  if (layout.table && info.utf16)
    report.push_back({TMessageKind::Error,
                      S(sourceName) + TranslateText(": UTF-16 - tables are read in UTF-8 or Windows-1251.~: UTF-16 - "
                                                    "таблицы читаются в UTF-8 или Windows-1251.~~: UTF-16 - таблиці "
                                                    "читаються в UTF-8 або Windows-1251.")});
  const std::string title = TranslateText(run_report_texts::kFileRunTitle);
  for (const TReportMessage& message : report) CurrentMessageSink().ShowMessage(message.kind, title, message.text);
}

}  // namespace pelorin
