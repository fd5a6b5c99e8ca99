// estimate: the parameters of a model (Helmert, translation, affine, similarity with a vertical
// adjustment) from common points (two point files or a file of pairs), their precision and the
// blunder test of every point.
#include <cmath>
#include <cstdio>

#include "app/cli/cli.h"
#include "app/cli/side_options.h"
#include "support/languages.h"
#include "support/message_sink.h"
#include "support/text_numbers.h"
#include "support/text_file.h"
#include "services/estimation_report.h"
#include "services/estimation_results.h"
#include "translation/point_table.h"
#include "translation/point_translator.h"
#include "services/residual_plot.h"

namespace pelorin::cli {
namespace {

namespace et = estimation_texts;

// Composed messages go to the sink as they are: a file name may hold the "~" that separates the
// language variants.
// The "… Points count: N Errors count: E. Continue?" question; --yes answers it.
bool ContinueDespiteErrors(const std::string& prefix, int32_t points, int32_t errors) {
  // With no errors the "||" ends before Ask, so the question is put only when there is something
  // to decide.
  return errors <= 0 || CurrentMessageSink().Ask(ContinueDespiteErrorsQuestion(prefix, points, errors));
}

std::string FileText(const std::string& name) { return TranslateText(et::kFile) + name; }

// Reads one side's points through the table reader when a layout is given, else through the point
// line reader of that side. The destination flag also picks the counters for the messages, so it
// must agree with the file passed. False means the command has to stop: the file is missing, or
// the question about its errors was answered no.
bool ReadPointFile(TPointTranslator& t, const std::string& path, bool destination, const TTableOptions* table) {
  if (!FileExists(path)) {
    CurrentMessageSink().Show(FileText(path) + TranslateText(et::kNotFound));
    return false;
  }
  if (table) {
    TTableRunInfo info;
    t.SetHelmPointsTable(path, destination, *table, info);
    if (info.utf16) std::fprintf(stderr, "%s is UTF-16: tables are read in UTF-8 or Windows-1251\n", path.c_str());
    if (info.headerGuessed)
      std::fprintf(stderr, "%s: the first line holds no number in its coordinate columns: taken as the header\n",
                   path.c_str());
  } else if (destination) {
    t.SetHelmDPointsFileName(path);
  } else {
    t.SetHelmSPointsFileName(path);
  }
  // Points refused for want of a zone are said apart, then asked about with the other errors.
  const std::string noZone = NoZonePointsText(FileText(path), destination ? t.dNoZoneCount : t.sNoZoneCount);
  if (!noZone.empty()) CurrentMessageSink().Show(noZone);
  return ContinueDespiteErrors(FileText(path), t.PointsCount, destination ? t.dErrCount : t.sErrCount);
}

// The caller owns the lines, because the translator is handed a pointer to them; RunEstimate keeps
// its vector until it returns. A pair carries both coordinates in one record, so only the source
// side's counters are read here, unlike in ReadPointFile.
bool ReadPairs(TPointTranslator& t, const std::string& path, std::vector<std::string>& lines) {
  if (!FileExists(path) || !ReadTextFileLines(path, lines)) {
    CurrentMessageSink().Show(FileText(path) + TranslateText(et::kNotFound));
    return false;
  }
  t.SetHelmFromStringList(&lines);
  // The pairs come from a file here, not from the window's buffer: the messages name the file.
  const std::string noZone = NoZonePointsText(FileText(path), t.sNoZoneCount);
  if (!noZone.empty()) CurrentMessageSink().Show(noZone);
  return ContinueDespiteErrors(FileText(path), t.PointsCount, t.sErrCount);
}

// The interface language of the messages and the report: English unless asked otherwise.
void ApplyReportLanguage(Args& args) {
  // The variable starts at the default, and a call without --language leaves it there.
  std::string language = "en";
  args.Option("--language", language);
  TLanguageState& st = LanguageState();
  if (language == "en") {
    st.RussianInterface = false;
    // English and Russian share index 0 and differ only in RussianInterface. Each branch sets both
    // fields, because the state is shared and may hold values from before.
    st.LanguageIndex = 0;
  } else if (language == "ru") {
    st.RussianInterface = true;
    st.LanguageIndex = 0;
  } else if (language == "uk") {
    // Ukrainian texts come from the texts themselves, and from the language file when it is loaded.
    st.LanguageIndex = 4;
    // The flag is computed, not just switched on: without a loaded dictionary, or in another file
    // mode, it has to become false.
    st.RussianInterface = st.dictionaryLoaded && st.LanguageFileMode == 2;
  } else {
    throw UsageError{"--language takes en, ru or uk"};
  }
}

// The lines on standard output, and into the report file when one is asked for.
int Emit(const std::vector<std::string>& lines, const std::string& reportFile, int status) {
  // Standard output comes first, so the report is still seen when its file cannot be written. The
  // status passed in survives unless that write fails, which turns it into kExitFailure.
  for (const auto& l : lines) std::printf("%s\n", l.c_str());
  if (reportFile.empty()) return status;
  // Forgets earlier write failures, so that the suffix of the message below speaks of this write.
  ClearLastWriteFailure();
  if (!WriteTextLinesAtomic(reportFile, lines)) {
    std::fprintf(stderr, "pelorin-cli: the report file could not be written: %s%s\n", reportFile.c_str(),
                 WriteFailureSuffix().c_str());
    return kExitFailure;
  }
  return status;
}

// The JSON object on standard output; the report, when one is asked for, still goes to its file.
int EmitJson(const std::string& json, const std::vector<std::string>& lines, const std::string& reportFile,
             int status) {
  // Nothing but the object is printed on standard output, and a write failure is told on standard
  // error, so a program reading the output gets plain JSON.
  std::printf("%s\n", json.c_str());
  if (reportFile.empty()) return status;
  ClearLastWriteFailure();
  if (!WriteTextLinesAtomic(reportFile, lines)) {
    std::fprintf(stderr, "pelorin-cli: the report file could not be written: %s%s\n", reportFile.c_str(),
                 WriteFailureSuffix().c_str());
    return kExitFailure;
  }
  return status;
}

// The residual plot as SVG when one is asked for; the status of the run otherwise unchanged.
int WritePlot(const std::string& plotFile, const TResidualPlot& plot, const std::string& title, int status) {
  // Takes the status left by the report and hands it on: a run that has already failed stays
  // failed with a good plot, and a plot that cannot be written fails a good run.
  if (plotFile.empty()) return status;
  ClearLastWriteFailure();
  if (!WriteResidualPlotSvg(plotFile, plot, title)) {
    std::fprintf(stderr, "pelorin-cli: the plot file could not be written: %s%s\n", plotFile.c_str(),
                 WriteFailureSuffix().c_str());
    return kExitFailure;
  }
  return status;
}

// Switches points off one by one as a double click in the results window does, each time fitting
// again; the model's fewest points stay on.
bool SwitchPointsOff(TPointTranslator& t, const std::vector<std::string>& names, bool& enabled) {
  // The result says whether each name could be honoured; a name that is unknown or must stay on
  // makes it false, but the remaining names are still handled. Whether the model is still
  // determined comes back apart, in enabled, which changes only when a fit is made. The caller
  // must therefore set it from its own first fit.
  bool allDone = true;
  const int fewest = MinimumPointsOn(t.Estimation);
  for (const auto& name : names) {
    // The points are numbered from 1 to PointsCount, so an index past the count means that no name
    // matched. The bound is tested before the name is read. The comparison is exact: "p1" does not
    // find "P1".
    int32_t i = 1;
    while (i <= t.PointsCount && t.pNames[i] != name) ++i;
    if (i > t.PointsCount) {
      std::fprintf(stderr, "no common point named \"%s\"\n", name.c_str());
      allDone = false;
      continue;
    }
    // A point already off needs no new fit and is no error, so --off P1 --off P1 gives the same
    // result as naming it once.
    if (!t.pSynchro[i]) continue;
    // The count is taken afresh for each name, since earlier names have lowered it. With 5 points
    // on and a Helmert minimum of 4, the first name goes through and leaves 4; the second meets 4
    // <= 4 and stays on.
    if (HelmertResiduals(t).onCount <= fewest) {
      std::fprintf(stderr, "point \"%s\" stays on: at least %d points must take part\n", name.c_str(), fewest);
      allDone = false;
      continue;
    }
    t.pSynchro[i] = false;
    // DefineEstimation returns 0 when the model could be determined. The fit is repeated after
    // each point, so the parameters in t match the points in use when the loop ends.
    enabled = t.DefineEstimation() == 0;
    if (!enabled) Show(t.Estimation.model == TEstimationModel::Helmert ? et::kCannotDefine : et::kModelNotDetermined);
  }
  return allDone;
}

// The fixed scale similarity is left out of the list, as it is asked for with --fixed-scale and
// not by a word of its own. When nothing matches, model keeps its value and the caller gives the
// refusal.
bool ModelFromWord(const std::string& word, TEstimationModel& model) {
  for (TEstimationModel m : {TEstimationModel::Helmert, TEstimationModel::Translation, TEstimationModel::Affine,
                             TEstimationModel::Similarity}) {
    if (word != EstimationModelWord(m)) continue;
    model = m;
    return true;
  }
  return false;
}

// The model: the first word (helmert, affine, similarity, translation) or --model WORD, with
// --fixed-scale for the similarity and --vertical for the plane models; --critical-value W.
TEstimationChoice ReadModelOptions(Args& args, std::vector<std::string>& pos, bool fromPairs) {
  // Options are taken before the positionals are asked for, and the tests below count what is
  // left: the order matters, because the number of words decides whether the first one is a model.
  TEstimationChoice choice;
  std::string word, vertical, critical;
  const bool modelOption = args.Option("--model", word);
  const bool fixedScale = args.Flag("--fixed-scale");
  const bool verticalGiven = args.Option("--vertical", vertical);
  const bool criticalGiven = args.Option("--critical-value", critical);
  pos = args.Positionals();
  TEstimationModel model = TEstimationModel::Helmert;
  // The number of file names expected: none beside --pairs, else SRC and DST.
  const size_t files = fromPairs ? 0 : 2;
  // The first word is tried as a model only when there is exactly one word more than files.
  // "affine a.txt b.txt" has three words for two files, so affine is the model. With --model
  // helmert and the two words "affine b.txt", the first stays a file name, even though it spells a
  // model.
  if (!pos.empty() && pos.size() == files + 1 && ModelFromWord(pos[0], model)) {
    // Naming the same model both ways is accepted; only two different ones are refused.
    if (modelOption && word != pos[0]) throw UsageError{"the model is given twice: " + pos[0] + " and --model " + word};
    pos.erase(pos.begin());
  } else if (modelOption) {
    if (!ModelFromWord(word, model)) throw UsageError{"--model takes helmert, affine, similarity or translation"};
  } else {
    throw UsageError{"estimate needs a model: helmert, affine, similarity or translation (or --model MODEL)"};
  }
  // Counted after the model word has been removed, so what remains must be the file names exactly.
  if (pos.size() != files) throw UsageError{"estimate takes SRC DST or --pairs FILE"};
  choice.model = model;
  // A fixed scale is a model of its own in the code that follows, so the choice is replaced here,
  // before the --vertical test looks at it.
  if (fixedScale) {
    if (model != TEstimationModel::Similarity) throw UsageError{"--fixed-scale goes with the similarity"};
    choice.model = TEstimationModel::SimilarityFixedScale;
  }
  if (verticalGiven) {
    if (!IsPlaneModel(choice.model)) throw UsageError{"--vertical goes with the plane models: affine, similarity"};
    // The words come from VerticalModelWord, so the accepted spellings follow that function; the
    // refusal text below lists them by hand and must be kept in step.
    bool known = false;
    for (TVerticalModel v : {TVerticalModel::None, TVerticalModel::Shift, TVerticalModel::Plane})
      if (vertical == VerticalModelWord(v)) choice.vertical = v, known = true;
    if (!known) throw UsageError{"--vertical takes none, shift or plane"};
  }
  if (criticalGiven) {
    long double w = 0;
    // The test is written as !(w > 0) so that a NaN, which fails every comparison, is refused
    // along with zero and negative numbers; isfinite then stops infinity. Without the option the
    // choice keeps its own default.
    if (!TryParseNumber(critical, w) || !(w > 0) || !std::isfinite(w))
      throw UsageError{"--critical-value takes a number above 0"};
    choice.criticalValue = w;
  }
  return choice;
}

// Takes every option before a point is read, then reads the points, fits once with all of them on,
// switches off the --off points with a new fit each time, and builds the report from the last fit.
// The translator t carries the sides, the points and the fit through these steps, so their order
// cannot be changed freely. Contradictory options throw UsageError; trouble with files or points
// returns kExitFailure.
int RunEstimate(Args& args) {
  TPointTranslator t;
  ApplyEstimationSides(args, t);
  std::string pairsFile;
  const bool fromPairs = args.Option("--pairs", pairsFile);
  const std::vector<std::string> off = args.Repeated("--off");
  // --columns LIST [--delimiter D] [--header]: SRC and DST are tables.
  TTableOptions table;
  std::string columnList, delimiter;
  const bool isTable = args.Option("--columns", columnList);
  const bool delimiterGiven = args.Option("--delimiter", delimiter);
  table.header = args.Flag("--header");
  // Both options describe a table, so without --columns they are refused instead of being silently
  // passed over.
  if (!isTable && (delimiterGiven || table.header)) throw UsageError{"--delimiter and --header go with --columns"};
  if (isTable) {
    std::string error;
    if (fromPairs) throw UsageError{"--columns reads SRC and DST; --pairs is a file of point lines"};
    if (!ParseTableLayout(columnList, table.layout, error)) throw UsageError{error};
    if (delimiterGiven && !ParseTableDelimiter(delimiter, table.delimiter))
      throw UsageError{"--delimiter takes , ; tab or blank"};
  }
  std::string reportFile, saveTo, plotFile;
  args.Option("--report", reportFile);
  // WritePlot takes an empty name to mean that no plot was asked for, so an empty value has to be
  // refused here or the request would vanish without a word. The settings file below follows the
  // same rule.
  if (args.Option("--plot", plotFile) && plotFile.empty()) throw UsageError{"--plot needs a file name"};
  if (args.Option("--save-settings", saveTo) && saveTo.empty()) throw UsageError{"--save-settings needs a file name"};
  const bool json = args.Flag("--json");
  const bool failOnBlunder = args.Flag("--fail-on-blunder");
  ApplyReportLanguage(args);
  // The flag is taken before the sink is looked at, so --yes is accepted whatever the sink. The
  // cast gives null for a sink of another type, and its answer is then left alone.
  if (args.Flag("--yes"))
    if (auto* sink = dynamic_cast<StderrMessageSink*>(&CurrentMessageSink())) sink->SetDefaultAnswer(true);
  std::vector<std::string> pos;
  // Comes after the other options have been taken, because it also collects the positionals.
  t.Estimation = ReadModelOptions(args, pos, fromPairs);
  // Two flags are needed because translation is neither plane nor Helmert: it shares the check of
  // the sides with Helmert, but takes the message of the other models when the fit fails.
  const bool plane = IsPlaneModel(t.Estimation.model);
  const bool helmert = t.Estimation.model == TEstimationModel::Helmert;

  // The plane models read plane metres whatever the rows; Helmert and translation need the
  // ellipsoid of both rows for geocentric points.
  if (!plane) {
    // An empty text means there is no fault. The plane models skip this test, since they do not
    // use the sides' own reading of the points.
    const std::string planeOnly = t.PlaneOnlyUseFault(sideHelmSource, sideHelmDest, false);
    if (!planeOnly.empty()) throw UsageError{planeOnly};
  }
  // The plane models read plane metres on their own reading of each side; the sides stay as given.
  t.Mode = plane ? (fromPairs ? modeAffineList : modeAffineFiles) : (fromPairs ? modeHelmertList : modeHelmertFiles);
  // One column list serves both tables, so it must fit each side. The type comes from
  // EstimationReading and not from the side as given, because a plane model reads plane metres
  // whatever the side says; Mode is set just before this for that reason.
  for (const TSide side : {sideHelmSource, sideHelmDest}) {
    std::string error;
    if (isTable && !TableLayoutFitsSide(table.layout, t.EstimationReading(side).cType, false, error))
      throw UsageError{error};
  }
  ClearLastWriteFailure();
  // The settings are written before any point is read, so the file stays in place even if the
  // points are then refused or the fit fails.
  if (!saveTo.empty() && !t.SaveToINIFile(saveTo)) {
    std::fprintf(stderr, "%s\n", CannotWriteText("settings file " + saveTo).c_str());
    return kExitFailure;
  }

  // Declared out here, not inside ReadPairs, so that the lines outlive the call that hands their
  // address to the translator.
  std::vector<std::string> pairLines;
  // The "&&" stops at a refused SRC, so DST is not opened and no second question is asked. For
  // point files the source comes first, then the destination.
  const bool read = fromPairs ? ReadPairs(t, pairsFile, pairLines)
                              : (ReadPointFile(t, pos[0], false, isTable ? &table : nullptr) &&
                                 ReadPointFile(t, pos[1], true, isTable ? &table : nullptr));
  if (!read) return kExitFailure;

  // Tested before the fit so that the message can speak of the number of points. Three common
  // points for a Helmert model, which needs four, end here and do not reach DefineEstimation.
  if (t.PointsCount < MinimumCommonPoints(t.Estimation)) {
    CurrentMessageSink().Show(TooFewPointsText(t.Estimation));
    return kExitFailure;
  }
  // Points that cannot be what the sides say they are give no set worth reporting.
  if (t.Estimation.model == TEstimationModel::Helmert) {
    // The fault is shown and not asked about, so --yes does not carry the run past it.
    if (const std::string misfit = HelmertPointsFault(t); !misfit.empty()) {
      CurrentMessageSink().Show(misfit);
      return kExitFailure;
    }
  }
  // This first fit uses all the points and has to stand before any is switched off: it gives
  // enabled the value that SwitchPointsOff leaves alone when no --off takes effect.
  bool enabled = t.DefineEstimation() == 0;
  if (!enabled) {
    Show(helmert ? et::kCannotDefine : et::kModelNotDetermined);
    return kExitFailure;
  }
  const bool allSwitched = SwitchPointsOff(t, off, enabled);
  // SwitchPointsOff has already shown the reason, so the command ends without a second message and
  // without a report from an undetermined fit.
  if (!enabled) return kExitFailure;
  // The model's lines, then the lines that name the model, the datums, the files and the date, then
  // the fit's precision and the blunder test.
  std::vector<std::string> lines = plane ? AffineReportLines(t) : HelmertReportLines(t);
  for (const std::string& line :
       EstimationReportOrigin(t, t.Estimation.model, fromPairs ? pairsFile : std::string(), ReportDate()))
    lines.push_back(line);
  // Taken after the switching off, so the precision and the blunder test describe the last fit and
  // not the first.
  for (const std::string& line : EstimationFitLines(t)) lines.push_back(line);
  // An --off name that could not be honoured still gives a full report, but the status tells a
  // script that the fit is not the one it asked for.
  int status = allSwitched ? kExitOk : kExitFailure;
  if (failOnBlunder && t.Fit.blunder > 0) status = kExitFailure;
  // The report lines are built even for --json, because --report writes them to its file while the
  // object goes to standard output.
  status = json ? EmitJson(EstimationFitJson(t), lines, reportFile, status) : Emit(lines, reportFile, status);
  // The plot comes last and takes the status of the step before it, so the exit status gathers the
  // failures of the switching off, the blunder test, the report and the plot. A report that could
  // not be written does not keep the plot from being tried.
  return WritePlot(plotFile, EstimationPlot(t, t.Estimation.model), EstimationPlotTitle(t.Estimation.model), status);
}

// The texts fill the fields by position, so one added or moved here shifts those after it. This
// object must stay above kEstimateHelp, whose initial value is built from it: within one source
// file such objects are initialised in the order they are defined.
const TSideDefaultsHelp kEstimateDefaults{
    "row 1 for --from, row 2 for --to",
    "  --from-zone N            zone of transverse Mercator grid points whose easting carries no zone\n"
    "                           in its millions (a point with them keeps its own zone). Default: the\n"
    "                           zone the datum row fixes, else none: each such point is refused and\n"
    "                           counted among the errors of its file",
    "  --to-zone N              the same on the destination side (for --pairs: of the destination\n"
    "                           coordinates of each pair)",
    "characters that end a point name in DST (default: tab, blank, ; and =)",
    "  --from-height ell        heights are ellipsoidal: no geoid enters an estimation (orth: exit 2)"};

// The limits quoted in this text, such as 4 points for Helmert or the critical value 3.29, are
// typed in and not taken from MinimumPointsOn or TEstimationChoice, so a change there has to be
// repeated here. The side options are appended by SideOptionsHelp, which puts in the defaults
// defined above.
const std::string kEstimateHelp =
    "MODEL is helmert (7 parameters: 3 shifts, 3 rotations, scale; geocentric points; 4 points or more),\n"
    "translation (3 shifts; geocentric points; 1 point or more), affine (6 plane parameters, each axis\n"
    "its own rotation and scale) or similarity (2 shifts, a rotation and a scale; 2 points or more).\n"
    "The plane models (affine, similarity) read plane coordinates in metres, north-east, whatever the\n"
    "sides say (the sides themselves stay as given), and fit the height beside them (--vertical). A\n"
    "Helmert estimation whose points cannot be what the sides say (a point 100 km off the ellipsoid,\n"
    "or not one pair of points the same distance apart on both sides to 1 %) is refused, the message\n"
    "naming the side and how it reads its points. SRC and DST are point files paired by name\n"
    "(letter case counts); --pairs FILE holds lines of a name, then the source and the destination\n"
    "coordinates, both as the source side says. SRC and DST may be delimited tables (--columns): each\n"
    "row that is no empty line, comment or header is a record, and a row with too few cells or an\n"
    "unreadable coordinate is counted among the errors of its file, as an unreadable point line is.\n"
    "The report ends, after an empty line, with the model, the datum of each side and how its points\n"
    "were read, the point files (or the file of pairs) and the date; then the points used and switched off, sigma0 (the a-posteriori\n"
    "standard deviation of unit weight, metres) and the degrees of freedom, every parameter with its\n"
    "standard deviation (m, arcsec, ppm), the largest correlation, the catalogue keys of a plane model,\n"
    "and each point's residuals with its w (the residual over its standard deviation, sigma0 taken\n"
    "without the point); a point whose w exceeds the critical value is flagged (*), and the largest\n"
    "flagged point in use is named as the probable blunder. A blunder does not change the exit status\n"
    "unless --fail-on-blunder is given.\n\n"
    "  --model MODEL            the model, instead of the first word\n"
    "  --fixed-scale            the similarity keeps its scale at 1: two shifts and a rotation\n"
    "  --vertical none|shift|plane\n"
    "                           the height part of a plane model: none (heights pass unchanged), shift\n"
    "                           (one height shift, 1 point or more) or plane (an inclined plane: the\n"
    "                           shift at the points' centroid and slopes to north and east, 3 points or\n"
    "                           more). Default: shift\n"
    "  --critical-value W       flag a point whose w exceeds W (default 3.29: a good point exceeds it\n"
    "                           once in a thousand coordinates)\n"
    "  --fail-on-blunder        exit with status 1 when a point in use is flagged (default: 0, the\n"
    "                           flags printed)\n"
    "  --json                   print the fit as one JSON object instead of the report: model, sigma0,\n"
    "                           dof, parameters (value, sigma, unit), points (name, used, residual, w,\n"
    "                           flagged) and blunder; 17 significant digits, null where undetermined\n"
    "  --columns LIST           SRC and DST are tables whose columns LIST names, as convert --columns does\n"
    "                           (name, n, e, z; x, y, z geocentric; - a column passed over; or a preset\n"
    "                           PNEZD, PENZD, PNEZ, PENZ, NEZ, ENZ); the name column pairs the points\n"
    "                           (default: point lines)\n"
    "  --delimiter D            the tables' delimiter: , (default) ; tab or blank\n"
    "  --header                 the tables' first lines are headers. Without it a first line with no\n"
    "                           number in its coordinate columns is taken as the header, and said\n"
    "  --pairs FILE             common points as a file of pairs instead of SRC and DST\n"
    "  --off NAME               switch the point off and estimate again (repeatable; the model's fewest\n"
    "                           points stay on: helmert 4, affine 3, similarity 2, translation 1, 3\n"
    "                           with --vertical plane; default: every point on). The point's residual\n"
    "                           and w are then against the fit of the others\n"
    "  --yes                    answer the question about unreadable records with yes (default: no,\n"
    "                           the command stops)\n"
    "  --report FILE            also write the report to FILE (CR LF lines, written whole; default: none)\n"
    "  --plot FILE              also write the residual plot to FILE as SVG: each point on a plan of the\n"
    "                           source side (grid points in their grid, geographic and geocentric ones\n"
    "                           in a local equirectangular projection), its horizontal residual as an\n"
    "                           arrow with a scale bar, its height residual as the point's colour,\n"
    "                           points switched off grey, points the blunder test flags ringed in red\n"
    "                           (written whole; default: none)\n"
    "  --language en|ru|uk      language of the report and the messages (default en)\n"
    "  --save-settings FILE     write the settings of both sides, as given, into the settings file FILE\n"
    "                           before the points are read (other sections kept; default: not written)\n" +
    SideOptionsHelp(kEstimateDefaults);

// Constructing this object hands over the command's name, usage line, summary, function and long
// help; nothing else here refers to RunEstimate. It has to stay below kEstimateHelp, which must
// already be built when it is passed in. The usage line is plain text, so an option added to
// RunEstimate needs adding here too.
Registrar estimate(
    {"estimate",
     "estimate MODEL|--model MODEL (SRC DST [--columns LIST [--delimiter D] [--header]] | --pairs FILE) "
     "[--fixed-scale] [--vertical none|shift|plane] [--off NAME]... [--critical-value W] [--fail-on-blunder] "
     "[--json] [--yes] [--settings FILE] [--save-settings FILE] [side options] [--report FILE] [--plot FILE.svg] "
     "[--language en|ru|uk]",
     "estimate Helmert, translation, affine or similarity parameters from common points, with their "
     "precision and a blunder test (options: estimate --help)",
     RunEstimate},
    kEstimateHelp);

}  // namespace
}  // namespace pelorin::cli
