// Runs pelorin-cli as a user would and captures its output.
#pragma once

#include <string>
#include <vector>

namespace pelorin {

struct CliResult {
  int exitCode = -1;
  std::string out, err;
};

// Arguments are passed without a shell; input goes to standard input.
CliResult RunCli(const std::vector<std::string>& args, const std::string& input = "");

// A run's standard error without the one line of its closing notes that names the conversion's
// path ("Path from …"), for tests of the other notes; "(no path line)" is put first when the run
// gave none, or more than one, so a comparison with the other notes fails.
std::string NotesBesidesPath(const std::string& err);

}  // namespace pelorin
