#include "services/startup.h"

#include "geodesy/catalogue.h"
#include "geodesy/datum.h"
#include "grids/shared_tables.h"
#include "support/message_sink.h"
#include "support/paths.h"

namespace pelorin {

TStartupResult StartUp(const TStartupOptions& options) {
  TStartupResult result;
  auto done = [&options](const char* step) {
    if (options.stepDone) options.stepDone(step);
  };
  const std::string programFolder =
      options.programFolder.empty() ? ProgramFolderOfExecutable(ExecutableFolder()) : options.programFolder;
  // Language state (with the Russian-interface decision) and the language file.
  ResetLanguageState();
  InitLanguageState(options.locale, JoinPath(programFolder, options.languageFileName));
  done("language file");
  SetupFolders(programFolder, options.documentsFolder ? options.documentsFolder : DefaultDocumentsFolder);
  done("folders");
  // The geodetic model: catalogue, shared geoid and grid tables (grids layer), reference datums,
  // projection self-test, general datum object and angle processor.
  ReleaseDatumObjects();
  SetCatalogueFileOverride(options.catalogueFile);
  result.catalogueComplete = LoadDatumCatalogue();
  done("catalogue");
  // The datum objects of an earlier start were released above, so no datum still borrows a model.
  ClearSharedTables();
  done("model tables");
  CreateReferenceDatums();
  done("reference datums");
  const TSelfTestOutcome selfTest = RunProjectionSelfTest(options.selfTestHook);
  done("self-test");
  if (!selfTest.passed) {
    result.selfTestPassed = false;
    result.selfTestMessage = TranslateText(kSelfTestFailedText);
    Show(kSelfTestFailedText);
    return result;
  }
  CreateGeneralDatum();
  done("general datum");
  return result;
}

// Datum objects first (they only borrow the shared models), then the geoid models and the grids.
void ShutDown() {
  ReleaseDatumObjects();
  ReleaseSharedTables();
}

}  // namespace pelorin
