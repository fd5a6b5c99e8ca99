/*
 * Runs the program in a forked child whose standard streams are files in a temporary folder, and
 * reads those files back once the child has ended.
 */
#include "tests/common/run_cli.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>

#include "tests/common/temp_dir.h"

namespace pelorin {

CliResult RunCli(const std::vector<std::string>& args, const std::string& input) {
  TempDir dir;
  const std::string in = dir.File("in"), out = dir.File("out"), err = dir.File("err");
  // The unnamed stream closes at the end of this statement, so the input is on disk before the
  // fork.
  std::ofstream(in, std::ios::binary) << input;
  CliResult result;
  pid_t pid = fork();
  if (pid == 0) {
    int fi = open(in.c_str(), O_RDONLY), fo = open(out.c_str(), O_WRONLY | O_CREAT, 0600),
        fe = open(err.c_str(), O_WRONLY | O_CREAT, 0600);
    dup2(fi, 0);
    dup2(fo, 1);
    dup2(fe, 2);
    std::vector<char*> argv;
    std::string cli = PELORIN_CLI;
    argv.push_back(cli.data());
    std::vector<std::string> copy = args;
    // execv takes mutable pointers, so they point into copies that live until the call.
    for (auto& a : copy) argv.push_back(a.data());
    argv.push_back(nullptr);
    execv(cli.c_str(), argv.data());
    // Reached only when execv fails; _exit skips the exit handlers and stdio buffers inherited
    // from the parent.
    _exit(127);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  // A child ended by a signal gives -1.
  result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  std::stringstream so, se;
  so << std::ifstream(out, std::ios::binary).rdbuf();
  se << std::ifstream(err, std::ios::binary).rdbuf();
  result.out = so.str();
  result.err = se.str();
  return result;
}

std::string NotesBesidesPath(const std::string& err) {
  std::string rest;
  int paths = 0;
  std::istringstream lines(err);
  for (std::string line; std::getline(lines, line);) {
    // Searching back from position 0 matches only at the line's start.
    if (line.rfind("Path from ", 0) == 0) ++paths;
    else rest += line + "\n";
  }
  return paths == 1 ? rest : "(no path line)\n" + rest;
}

}  // namespace pelorin
