/*
 * Sets up the process-wide state the conversions rely on and releases the shared tables at the
 * end; a catalogue that fails to load is reported in the result, not treated as fatal.
 */
#include "translation/startup.h"

#include "geodesy/catalogue.h"
#include "grids/shared_tables.h"
#include "support/paths.h"

namespace pelorin {

TStartupResult StartUp(const TStartupOptions& options) {
  TStartupResult result;
  const std::string programFolder = options.programFolder.empty() ? ExecutableFolder() : options.programFolder;
  ResetLanguageState();
  InitLanguageState(options.locale, JoinPath(programFolder, options.languageFileName));
  SetupFolders(programFolder, options.documentsFolder ? options.documentsFolder : DefaultDocumentsFolder);
  // Must precede LoadDatumCatalogue, which is given no path.
  SetCatalogueFileOverride(options.catalogueFile);
  result.catalogueComplete = LoadDatumCatalogue();
  ClearSharedTables();
  return result;
}

void ShutDown() { ReleaseSharedTables(); }

}  // namespace pelorin
