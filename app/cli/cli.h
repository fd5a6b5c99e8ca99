// The command-line front end: global options, a registry of commands, small argument helpers.
#pragma once

#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace pelorin {
class TEllipsoid;
}

namespace pelorin::cli {

enum ExitCode { kExitOk = 0, kExitFailure = 1, kExitUsage = 2 };

// Thrown only inside the CLI to end a command with a usage error (exit 2).
struct UsageError {
  std::string reason;
};

// The arguments of one command; options are taken out as they are read.
class Args {
 public:
  explicit Args(std::vector<std::string> args) : args_(std::move(args)) {}
  bool Flag(const std::string& name);
  // "--name VALUE" or "--name=VALUE"; nullopt-like: returns false when absent.
  bool Option(const std::string& name, std::string& value);
  std::vector<std::string> Repeated(const std::string& name);
  // Remaining arguments once options are taken; a leftover "--x" is a usage error.
  std::vector<std::string> Positionals();
  bool Empty() const { return args_.empty(); }
  // The arguments not taken yet, in order.
  const std::vector<std::string>& Remaining() const { return args_; }

 private:
  std::vector<std::string> args_;
};

struct Command {
  std::string name;
  std::string usage;    // one line: "datums" / "project --datum NAME|ROW [--zone N] [--inverse]"
  std::string summary;  // what it does
  std::function<int(Args&)> run;
  std::string help = {};  // the options in full, for "COMMAND --help"; set by the Registrar
};

// Commands register themselves from their own source files.
std::map<std::string, Command>& Registry();
struct Registrar {
  explicit Registrar(Command c, std::string help = "");
};

// Input lines of point commands: whitespace-separated decimal numbers; empty and ";" lines skipped.
// Calls onPoint for each readable line; an unreadable line is reported on stderr with its number.
// Returns kExitFailure when any line was unreadable.
int ForEachNumberLine(std::FILE* in, size_t minCount, size_t maxCount,
                      const std::function<void(const std::vector<long double>&)>& onPoint);

// A datum option's value: a catalogue name (exact, else without regard to letter case when that
// fits one row), a row number, or "EPSG:CODE". Throws UsageError naming the fault otherwise, and
// for a row the catalogue refused, saying why.
int ResolveDatum(const std::string& option, const std::string& text);
// Throws UsageError ("WHERE: Datum 3 [Name] is refused: …") when the catalogue refused the row.
void RequireUsableDatum(const std::string& where, int row);

// "--datum NAME|ROW" resolved against the catalogue; throws UsageError when unknown.
int RequireDatumRow(Args& args, const std::string& option = "--datum");

// A zone option's value checked against the datum: a zone of its numbering (1 … zone count), and
// the row's own zone when the row fixes one. Throws UsageError otherwise.
int RequireZoneOfDatum(const std::string& option, const std::string& text, const TEllipsoid& datum);

}  // namespace pelorin::cli
