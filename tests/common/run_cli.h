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

}  // namespace pelorin
