// The process start-up shared by the desktop program and the command line, in the system's
// order: language state and language file, folders, catalogue, shared model tables, reference
// datums, projection self-test.
#pragma once

#include <functional>
#include <string>

#include "geodesy/selftest.h"
#include "support/languages.h"

namespace pelorin {

struct TStartupOptions {
  std::string programFolder;                     // empty: the executable's folder
  std::string catalogueFile;                     // empty: the usual Datums.ini look-up
  std::function<std::string()> documentsFolder;  // empty: DefaultDocumentsFolder
  TLocaleLanguages locale;                       // the caller reads the environment (tests inject)
  std::string languageFileName = "pelorin.lng";
  TSelfTestHook selfTestHook;  // tests: plant a wrong constant before a self-test check
  // Called after each step with its name ("language file", "folders", "catalogue", "model tables",
  // "reference datums", "self-test", "general datum"), for a start-up timing; optional.
  std::function<void(const char* step)> stepDone;
};

struct TStartupResult {
  bool catalogueComplete = false;  // LoadDatumCatalogue read its file to the end
  bool selfTestPassed = true;
  std::string selfTestMessage;  // the translated failure message (also shown through Show)
};

// A failing projection self-test is shown through the message sink and reported in the result;
// the caller ends the program (exit code 1).
TStartupResult StartUp(const TStartupOptions& options);
// Releases the process-wide objects in reverse order.
void ShutDown();

}  // namespace pelorin
