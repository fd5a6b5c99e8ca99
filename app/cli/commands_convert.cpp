// convert: a point file (or standard input) from the source system to the destination system.
#include <cstdio>
#include <filesystem>
#include <string_view>

#include "app/cli/cli.h"
#include "app/cli/convert_gis.h"
#include "app/cli/side_options.h"
#include "support/text_file.h"
#include "translation/datum_pair.h"
#include "translation/file_conversion.h"
#include "translation/parallel_file_run.h"
#include "translation/point_table.h"
#include "translation/point_translator.h"
#include "services/conversion_path.h"
#include "services/run_report.h"
#include "translation/source_file_layout.h"

namespace pelorin::cli {
namespace {

// --threads N: 1 converts on this thread alone; more (default: one per core) convert blocks of
// lines on workers.
int ThreadsOption(Args& args) {
  std::string value;
  // Without the option the count comes from FileRunThreads, and the 1 to 256 check below is not
  // applied to it.
  if (!args.Option("--threads", value)) return FileRunThreads(0);
  int n = 0;
  try {
    size_t used = 0;
    n = std::stoi(value, &used);
    // std::stoi stops at the first character it cannot use and reports how far it got. For "4x" it
    // returns 4 with used at 1 while the text has 2 characters, so n goes back to 0 and is
    // refused.
    if (used != value.size()) n = 0;
  } catch (...) {
    // std::stoi throws both for text without a number and for one too large for int. Both become
    // 0, which the range check turns into the same usage error as a number out of range.
    n = 0;
  }
  if (n < 1 || n > 256) throw UsageError{"--threads takes a number from 1 to 256"};
  return n;
}

bool IsFolder(const std::string& path) {
  std::error_code ec;
  // "-" stands for a standard stream and is never looked up, even if a folder has that name. With
  // the error_code overload a path that does not exist gives false instead of an exception.
  return path != "-" && std::filesystem::is_directory(path, ec);
}

// The closing report, one line each, as the window's file run says it (FileRunReport).
void ReportRun(const TFileConversionResult& result, const TPointTranslator& translator, const std::string& input,
               const std::string& output) {
  for (const std::string& line : FileRunReport(result, translator, input, output, TRunReportFor::CommandLine))
    std::fprintf(stderr, "%s\n", line.c_str());
}

// The input is opened before anything is written; false with the reason on standard error.
bool OpenInput(TextLineReader& reader, const std::string& input) {
  // Standard input is attached without any of the file checks below. Those run from the most
  // specific reason to the least, so that a folder is not reported as merely unreadable; true is
  // reached only when Open has succeeded.
  if (input == "-") {
    reader.Attach(stdin);
    return true;
  }
  if (IsFolder(input)) std::fprintf(stderr, "%s is a folder, not a point file\n", input.c_str());
  else if (!FileExists(input)) std::fprintf(stderr, "%s not found.\n", input.c_str());
  else if (!reader.Open(input)) std::fprintf(stderr, "cannot read %s\n", input.c_str());
  else return true;
  return false;
}

// The source file's layout. --columns LIST [--delimiter D] [--header] describe the table whole (a
// comma and no header unless they say otherwise); without --columns, the settings file's [Source file
// layout] holds (point lines without it), --delimiter and --header over it. True when the input is
// a delimited table.
bool TableOptions(Args& args, const std::string& settings, TSourceFileLayout& layout, TTableOptions& table) {
  if (!settings.empty()) {
    std::vector<TLayoutReplacement> replaced;
    // Stored values that had to be replaced come back in the list and are named on standard error,
    // so the user sees that the run does not follow the settings file to the letter.
    layout = LoadSourceFileLayout(settings, &replaced);
    for (const TLayoutReplacement& r : replaced)
      std::fprintf(stderr, "settings file %s: [%s] %s=%s replaced by %s\n", settings.c_str(), kSourceFileLayoutSection,
                   r.key.c_str(), r.stored.c_str(), r.used.c_str());
  }
  std::string columnList, delimiter;
  // All three options are taken before the first return or check that depends on them. One left in
  // the list would be reported later as an unknown option.
  const bool columns = args.Option("--columns", columnList);
  const bool delimiterGiven = args.Option("--delimiter", delimiter);
  const bool header = args.Flag("--header");
  std::string error;
  if (columns) {
    if (!ParseTableLayout(columnList, table.layout, error)) throw UsageError{error};
    // Starts a fresh layout, so a delimiter or header flag loaded from the settings file does not
    // carry over to columns given on the command line.
    layout = TSourceFileLayout{true, columnList};
  }
  if (!layout.table) {
    // Neither the command line nor the settings file describes a table, so these two would have
    // nothing to act on. They are refused instead of dropped.
    if (delimiterGiven || header) throw UsageError{"--delimiter and --header go with --columns"};
    return false;
  }
  if (delimiterGiven && !ParseTableDelimiter(delimiter, layout.delimiter))
    throw UsageError{"--delimiter takes , ; tab or blank"};
  // Can only switch the header on. A header set by the settings file stays on unless --columns has
  // replaced the whole layout.
  if (header) layout.header = true;
  // Comes last because it reads the merged layout: the columns from either source, with the
  // delimiter and header overrides already in it.
  if (!TableOptionsOfLayout(layout, table, error)) throw UsageError{error};
  return true;
}

// The table's run on the opened input; the closing report as for point lines, and once whether
// the first line was taken as a header.
TFileConversionResult RunTable(TPointTranslator& translator, TTableOptions& table, const std::string& input,
                               const std::string& output, bool eolGiven, const std::string& eol, bool& opened) {
  TFileConversionResult result;
  // The reader needs the delimiter from the start, so TableOptions must have filled the table
  // options before this function is called.
  TDelimitedRecordReader reader(table.delimiter);
  opened = true;
  if (input == "-") {
    // Standard input skips the file checks. For a path, the condition of the next branch stops at
    // the first test that fails, so Open is tried only on an existing path that is no folder. The
    // tests inside the branch then choose the message.
    reader.Attach(stdin);
  } else if (IsFolder(input) || !FileExists(input) || !reader.Open(input)) {
    if (IsFolder(input)) std::fprintf(stderr, "%s is a folder, not a point file\n", input.c_str());
    else if (!FileExists(input)) std::fprintf(stderr, "%s not found.\n", input.c_str());
    else std::fprintf(stderr, "cannot read %s\n", input.c_str());
    // The caller needs this flag because the result returned with it is only the default one and
    // says nothing about a run.
    opened = false;
    return result;
  }
  // Without --eol the field is left untouched, and the table keeps its own line ends.
  if (eolGiven) table.lineEnd = eol == "crlf" ? "\r\n" : "\n";
  TTableRunInfo info;
  if (output == "-") {
    result = ConvertTable(
        translator, reader,
        [&](std::string_view bytes) { return std::fwrite(bytes.data(), 1, bytes.size(), stdout) == bytes.size(); },
        table, info);
    // Standard output is buffered, so a full disk or a closed pipe may show only when the buffer
    // is flushed. Without this check such a run could end with exit code 0.
    if (std::fflush(stdout) != 0) result.resultWritten = false;
  } else {
    result = ConvertTableToFile(translator, reader, output, table, info);
  }
  // These notes have to follow the conversion, since info is filled while the table is read.
  if (info.utf16) std::fprintf(stderr, "%s is UTF-16: tables are read in UTF-8 or Windows-1251\n", input.c_str());
  if (info.headerGuessed)
    std::fprintf(stderr, "the first line holds no number in its coordinate columns: taken as the header\n");
  return result;
}

// Whether the arguments hold the option, before it is taken.
bool OptionGiven(const Args& args, const std::string& name) {
  // Accepts the same two spellings as Args::Option, "--name" and "--name=VALUE", but leaves the
  // list as it is. A longer option that merely begins with the same letters does not count.
  for (const std::string& a : args.Remaining())
    if (a == name || a.rfind(name + "=", 0) == 0) return true;
  return false;
}

// Works in stages whose order matters: take the options, branch off to a GIS run if the files call
// for one, check the table against both sides, answer --explain, save the settings, open the input
// and only then convert. Usage errors come before the first write, so a wrong command line leaves
// existing files as they were.
int RunConvert(Args& args) {
  TPointTranslator translator;
  const TGisOptions gisOptions = TakeGisOptions(args);
  // Has to look before TableOptions runs, because that call takes these options out of the list.
  // The answer is needed further down, where a GIS run refuses them.
  const bool columnsGiven =
      OptionGiven(args, "--columns") || OptionGiven(args, "--delimiter") || OptionGiven(args, "--header");
  // Sets up both sides in the translator. The returned text is passed on as the name of the
  // settings file from which the table layout is read, and is empty when there is none.
  const std::string settings = ApplyConversionSides(args, translator);
  TTableOptions table;
  TSourceFileLayout layout;
  const bool isTable = TableOptions(args, settings, layout, table);
  std::string eol, saveTo;
  const bool eolGiven = args.Option("--eol", eol);
  if (eolGiven && eol != "lf" && eol != "crlf") throw UsageError{"--eol takes lf or crlf"};
  // "--save-settings=" counts as given but with an empty value, and is refused here. From this
  // point on an empty saveTo can only mean that the option was absent.
  if (args.Option("--save-settings", saveTo) && saveTo.empty()) throw UsageError{"--save-settings needs a file name"};
  const bool explain = args.Flag("--explain");
  TParallelRunOptions run;
  // Names are on unless switched off, so the flag is stored negated, while the accuracy field has
  // to be asked for.
  run.lines.names = !args.Flag("--no-names");
  run.lines.accuracy = args.Flag("--accuracy");
  run.threads = ThreadsOption(args);
  {
    // The file names are needed early, since they help decide whether this is a GIS run. The
    // lookup works on a copy of the arguments and, as all options have been taken by now, also
    // rejects unknown ones. A name not given becomes "-": with one file the output is standard
    // output.
    std::vector<std::string> peek = args.Remaining();
    Args positionals(peek);
    const auto files = positionals.Positionals();
    const std::string in = files.size() > 0 ? files[0] : "-";
    const std::string out = files.size() > 1 ? files[1] : "-";
    // More than two names are not judged here; they fall through to the usage error further down.
    if (files.size() <= 2 && IsGisRun(gisOptions, in, out)) {
      // Options that mean nothing for a GIS layer are refused one by one, so that the user does
      // not believe they took effect.
      if (columnsGiven) throw UsageError{"--columns, --delimiter and --header are for point files and tables"};
      if (!run.lines.names) throw UsageError{"--no-names is for point files: a GIS layer's points have no names"};
      if (eolGiven) throw UsageError{"--eol is for point files and tables"};
      ClearLastWriteFailure();
      // Only the settings of the two sides are saved, since a GIS run has no source file layout.
      // The save comes before the conversion, so a settings file that cannot be written ends the
      // command before any output is made.
      if (!saveTo.empty() && !translator.SaveToINIFile(saveTo)) {
        std::fprintf(stderr, "%s\n", CannotWriteText("settings file " + saveTo).c_str());
        return kExitFailure;
      }
      return RunGisConvert(translator, gisOptions, in, out, run.threads);
    }
  }
  if (isTable) {
    // In a table the name column is found through --columns, so the switch for point lines has no
    // meaning and is refused.
    if (!run.lines.names) throw UsageError{"--no-names is for point lines: a table's --columns say where the name is"};
    std::string error;
    // The columns must suit the coordinate types of the source and the destination, so this check
    // can only run once ApplyConversionSides has set both.
    if (!TableLayoutFitsSide(table.layout, translator.spParams.cType, translator.dpParams.cType == ctGeocentric, error))
      throw UsageError{error};
    // The table run takes its own options structure and never sees the one for point lines, so
    // thread count and accuracy are copied across.
    table.threads = run.threads;
    table.accuracy = run.lines.accuracy;
  }
  auto files = args.Positionals();
  if (files.size() > 2) throw UsageError{"convert takes at most INPUT and OUTPUT"};
  const std::string input = files.size() > 0 ? files[0] : "-";
  const std::string output = files.size() > 1 ? files[1] : "-";
  if (explain) {
    // The path of the sides as a run would take it, without reading or writing a point.
    PrepareDatumPair(translator);
    for (const std::string& line : ConversionPathLines(ConversionPathOf(translator))) std::printf("%s\n", line.c_str());
    return kExitOk;
  }

  // From here on a recorded write failure belongs to this run, which is what the message about the
  // settings file relies on.
  ClearLastWriteFailure();
  // Both parts go into the same file, and the layout is written only when the sides were saved. A
  // failure of either ends the command before the output is touched.
  if (!saveTo.empty() && !(translator.SaveToINIFile(saveTo) && SaveSourceFileLayout(saveTo, layout))) {
    std::fprintf(stderr, "%s\n", CannotWriteText("settings file " + saveTo).c_str());
    return kExitFailure;
  }
  TextLineReader reader;
  // A table is skipped here because RunTable opens it with its own record reader. For point lines,
  // opening the input now means that a wrong name cannot cost the user an existing output file.
  if (!isTable && !OpenInput(reader, input)) return kExitFailure;
  // Tested before the conversion starts, so the user is told the actual reason instead of getting
  // a general write failure at the end.
  if (IsFolder(output)) {
    std::fprintf(stderr, "cannot write %s: it is a folder\n", output.c_str());
    return kExitFailure;
  }

  // Must follow the last change to the sides and come before the first point, in both the table
  // and the point-line branch.
  PrepareDatumPair(translator);
  translator.Mode = modeConversion;
  TFileConversionResult result;
  if (isTable) {
    bool opened = true;
    result = RunTable(translator, table, input, output, eolGiven, eol, opened);
    // RunTable has already named the reason, and a closing report on a run that never began would
    // only mislead.
    if (!opened) return kExitFailure;
  } else if (output == "-") {
    // Standard output gets a plain line feed by default, so only an explicit crlf changes it.
    const std::string lineEnd = (eolGiven && eol == "crlf") ? "\r\n" : "\n";
    result = ConvertPointLinesParallel(
        translator, reader,
        [&](std::string_view line) {
          // The line arrives without its end, which is added here. The second write is skipped
          // once the first has failed, and either failure makes the callback return false.
          return std::fwrite(line.data(), 1, line.size(), stdout) == line.size() &&
                 std::fwrite(lineEnd.data(), 1, lineEnd.size(), stdout) == lineEnd.size();
        },
        run);
    // As for tables, an error held back by buffering must still reach the exit code.
    if (std::fflush(stdout) != 0) result.resultWritten = false;
  } else {
    // The default is the reverse of the one for standard output: a file gets carriage return and
    // line feed unless lf was asked for.
    result =
        ConvertPointLinesToFileParallel(translator, reader, output, (eolGiven && eol == "lf") ? "\n" : "\r\n", run);
  }
  ReportRun(result, translator, input, output);
  // Success needs all three: no failed points, a source that was read, and a result that was
  // written. With 999 points converted and one refused, the result file is there and the exit code
  // is still 1.
  return (result.Failed() > 0 || !result.sourceRead || !result.resultWritten) ? kExitFailure : kExitOk;
}

// The texts are matched to the fields of TSideDefaultsHelp by position, so their order must not
// change. The object also has to stay above kConvertHelp, whose initialization reads it.
const TSideDefaultsHelp kConvertDefaults{
    "row 2 on both sides",
    "  --from-zone N|*          zone of transverse Mercator grid points whose easting carries no zone\n"
    "                           in its millions (millions are a zone only on rows with AddZone=1; a\n"
    "                           point with them keeps its own zone; Lambert, stereographic and web\n"
    "                           Mercator rows have no zones). Default: the zone the datum row fixes, else none:\n"
    "                           each such point is refused, copied unchanged and counted, whatever\n"
    "                           the points before it had; * changes nothing. A row without an\n"
    "                           ellipsoid (a plane correction, grid to grid only) needs no zone",
    "  --to-zone N|*            zone to project every point into; * or no zone: each point into its\n"
    "                           own zone (a zone the datum row fixes always holds)",
    "refused: result lines are written with tabs",
    "  --from-height ell|orth   ellipsoidal or orthometric heights (default ell); orth needs a datum\n"
    "                           row with a geoid model (else exit 2: \"ROW has no geoid model\"), and\n"
    "                           geocentric coordinates have no height type (orth with ecef: exit 2)"};

// The adjacent literals are joined into one, and the plus signs at the end work because the next
// operand is a std::string. Descriptions begin after 27 columns, continuation lines included, so a
// new option has to be padded to that width to stay aligned.
const std::string kConvertHelp =
    "INPUT and OUTPUT are files, or - (the default) for standard input and output. Lines hold a point\n"
    "name, one separator, then the numbers; empty lines and lines beginning with ; are skipped.\n"
    "Whatever follows the numbers the source side reads (3, or 7 in degrees-minutes-seconds) is the\n"
    "line's remark (a description, a code: FENCE post A, B-7, 2.5m), kept whole after the result's\n"
    "fields, one tab apart:  P1 5540944.468 5500000 100 FENCE post A  gives\n"
    "P1<tab><tab>  5538605.268<tab><tab>   499873.983<tab><tab>      122.591<tab>FENCE post A.\n"
    "Lines whose remark holds further plain numbers are counted on standard error (\"N lines carry\n"
    "more numbers than the side reads: kept after the result\"). Lines are read whole; of a line\n"
    "longer than 64 KiB only the first 64 KiB are read and written, and such lines are counted.\n"
    "Unreadable lines are copied to the result as they are read (trimmed).\n"
    "In degrees-minutes-seconds a fraction in the degrees or the minutes is read only when every\n"
    "field after it is 0 (50 27.512 0). A value marked E or W is the longitude and one marked N or\n"
    "S the latitude, wherever it stands; a letter counts next to its angle only, so the S of\n"
    "\"50.45 30.52 150 gate S\" is the remark's. Result angles: degrees and gons with 8 decimals,\n"
    "radians with 11. UTF-16 is read with or without a byte-order mark.\n\n"
    "Tables (--columns): each row is a record of cells; the result keeps the table's delimiter, column\n"
    "order, quoting and line ends, and every cell that is not a coordinate byte for byte. Coordinates\n"
    "are written as point lines write them (degrees-minutes-seconds as one cell, 50\u00B027'01.500000\"),\n"
    "with a decimal comma in a row whose coordinates had one. A row with too few cells or an\n"
    "unreadable coordinate is copied as it is and counted; with ; as the delimiter a line beginning\n"
    "with ; is a row whose first cell is empty. Empty lines are copied. Records are read up to 64 KiB.\n"
    "  printf 'P1,5540944.468,5500000,100,\"fence, post A\"\\n' | pelorin-cli convert --columns PNEZD\n"
    "      --from 1 --from-type grid --to 2 --to-type grid --to-zone 35\n"
    "  gives  P1,5538605.268,499873.983,122.591,\"fence, post A\"\n\n"
    "  --columns LIST           the input is a table whose columns LIST names, comma-separated: name;\n"
    "                           n, e, z (north coordinate: northing or latitude; east coordinate;\n"
    "                           height) on grid and geographic sides; x, y, z on geocentric ones; - a\n"
    "                           column kept as it is; acc and vacc, columns of the result only (the\n"
    "                           input has none there): the point's horizontal and vertical accuracy\n"
    "                           (as --accuracy; vacc empty where heights do not go through a geoid);\n"
    "                           or a preset PNEZD, PENZD, PNEZ, PENZ, NEZ, ENZ (P the name, D the\n"
    "                           cells after the coordinates, kept). Cells after the named ones are\n"
    "                           always kept. Where the destination's coordinate type differs, the\n"
    "                           columns take its coordinates in their places (the n or x column the\n"
    "                           latitude, northing or X, ...)\n"
    "  --delimiter D            a table's delimiter: , (default) ; tab or blank (runs of blanks and\n"
    "                           tabs); , and ; cells may be quoted (RFC 4180: a quoted delimiter,\n"
    "                           doubled quotes, a quoted line end)\n"
    "  --header                 the table's first line is a header: written first, its coordinate\n"
    "                           cells renamed when the coordinate type changes (N E Z, Lat Lon H,\n"
    "                           X Y Z, in the cell's case). Without it a first line with no number in\n"
    "                           its coordinate columns is taken as the header, and said\n"
    "  --explain                print the path the conversion takes, without converting: each step\n"
    "                           (inverse projection, plane correction, geoid, shift grid, Helmert set\n"
    "                           to WGS 84 and back, projection) with its source and stated accuracy\n"
    "                           (\"accuracy unknown\" where none is stated), and the accuracy of the\n"
    "                           whole path: the root sum of squares of the stated ones, or unknown.\n"
    "                           Every run names the same path in one line of its closing notes\n"
    "  --no-names               lines hold numbers only; result lines carry no name (default: names)\n"
    "  --accuracy               each converted point states its accuracy in metres (6 decimals), or\n"
    "                           unknown where a step of its conversion states none: a field after the\n"
    "                           numbers, before the remark; where heights go through a geoid a second\n"
    "                           field gives their own. The horizontal figure is the root sum of squares\n"
    "                           of the Helmert sets' stated accuracies (HelmertAccuracy), a shift\n"
    "                           grid's own accuracy fields interpolated at the point (else the row's\n"
    "                           GridAccuracy) and the projections' series (0 within the reach the\n"
    "                           path names, unknown beyond); the vertical one the geoids' (Accuracy in\n"
    "                           Geoids.ini). Unknown also outside a grid or a geoid, and outside the\n"
    "                           area of use of a row whose set counts. A table takes it in its acc\n"
    "                           (and vacc) column, or gets one after its named columns\n"
    "  --eol lf|crlf            result line ends (default: crlf into a file, lf to standard output;\n"
    "                           a table keeps its own)\n"
    "  --threads N              convert blocks of lines on N threads, written in input order: the\n"
    "                           bytes of a one-thread run (default: one per core; 1 to 256)\n"
    "  --save-settings FILE     write the settings of both sides and the source file's layout, as\n"
    "                           these options leave them, into the settings file FILE (other sections\n"
    "                           kept; default: not written).\n"
    "                           A settings file (--settings) that holds a table in its section\n"
    "                           [Source file layout] reads the input as that table when --columns\n"
    "                           is not given, --delimiter and --header over the file's; --columns\n"
    "                           describes the table whole (default: a comma, no header)\n\n" +
    std::string(kGisConvertHelp) + SideOptionsHelp(kConvertDefaults);

// Must stay below kConvertHelp: objects in one source file are initialized from top to bottom, and
// the Registrar copies the text at that moment. Placed above, it would read a string not yet
// constructed.
Registrar convert(
    {"convert",
     "convert [INPUT [OUTPUT]] [--explain] [--no-names] [--accuracy] [--columns LIST [--delimiter D] [--header]] [--eol lf|crlf] [--threads N] [--settings FILE] [--save-settings FILE] "
     "[--layer NAME] [--height-field NAME] [--format DRIVER] [--skip-bad] [side options]",
     "convert a point file between coordinate systems (options: convert --help)", RunConvert},
    kConvertHelp);

}  // namespace
}  // namespace pelorin::cli
