// estimate: Helmert or affine parameters from common points (two point files or a file of pairs).
#include <cstdio>

#include "app/cli/cli.h"
#include "app/cli/side_options.h"
#include "support/languages.h"
#include "support/message_sink.h"
#include "support/text_file.h"
#include "translation/estimation_report.h"
#include "translation/point_translator.h"

namespace pelorin::cli {
namespace {

const char* kCannotDefine =
    "Cannot define Helmert coefficients~Коэффициенты Хельмерта не определены~~Коефіцієнти Гельмерта не визначені";

// The design's "… Points count: N Errors count: E. Continue?" question; --yes answers it.
bool ContinueDespiteErrors(const std::string& prefix, int32_t points, int32_t errors) {
  if (errors <= 0) return true;
  return Ask(prefix + TranslateText(". Points count: ~. Точек принято: ~~. Точок прийнято: ") + std::to_string(points) +
             TranslateText(" Errors count: ~ Ошибок: ~~ Помилок: ") + std::to_string(errors) +
             TranslateText(". Continue?~. Продолжить?~~. Продовжити?"));
}

std::string FileText(const std::string& name) { return TranslateText("File ~Файл ~~Файл") + name; }
std::string ZoneNotDefinedText() {
  return TranslateText(" zone not defined.~ есть точки без номера зоны.~~ є точки без номеру зони.");
}

bool ReadPointFile(TPointTranslator& t, const std::string& path, bool destination) {
  if (!FileExists(path)) {
    Show(FileText(path) + TranslateText(" not found~ не найден~~ не знайдено"));
    return false;
  }
  if (destination) t.SetHelmDPointsFileName(path);
  else t.SetHelmSPointsFileName(path);
  if (t.Error == errNoZone) {
    Show(FileText(path) + ZoneNotDefinedText());
    return false;
  }
  return ContinueDespiteErrors(FileText(path), t.PointsCount, destination ? t.dErrCount : t.sErrCount);
}

bool ReadPairs(TPointTranslator& t, const std::string& path, std::vector<std::string>& lines) {
  if (!FileExists(path) || !ReadTextFileLines(path, lines)) {
    Show(FileText(path) + TranslateText(" not found~ не найден~~ не знайдено"));
    return false;
  }
  t.SetHelmFromStringList(&lines);
  // The pairs come from a file here, not from the window's buffer: the messages name the file.
  if (t.Error == errNoZone) {
    Show(FileText(path) + ZoneNotDefinedText());
    return false;
  }
  return ContinueDespiteErrors(FileText(path), t.PointsCount, t.sErrCount);
}

void PrintLines(const std::vector<std::string>& lines) {
  for (const auto& l : lines) std::printf("%s\n", l.c_str());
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
    if (!enabled) Show(kCannotDefine);
  }
  return allDone;
}

int RunEstimate(Args& args) {
  TPointTranslator t;
  ApplyEstimationSides(args, t);
  std::string pairsFile;
  const bool fromPairs = args.Option("--pairs", pairsFile);
  const std::vector<std::string> off = args.Repeated("--off");
  if (args.Flag("--yes"))
    if (auto* sink = dynamic_cast<StderrMessageSink*>(&CurrentMessageSink())) sink->SetDefaultAnswer(true);
  const auto pos = args.Positionals();
  if (pos.empty() || (pos[0] != "helmert" && pos[0] != "affine")) throw UsageError{"estimate needs helmert or affine"};
  const bool affine = pos[0] == "affine";
  if (fromPairs ? pos.size() != 1 : pos.size() != 3) throw UsageError{"estimate takes SRC DST or --pairs FILE"};
  if (affine && !off.empty()) throw UsageError{"--off switches points of a Helmert estimation"};

  if (affine) {
    // The affine estimation works on plane points in metres, whatever the sides said.
    t.SetHelmSourceCoordType(ctGrid);
    t.SetHelmDestCoordType(ctGrid);
    t.SetHelmSourceCoordOrder(coNorthEast);
    t.SetHelmDestCoordOrder(coNorthEast);
    t.SetHelmSourceXYUnits(luMetre);
    t.SetHelmDestXYUnits(luMetre);
    t.SetHelmSourceZUnits(luMetre);
    t.SetHelmDestZUnits(luMetre);
  }
  t.Mode = affine ? (fromPairs ? modeAffineList : modeAffineFiles) : (fromPairs ? modeHelmertList : modeHelmertFiles);

  std::vector<std::string> pairLines;
  const bool read = fromPairs ? ReadPairs(t, pairsFile, pairLines)
                              : (ReadPointFile(t, pos[1], false) && ReadPointFile(t, pos[2], true));
  if (!read) return kExitFailure;

  if (affine) {
    if (t.PointsCount < 1) {
      Show("Points count = 0~Количество точек = 0~~Кількість точок = 0");
      return kExitFailure;
    }
    t.DefineAffineCoeffs();
    PrintLines(AffineReportLines(t));
    return kExitOk;
  }
  if (t.PointsCount < 4) {
    Show("Pounts count < 4~Количество точек < 4~~Кількість точок < 4");
    return kExitFailure;
  }
  bool enabled = t.DefineHelmertCoeffs() == 0;
  if (!enabled) {
    Show(kCannotDefine);
    return kExitFailure;
  }
  const bool allSwitched = SwitchPointsOff(t, off, enabled);
  if (!enabled) return kExitFailure;
  PrintLines(HelmertReportLines(t));
  return allSwitched ? kExitOk : kExitFailure;
}

const TSideDefaultsHelp kEstimateDefaults{
    "row 1 for --from, row 2 for --to",
    "  --from-zone N            zone of grid points whose easting carries no zone (default 5)",
    "  --to-zone N              the same on the destination side (default 35)",
    "characters that end a point name in DST (default: tab, blank, ; and =)"};

const std::string kEstimateHelp =
    "SRC and DST are point files paired by name (letter case counts); --pairs FILE holds lines of a\n"
    "name, then the source and the destination coordinates, both as the source side says.\n"
    "The affine estimation reads plane coordinates in metres, north-east, whatever the sides say.\n\n"
    "  --pairs FILE             common points as a file of pairs instead of SRC and DST\n"
    "  --off NAME               switch the point off and estimate again (repeatable; Helmert only;\n"
    "                           at least 4 points stay on; default: every point on)\n"
    "  --yes                    answer the question about unreadable records with yes (default: no,\n"
    "                           the command stops)\n" +
    SideOptionsHelp(kEstimateDefaults);

Registrar estimate({"estimate",
                    "estimate helmert|affine (SRC DST | --pairs FILE) [--off NAME]... [--yes] [--settings FILE] "
                    "[side options]",
                    "estimate Helmert or affine parameters from common points (options: estimate --help)",
                    RunEstimate}, kEstimateHelp);

}  // namespace
}  // namespace pelorin::cli
