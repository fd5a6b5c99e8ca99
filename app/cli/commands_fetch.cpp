// fetch: the missing-file download the desktop program runs for its language file, its help and the
// national shift grid, from the command line (Qt Core and Network, no display). A build without the
// network layer (PELORIN_GUI=OFF) has the same command and options; it says that it cannot download.
#include <charconv>
#include <cstdio>
#include <memory>

#include "app/cli/cli.h"
#include "net/missing_file.h"  // the settings and their limits; Qt-free
#include "support/languages.h"
#include "support/text_file.h"

#ifdef PELORIN_WITH_NET
#include <QCoreApplication>
#endif

namespace pelorin::cli {
namespace {

// Gives def back unchecked when the option is absent; a value that was typed must lie in 1 to max.
// The whole text has to be the number, so "30s", "+5", " 7" and an empty value are all refused
// with the same message.
int64_t RequirePositive(Args& args, const std::string& option, int64_t def, int64_t max) {
  std::string text;
  if (!args.Option(option, text)) return def;
  int64_t value = 0;
  auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // from_chars stops at the first character that is not a digit and still reports success, so
  // "30s" parses as 30; only the comparison of ptr with the end of the text catches the rest. A
  // number too large for 64 bits comes back through ec.
  if (text.empty() || ec != std::errc() || ptr != text.data() + text.size() || value < 1 || value > max)
    throw UsageError{option + " needs a whole number from 1 to " + std::to_string(max)};
  return value;
}

int RunFetch(Args& args) {
  TDownloadSettings settings;
  const bool grid = args.Option("--grid-endpoint", settings.GridEndpoint);
  const bool download = args.Option("--download-endpoint", settings.DownloadEndpoint);
  const bool russian = args.Flag("--russian");
  settings.TimeoutSeconds =
      static_cast<int>(RequirePositive(args, "--timeout", settings.TimeoutSeconds, kMaxTimeoutSeconds));
  settings.MaxBytes = RequirePositive(args, "--max-bytes", settings.MaxBytes, INT64_MAX);
  const auto pos = args.Positionals();
  if (pos.size() != 1) throw UsageError{"fetch needs one PATH"};
  if (grid == download) throw UsageError{"fetch needs either --grid-endpoint or --download-endpoint"};
  if (grid && russian) throw UsageError{"--russian goes with --download-endpoint"};
  LanguageState().RussianInterface = russian;

#ifndef PELORIN_WITH_NET
  if (FileExists(pos[0])) return kExitOk;
  std::fprintf(stderr,
               "%s is missing and this build cannot download it: it has no network layer (built with "
               "PELORIN_GUI=OFF)\n",
               pos[0].c_str());
  return kExitFailure;
#else
  // The socket's events need a Qt event loop; the command line has no other use for one.
  std::unique_ptr<QCoreApplication> app;
  static int argc = 1;
  static char name[] = "pelorin-cli";
  static char* argv[] = {name, nullptr};
  if (!QCoreApplication::instance()) app = std::make_unique<QCoreApplication>(argc, argv);

  const TFetchResult result =
      FetchMissingFileWithReport(pos[0], grid ? TFetchSource::Grid : TFetchSource::Download, settings);
  if (result.exists) return kExitOk;
  std::fprintf(stderr, "%s\n", result.failure.c_str());
  return kExitFailure;
#endif
}

Registrar fetch({"fetch",
                 "fetch PATH (--grid-endpoint URL | --download-endpoint URL [--russian]) [--timeout SECONDS] "
                 "[--max-bytes N]",
                 "download PATH into its folder over plain HTTP when it is missing; exit 0 when it exists\n"
                 "    afterwards. Grid: URL/NAME. Download: URL/update/eng/NAME (update/rus/ with --russian), then\n"
                 "    URL/update/bin/NAME. Defaults: --timeout 30, --max-bytes 536870912. The desktop program reads\n"
                 "    [Download] DownloadEndpoint, GridEndpoint, TimeoutSeconds, MaxBytes from its settings file. A\n"
                 "    build without the network layer (PELORIN_GUI=OFF) downloads nothing",
                 RunFetch});

}  // namespace
}  // namespace pelorin::cli
