// estimate: Helmert or affine parameters from common points (two point files or a file of pairs).
#include <cstdio>

#include "app/cli/cli.h"
#include "app/cli/side_options.h"
#include "support/languages.h"
#include "support/message_sink.h"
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
  return errors <= 0 || CurrentMessageSink().Ask(ContinueDespiteErrorsQuestion(prefix, points, errors));
}

std::string FileText(const std::string& name) { return TranslateText(et::kFile) + name; }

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
  std::string language = "en";
  args.Option("--language", language);
  TLanguageState& st = LanguageState();
  if (language == "en") {
    st.RussianInterface = false;
    st.LanguageIndex = 0;
  } else if (language == "ru") {
    st.RussianInterface = true;
    st.LanguageIndex = 0;
  } else if (language == "uk") {
    // Ukrainian texts come from the texts themselves, and from the language file when it is loaded.
    st.LanguageIndex = 4;
    st.RussianInterface = st.dictionaryLoaded && st.LanguageFileMode == 2;
  } else {
    throw UsageError{"--language takes en, ru or uk"};
  }
}

// The lines on standard output, and into the report file when one is asked for.
int Emit(const std::vector<std::string>& lines, const std::string& reportFile, int status) {
  for (const auto& l : lines) std::printf("%s\n", l.c_str());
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
  if (plotFile.empty()) return status;
  ClearLastWriteFailure();
  if (!WriteResidualPlotSvg(plotFile, plot, title)) {
    std::fprintf(stderr, "pelorin-cli: the plot file could not be written: %s%s\n", plotFile.c_str(),
                 WriteFailureSuffix().c_str());
    return kExitFailure;
  }
  return status;
}

// Switches points off one by one as a double click in the results window does.
bool SwitchPointsOff(TPointTranslator& t, const std::vector<std::string>& names, bool& enabled) {
  bool allDone = true;
  for (const auto& name : names) {
    int32_t i = 1;
    while (i <= t.PointsCount && t.pNames[i] != name) ++i;
    if (i > t.PointsCount) {
      std::fprintf(stderr, "no common point named \"%s\"\n", name.c_str());
      allDone = false;
      continue;
    }
    if (!t.pSynchro[i]) continue;
    if (HelmertResiduals(t).onCount <= 4) {
      std::fprintf(stderr, "point \"%s\" stays on: at least 4 points must take part\n", name.c_str());
      allDone = false;
      continue;
    }
    t.pSynchro[i] = false;
    enabled = t.DefineHelmertCoeffs() == 0;
    if (!enabled) Show(et::kCannotDefine);
  }
  return allDone;
}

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
  if (args.Option("--plot", plotFile) && plotFile.empty()) throw UsageError{"--plot needs a file name"};
  if (args.Option("--save-settings", saveTo) && saveTo.empty()) throw UsageError{"--save-settings needs a file name"};
  ApplyReportLanguage(args);
  if (args.Flag("--yes"))
    if (auto* sink = dynamic_cast<StderrMessageSink*>(&CurrentMessageSink())) sink->SetDefaultAnswer(true);
  const auto pos = args.Positionals();
  if (pos.empty() || (pos[0] != "helmert" && pos[0] != "affine")) throw UsageError{"estimate needs helmert or affine"};
  const bool affine = pos[0] == "affine";
  if (fromPairs ? pos.size() != 1 : pos.size() != 3) throw UsageError{"estimate takes SRC DST or --pairs FILE"};
  if (affine && !off.empty()) throw UsageError{"--off switches points of a Helmert estimation"};

  // The affine estimation reads plane metres whatever the rows; a Helmert estimation needs the
  // ellipsoid of both rows for geocentric points.
  if (!affine) {
    const std::string planeOnly = t.PlaneOnlyUseFault(sideHelmSource, sideHelmDest, false);
    if (!planeOnly.empty()) throw UsageError{planeOnly};
  }
  // The affine modes read plane metres on their own reading of each side; the sides stay as given.
  t.Mode = affine ? (fromPairs ? modeAffineList : modeAffineFiles) : (fromPairs ? modeHelmertList : modeHelmertFiles);
  for (const TSide side : {sideHelmSource, sideHelmDest}) {
    std::string error;
    if (isTable && !TableLayoutFitsSide(table.layout, t.EstimationReading(side).cType, false, error))
      throw UsageError{error};
  }
  ClearLastWriteFailure();
  if (!saveTo.empty() && !t.SaveToINIFile(saveTo)) {
    std::fprintf(stderr, "%s\n", CannotWriteText("settings file " + saveTo).c_str());
    return kExitFailure;
  }

  std::vector<std::string> pairLines;
  const bool read = fromPairs ? ReadPairs(t, pairsFile, pairLines)
                              : (ReadPointFile(t, pos[1], false, isTable ? &table : nullptr) &&
                                 ReadPointFile(t, pos[2], true, isTable ? &table : nullptr));
  if (!read) return kExitFailure;

  const TEstimationModel model = affine ? TEstimationModel::Affine : TEstimationModel::Helmert;
  // The model's lines, then the lines that name the model, the datums, the files and the date.
  auto report = [&](std::vector<std::string> lines) {
    const std::vector<std::string> origin =
        EstimationReportOrigin(t, model, fromPairs ? pairsFile : std::string(), ReportDate());
    lines.insert(lines.end(), origin.begin(), origin.end());
    return lines;
  };
  if (affine) {
    if (t.PointsCount < 1) {
      Show(et::kNoAffinePoints);
      return kExitFailure;
    }
    t.DefineAffineCoeffs();
    const int status = Emit(report(AffineReportLines(t)), reportFile, kExitOk);
    return WritePlot(plotFile, ResidualPlotGeometry(AffinePlotInput(t)), AffinePlotTitle(), status);
  }
  if (t.PointsCount < 4) {
    Show(et::kTooFewForHelmert);
    return kExitFailure;
  }
  // Points that cannot be what the sides say they are give no set worth reporting.
  if (const std::string misfit = HelmertPointsFault(t); !misfit.empty()) {
    CurrentMessageSink().Show(misfit);
    return kExitFailure;
  }
  bool enabled = t.DefineHelmertCoeffs() == 0;
  if (!enabled) {
    Show(et::kCannotDefine);
    return kExitFailure;
  }
  const bool allSwitched = SwitchPointsOff(t, off, enabled);
  if (!enabled) return kExitFailure;
  const int status = Emit(report(HelmertReportLines(t)), reportFile, allSwitched ? kExitOk : kExitFailure);
  return WritePlot(plotFile, ResidualPlotGeometry(HelmertPlotInput(t)), HelmertPlotTitle(), status);
}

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

