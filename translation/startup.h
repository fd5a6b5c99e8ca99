// The process start-up shared by the desktop program and the command line, in the system's
// order: language state and language file, folders, catalogue, shared model tables, reference
// datums, projection self-test.
#pragma once

#include <functional>
#include <string>

#include "support/languages.h"

namespace pelorin {

struct TStartupOptions {
  std::string programFolder;    // empty: the executable's folder
  std::string catalogueFile;    // empty: the usual Datums.ini look-up
  std::function<std::string()> documentsFolder;  // empty: DefaultDocumentsFolder
  TLocaleLanguages locale;      // the caller reads the environment (tests inject)
  std::string languageFileName = "pelorin.lng";
};

struct TStartupResult {
  bool catalogueComplete = false;  // LoadDatumCatalogue read its file to the end
  bool selfTestPassed = true;
  std::string selfTestMessage;     // the translated failure message
};

TStartupResult StartUp(const TStartupOptions& options);
// Releases the process-wide objects in reverse order.
void ShutDown();

}  // namespace pelorin
