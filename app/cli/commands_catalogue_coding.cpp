// Catalogue-file commands of the coding tab: show a section, code it, show a coded one decoded.
#include <cstdio>

#include "app/cli/cli.h"
#include "app/cli/commands_registry.h"
#include "geodesy/catalogue.h"
#include "services/catalogue_coding.h"
#include "support/languages.h"
#include "support/message_sink.h"
#include "support/text_file.h"

namespace pelorin::cli {
namespace {

// Messages to stderr; the confirmation is answered Yes without asking (--yes).
class TAnswerYesSink : public IMessageSink {
 public:
  // Goes to standard error so that standard output carries only the command's result.
  void Show(const std::string& text) override { std::fprintf(stderr, "%s\n", text.c_str()); }
  bool Ask(const std::string&) override { return true; }
};

void PrintLines(const std::vector<std::string>& lines) {
  // Each line is passed as an argument and not as the format, so a percent sign in a section
  // prints as it is.
  for (const auto& l : lines) std::printf("%s\n", l.c_str());
}

// The catalogue file must exist; its absence is the coding tab's "File … not found".
bool RequireCatalogueFile(const std::string& path) {
  if (FileExists(path)) return true;
  std::fprintf(
      stderr, "%s\n",
      (TranslateText("File ~Файл ~~Файл ") + path + TranslateText(" not found~ не найден~~ не знайдено")).c_str());
  return false;
}

// Returns the exit code as well as printing, so that callers can end with it in one statement.
int NoSection(const std::string& name, const std::string& path) {
  std::fprintf(stderr, "pelorin-cli: datum \"%s\" has no section in %s\n", name.c_str(), path.c_str());
  return kExitFailure;
}

int RunShow(const std::string& path, const std::string& name) {
  std::vector<std::string> lines;
  if (!DatumSectionViewLines(path, name, lines)) return NoSection(name, path);
  PrintLines(lines);
  return kExitOk;
}

int RunCode(const std::string& path, const std::string& name, bool yes) {
  // Declared before the scope that points to it: locals are destroyed in reverse order, so the
  // sink outlives its use.
  TAnswerYesSink yesSink;
  // Without --yes the current sink is installed again, which leaves the confirmation to whatever
  // the program already uses.
  ScopedMessageSink scope(yes ? &yesSink : &CurrentMessageSink());
  // Drops an older write failure, so that one recorded after this point comes from the coding
  // itself.
  ClearLastWriteFailure();
  const TCodingResult result = CodeDatumSection(path, name);
  switch (result) {
    case TCodingResult::Coded: std::printf("%s\n", CodingResultText(result, path).c_str()); return kExitOk;
    case TCodingResult::NotFound: return NoSection(name, path);
    // The section exists but the confirmation was not given, so the message names the option that
    // answers it.
    case TCodingResult::Declined:
      std::fprintf(stderr, "pelorin-cli: not coded (answer the confirmation with --yes)\n");
      return kExitFailure;
    // Results not named above count as failures, so a value added to TCodingResult gives exit code
    // 1 until it has its own case.
    default: std::fprintf(stderr, "%s\n", CodingResultText(result, path).c_str()); return kExitFailure;
  }
}

int RunDecode(const std::string& path, const std::string& name) {
  std::vector<std::string> lines;
  // False can mean that the section is absent or that it is not coded. The plain view is read as a
  // second lookup to tell the two apart: if that fails too, there is no such section.
  if (!DecodedDatumSectionLines(path, name, lines)) {
    std::vector<std::string> view;
    if (!DatumSectionViewLines(path, name, view)) return NoSection(name, path);
    std::fprintf(stderr, "pelorin-cli: datum \"%s\" is not coded\n", name.c_str());
    return kExitFailure;
  }
  PrintLines(lines);
  return kExitOk;
}

int RunCatalogue(Args& args) {
  // These actions have options of their own, which Positionals below would reject, so they branch
  // off before anything is taken. The action must be the first argument: "--yes add X" does not
  // branch and ends as an unknown action.
  if (!args.Empty() &&
      (args.Remaining()[0] == "add" || args.Remaining()[0] == "search" || args.Remaining()[0] == "candidates"))
    return RunCatalogueRegistry(args);
  const bool yes = args.Flag("--yes");
  auto pos = args.Positionals();
  if (pos.size() != 2) throw UsageError{"catalogue needs show|code|decode and a datum NAME"};
  const std::string& action = pos[0];
  const std::string& name = pos[1];
  // Checked before the file is looked for, so a mistyped action is a usage error (exit 2) even
  // where there is no catalogue file.
  if (action != "show" && action != "code" && action != "decode")
    throw UsageError{"unknown catalogue action \"" + action + "\""};
  // Refused for show and decode, which ask for no confirmation, instead of being ignored.
  if (yes && action != "code") throw UsageError{"--yes belongs to catalogue code"};
  const std::string path = CatalogueFilePath();
  if (!RequireCatalogueFile(path)) return kExitFailure;
  if (action == "show") return RunShow(path, name);
  if (action == "code") return RunCode(path, name, yes);
  // The check above leaves only "decode" here; a new action needs its own branch before this line.
  return RunDecode(path, name);
}

Registrar catalogue(
    {"catalogue",
     "catalogue show|code|decode NAME [--yes] | catalogue add EPSG:CODE [--name NAME] [--via EPSG:OPCODE] | "
     "catalogue search TEXT [--limit N] | catalogue candidates EPSG:A [EPSG:B]",
     "on the catalogue file: show a section, code it (--yes confirms), show a coded one decoded; add a "
     "section from the EPSG registry, search the registry, list the operations it offers between two systems",
     RunCatalogue},
    CatalogueRegistryHelp());

}  // namespace
}  // namespace pelorin::cli