const std::string kEstimateHelp =
    "SRC and DST are point files paired by name (letter case counts); --pairs FILE holds lines of a\n"
    "name, then the source and the destination coordinates, both as the source side says.\n"
    "The affine estimation reads plane coordinates in metres, north-east, whatever the sides say (the\n"
    "sides themselves stay as given). A Helmert estimation whose points cannot be what the sides say\n"
    "(a point 100 km off the ellipsoid, or not one pair of points the same distance apart on both\n"
    "sides to 1 %) is refused, the message naming the side and how it reads its points.\n"
    "The report ends, after an empty line, with the model, the datum of each side and how its points\n"
    "were read, the point files (or the file of pairs) and the date.\n"
    "SRC and DST may be delimited tables (--columns): each row that is no empty line, comment or header\n"
    "is a record, and a row with too few cells or an unreadable coordinate is counted among the errors\n"
    "of its file, as an unreadable point line is.\n\n"
    "  --columns LIST           SRC and DST are tables whose columns LIST names, as convert --columns does\n"
    "                           (name, n, e, z; x, y, z geocentric; - a column passed over; or a preset\n"
    "                           PNEZD, PENZD, PNEZ, PENZ, NEZ, ENZ); the name column pairs the points\n"
    "                           (default: point lines)\n"
    "  --delimiter D            the tables' delimiter: , (default) ; tab or blank\n"
    "  --header                 the tables' first lines are headers. Without it a first line with no\n"
    "                           number in its coordinate columns is taken as the header, and said\n"
    "  --pairs FILE             common points as a file of pairs instead of SRC and DST\n"
    "  --off NAME               switch the point off and estimate again (repeatable; Helmert only;\n"
    "                           at least 4 points stay on; default: every point on)\n"
    "  --yes                    answer the question about unreadable records with yes (default: no,\n"
    "                           the command stops)\n"
    "  --report FILE            also write the report to FILE (CR LF lines, written whole; default: none)\n"
    "  --plot FILE              also write the residual plot to FILE as SVG: each point on a plan of the\n"
    "                           source side (grid points in their grid, geographic and geocentric ones\n"
    "                           in a local equirectangular projection), its horizontal residual as an\n"
    "                           arrow with a scale bar, its height residual as the point's colour,\n"
    "                           points switched off grey (written whole; default: none)\n"
    "  --language en|ru|uk      language of the report and the messages (default en)\n"
    "  --save-settings FILE     write the settings of both sides, as given, into the settings file FILE\n"
    "                           before the points are read (other sections kept; default: not written)\n" +
    SideOptionsHelp(kEstimateDefaults);

Registrar estimate(
    {"estimate",
     "estimate helmert|affine (SRC DST [--columns LIST [--delimiter D] [--header]] | --pairs FILE) [--off NAME]... [--yes] [--settings FILE] "
     "[--save-settings FILE] [side options] [--report FILE] [--plot FILE.svg] [--language en|ru|uk]",
     "estimate Helmert or affine parameters from common points (options: estimate --help)", RunEstimate},
    kEstimateHelp);

}  // namespace
}  // namespace pelorin::cli
