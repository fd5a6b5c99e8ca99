// Catalogue sections from the EPSG registry, a search of the registry, and the PROJ pipeline of
// every catalogue row.
#include "app/cli/commands_registry.h"

#include <cstdio>

#include "geodesy/catalogue.h"
#include "registry/registry.h"
#include "support/strings.h"
#include "support/text_file.h"
#include "support/text_numbers.h"

namespace pelorin::cli {

// The default of 20 systems and the WGS 84 default target are repeated from RunSearch and
// RunCandidates, so text and code have to be changed together.
std::string CatalogueRegistryHelp() {
  return "  catalogue add EPSG:CODE  append a section for that reference system, made from PROJ's EPSG\n"
         "                           registry (proj.db of proj-data), to the catalogue in use and print it:\n"
         "                           ellipsoid, projection, grid unit, EPSG key and a Helmert set to WGS 84\n"
         "                           (coordinate frame): the datum's set whose area of use covers the\n"
         "                           largest part of the datum's, then the best stated accuracy, so every\n"
         "                           row of one datum gets the same set; a comment line names it and the\n"
         "                           part of the area it covers.\n"
         "                           Systems the catalogue's formulas cannot compute are refused with\n"
         "                           the reason; nothing is written then, nor for a name already present\n"
         "    --name NAME            section name (default: the registry's name)\n"
         "    --via EPSG:OPCODE      the transformation to WGS 84 to take (a Helmert set; catalogue\n"
         "                           candidates names the one of each operation)\n"
         "  catalogue candidates EPSG:A [EPSG:B]\n"
         "                           the operations the registry offers from A to B (default WGS 84,\n"
         "                           EPSG:4326), the same ones in the same order as projinfo -s EPSG:A\n"
         "                           -t EPSG:B --spatial-test intersects; a line each, tab-separated: the\n"
         "                           EPSG codes of its transformations (- for none), its name, its stated\n"
         "                           accuracy (unknown where none), the name of its area of use and that\n"
         "                           area as W S E N in degrees (- where none), and whether the\n"
         "                           catalogue can express it: yes, with the catalogue add --via that\n"
         "                           takes it, or no and why\n"
         "  catalogue search TEXT    reference systems whose code is TEXT or whose name holds all its\n"
         "                           words: code, name, area of use, and whether the catalogue can hold it;\n"
         "                           the system of that code, then those of exactly that name (letter case\n"
         "                           aside) come first, the others follow in the registry's order\n"
         "    --limit N              at most N systems (default 20; 0: all)\n";
}

// The default zone stated here is the starting value of zone in RunDatumsProj.
std::string DatumsProjHelp() {
  return "  --proj                   for each row, the PROJ pipeline that gives what the row gives: grid\n"
         "                           coordinates (easting first, in the row's units) to WGS 84 longitude\n"
         "                           and latitude in degrees, e.g. for cct; rows with a shift grid or a\n"
         "                           plane correction have none (the reason is printed instead); a\n"
         "                           transverse Mercator pipeline names its zone in a fourth field\n"
         "  --zone N                 zone of the rows whose zone follows the point (default 1)\n";
}

namespace {

// The section text goes to standard output, and messages go to standard error, so the output can
// be redirected as a piece of catalogue. pos[0] is the word "add", which is why two positionals
// are needed for one code.
int RunAdd(Args& args) {
  std::string name, via;
  args.Option("--name", name);
  args.Option("--via", via);
  auto pos = args.Positionals();
  if (pos.size() != 2) throw UsageError{"catalogue add needs one EPSG:CODE"};
  registry::TRegistrySection section;
  int row = 0;
  // Cleared first so that a write failure left by earlier work cannot be taken for one of this
  // run.
  ClearLastWriteFailure();
  // An empty name or via stands for an option that was not given. On success section holds the
  // text that was added and row its place in the reloaded catalogue.
  const auto result = registry::AddRegistrySection(pos[1], name, via, section, row);
  if (result != registry::TRegistryAddResult::Added) {
    std::fprintf(stderr, "pelorin-cli: %s\n", registry::RegistryAddMessage(result, section).c_str());
    return kExitFailure;
  }
  std::printf("[%s]\n", section.name.c_str());
  for (const auto& line : section.lines) std::printf("%s\n", line.c_str());
  const std::string refusal = RefusedDatumMessage(row);
  // Having been written is not enough: row 0 means the section was not found after reloading, and
  // a refusal means the catalogue will not use the row. Both fail the run although the section has
  // already been printed.
  if (row == 0 || !refusal.empty()) {
    std::fprintf(stderr, "pelorin-cli: %s\n",
                 refusal.empty() ? "the added section was not found on reloading" : refusal.c_str());
    return kExitFailure;
  }
  std::fprintf(stderr, "pelorin-cli: added as row %d of %s\n", row, CatalogueFilePath().c_str());
  return kExitOk;
}

// "4.5 m", "unknown".
std::string AccuracyField(double accuracy) {
  // Written as a negated comparison so that NaN, which compares false with everything, gives
  // "unknown" just as a negative value does.
  if (!(accuracy >= 0)) return "unknown";
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.6g m", accuracy);
  return buf;
}

// Codes are joined with a plus sign: "1" and "2" give "EPSG:1+EPSG:2". An empty list gives "-",
// which keeps the tab-separated column filled.
std::string CodesField(const std::vector<std::string>& codes) {
  std::string text;
  for (const std::string& code : codes) text += (text.empty() ? "EPSG:" : "+EPSG:") + code;
  return text.empty() ? "-" : text;
}

int RunCandidates(Args& args) {
  auto pos = args.Positionals();
  if (pos.size() != 2 && pos.size() != 3) throw UsageError{"catalogue candidates needs EPSG:A and may take EPSG:B"};
  // An empty target leaves the choice of the default to RegistryCandidates; the verdict below has
  // to write that default out as EPSG:4326.
  const std::string to = pos.size() == 3 ? pos[2] : "";
  std::vector<registry::TRegistryCandidate> found;
  std::string error;
  if (!registry::RegistryCandidates(pos[1], to, found, error)) {
    std::fprintf(stderr, "pelorin-cli: %s\n", error.c_str());
    return kExitFailure;
  }
  for (const auto& c : found) {
    std::string box = "-";
    if (c.boxKnown) {
      char buf[128];
      // Four numbers of at most 17 characters and three spaces fit the buffer with room to spare.
      // The format drops trailing zeros, so 3.20 is written as 3.2.
      std::snprintf(buf, sizeof buf, "%.10g %.10g %.10g %.10g", c.west, c.south, c.east, c.north);
      box = buf;
    }
    // This text stands only if there is a refusal; otherwise it is replaced by "yes" and the
    // commands that take the operation.
    std::string verdict = "no: " + c.refusal;
    if (c.refusal.empty()) {
      verdict = "yes";
      // via belongs to the source system and viaTo to the target. An operation may need either or
      // both, and with both the line names two catalogue add commands, one for each system.
      if (!c.via.empty()) verdict += " (catalogue add " + pos[1] + " --via EPSG:" + c.via + ")";
      if (!c.viaTo.empty())
        verdict += " (catalogue add " + (to.empty() ? "EPSG:4326" : to) + " --via EPSG:" + c.viaTo + ")";
    }
    std::printf("%s\t%s\t%s\t%s\t%s\t%s\n", CodesField(c.codes).c_str(), c.name.c_str(),
                AccuracyField(c.accuracy).c_str(), c.area.empty() ? "-" : c.area.c_str(), box.c_str(), verdict.c_str());
  }
  if (found.empty()) std::fprintf(stderr, "pelorin-cli: the registry offers no operation between them\n");
  // Finding nothing counts as failure, so a script can tell it from the exit status; RunSearch
  // does the same.
  return found.empty() ? kExitFailure : kExitOk;
}

int RunSearch(Args& args) {
  // The default is kept as text so that it passes through the same parsing as a given value. 0 is
  // allowed and means no limit.
  std::string limitText = "20";
  args.Option("--limit", limitText);
  int64_t limit = 0;
  if (!TryParseInteger(limitText, limit) || limit < 0) throw UsageError{"--limit takes a whole number, 0 or more"};
  auto pos = args.Positionals();
  if (pos.size() < 2) throw UsageError{"catalogue search needs a TEXT"};
  std::string text;
  // The words after "search" are joined with single spaces, so a name of several words needs no
  // quotes in the shell. pos[0] is the action and is skipped.
  for (size_t i = 1; i < pos.size(); ++i) text += (i > 1 ? " " : "") + pos[i];
  std::vector<registry::TRegistryEntry> found;
  std::string error;
  if (!registry::SearchRegistry(text, static_cast<size_t>(limit), found, error)) {
    std::fprintf(stderr, "pelorin-cli: %s\n", error.c_str());
    return kExitFailure;
  }
  for (const auto& e : found) {
    // The method decides most refusals; for the rest the whole section is tried.
    std::string refusal = e.refusal;
    if (refusal.empty()) refusal = registry::SectionFromRegistry(e.code).refusal;
    // The joined text is a temporary that lives until the end of the whole printf call, so its
    // c_str stays valid there; moving it into a pointer variable first would leave that pointer
    // dangling.
    std::printf("EPSG:%s\t%s\t%s\t%s\n", e.code.c_str(), e.name.c_str(), e.area.c_str(),
                refusal.empty() ? "yes" : ("no: " + refusal).c_str());
  }
  if (found.empty()) std::fprintf(stderr, "pelorin-cli: no reference system fits \"%s\"\n", text.c_str());
  return found.empty() ? kExitFailure : kExitOk;
}

}  // namespace

// The action is read without being taken, so each handler still finds it as its first positional.
// The caller must make sure that an argument is there and that it is one of the three actions,
// since whatever is not "candidates" or "add" goes to the search.
int RunCatalogueRegistry(Args& args) {
  const std::string action = args.Remaining()[0];
  if (action == "candidates") return RunCandidates(args);
  return action == "add" ? RunAdd(args) : RunSearch(args);
}

int RunDatumsProj(Args& args) {
  std::string zoneText;
  int64_t zone = 1;
  const bool zoneGiven = args.Option("--zone", zoneText);
  // The text is parsed only when the option was given; otherwise zone keeps its 1. Text that is no
  // number and a number outside 1 to 360 end in the same usage error.
  if (zoneGiven && (!TryParseInteger(zoneText, zone) || zone < 1 || zone > 360))
    throw UsageError{"--zone takes a zone number, 1 to 360"};
  args.Positionals();
  for (int k = 1; k <= DatumCount(); ++k) {
    std::string why;
    int zoneUsed = 0;
    // An empty pipeline means that why holds the reason. zoneUsed stays 0 for a pipeline without a
    // zone, and the fourth field is then left out.
    const std::string pipeline = registry::ProjPipelineOfRow(Datum(k), static_cast<int>(zone), why, &zoneUsed);
    // A zoned pipeline names its zone in a fourth field: the row's own, the one asked for, or the
    // first when the row's zone follows the point and no --zone was given.
    std::string zoneField;
    if (!pipeline.empty() && zoneUsed > 0) {
      zoneField = "\tzone " + std::to_string(zoneUsed);
      // A row with a zone of its own keeps it whatever --zone says, and the field says so. The
      // hint about --zone is added only where the option would make a difference and was not used.
      if (Datum(k).CurZone > 0) zoneField += " (the row's own)";
      else if (!zoneGiven) zoneField += " (the zone follows the point; --zone N for another)";
    }
    // A row without a pipeline still gets its line, with the reason in place of the pipeline, so
    // row numbers run without gaps.
    std::printf("%d\t%s\t%s%s\n", k, Datum(k).Name.c_str(),
                pipeline.empty() ? ("; no pipeline: " + why).c_str() : pipeline.c_str(), zoneField.c_str());
  }
  // The exit status tells whether the catalogue has refused rows; a row that merely has no
  // pipeline does not fail the run.
  return RefusedDatumCount() > 0 ? kExitFailure : kExitOk;
}

}  // namespace pelorin::cli
