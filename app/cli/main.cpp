// pelorin-cli: the command-line front end on the same engine and start-up as the desktop program.
#include <cstdio>
#include <string>
#include <vector>

#include "app/cli/cli.h"
#include "geodesy/catalogue.h"
#include "support/interrupted_writes.h"
#include "support/message_sink.h"
#include "services/startup.h"

using namespace pelorin;
using namespace pelorin::cli;

namespace {

void PrintUsage(std::FILE* out) {
  std::fprintf(out, "Usage: pelorin-cli [--catalogue FILE] [--data-dir DIR] COMMAND [ARGS...]\n"
                    "Transforms survey coordinates between reference systems.\n\n"
                    "Global options:\n"
                    "  --catalogue FILE  use this datum catalogue instead of the Datums.ini look-up; a FILE that\n"
                    "                    is missing, unreadable or without sections stops the command (status 2)\n"
                    "  --data-dir DIR    stands in for the program folder (Geoids.ini, grids, language file, dat.ini)\n"
                    "  --help            show this text\n"
                    "  --version         print the version: pelorin-cli VERSION\n\n"
                    "Commands:\n");
  for (const auto& [name, c] : Registry()) std::fprintf(out, "  %-60s %s\n", c.usage.c_str(), c.summary.c_str());
  std::fprintf(out, "\nPoint commands read lines of whitespace-separated numbers from standard input; empty lines\n"
                    "and lines beginning with \";\" are skipped. Exit status: 0 success, 1 the command reported a\n"
                    "failure, 2 usage error, 130 or 143 stopped by Ctrl-C (SIGINT) or kill (SIGTERM): a file being\n"
                    "written is left as it was.\n");
}

// Why the catalogue named with --catalogue did not load; nullptr when it did or none was named.
const char* CatalogueFault(const std::string& named) {
  if (named.empty()) return nullptr;
  switch (CatalogueSource()) {
    case TCatalogueSource::Missing: return "no such file";
    case TCatalogueSource::Unreadable: return "cannot be read";
    case TCatalogueSource::NoSection: return "holds no datum section";
    default: return nullptr;
  }
}

}  // namespace

int main(int argc, char** argv) {
  // Ctrl-C or kill ends a run without leaving a temporary file, the old file in place.
  InstallInterruptCleanup();
  std::vector<std::string> args(argv + 1, argv + argc);
  TStartupOptions options;
  options.locale = DetectLocaleLanguagesFromEnvironment();
  size_t i = 0;
  try {
    for (; i < args.size(); ++i) {
      const std::string& a = args[i];
      if (a == "--help" || a == "-h") {
        PrintUsage(stdout);
        return kExitOk;
      }
      if (a == "--version") {
        std::printf("pelorin-cli %s\n", PELORIN_VERSION);
        return kExitOk;
      }
      if (a == "--catalogue" || a == "--data-dir") {
        if (i + 1 >= args.size()) throw UsageError{a + " needs a value"};
        (a == "--catalogue" ? options.catalogueFile : options.programFolder) = args[++i];
        continue;
      }
      if (a.rfind("--catalogue=", 0) == 0) {
        options.catalogueFile = a.substr(12);
        continue;
      }
      if (a.rfind("--data-dir=", 0) == 0) {
        options.programFolder = a.substr(11);
        continue;
      }
      if (a.rfind("--", 0) == 0) throw UsageError{"unknown option " + a};
      break;
    }
    if (i >= args.size()) {
      PrintUsage(stderr);
      return kExitUsage;
    }
    auto it = Registry().find(args[i]);
    if (it == Registry().end()) throw UsageError{"unknown command \"" + args[i] + "\""};
    Args commandArgs(std::vector<std::string>(args.begin() + static_cast<long>(i) + 1, args.end()));
    if (commandArgs.Flag("--help")) {
      std::printf("Usage: pelorin-cli %s\n%s\n", it->second.usage.c_str(), it->second.summary.c_str());
      if (!it->second.help.empty()) std::printf("\n%s", it->second.help.c_str());
      return kExitOk;
    }
    StderrMessageSink sink(false);
    SetMessageSink(&sink);
    TStartupResult startup = StartUp(options);
    // A catalogue named on the command line is the one the command works with, or none at all:
    // the built-in rows in its place would convert with other datums under the same numbers.
    if (const char* fault = CatalogueFault(options.catalogueFile)) {
      std::fprintf(stderr, "pelorin-cli: --catalogue %s: %s\n", options.catalogueFile.c_str(), fault);
      ShutDown();
      SetMessageSink(nullptr);
      return kExitUsage;
    }
    // A failing self-test has already been shown through the sink (standard error).
    if (!startup.selfTestPassed && it->first != "selftest") {
      ShutDown();
      SetMessageSink(nullptr);
      return kExitFailure;
    }
    int status = it->second.run(commandArgs);
    ShutDown();
    SetMessageSink(nullptr);
    return status;
  } catch (const UsageError& e) {
    std::fprintf(stderr, "pelorin-cli: %s (see pelorin-cli --help)\n", e.reason.c_str());
    return kExitUsage;
  }
}
