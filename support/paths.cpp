/*
 * Settles where the program's shipped files and the user's own files live, and builds paths to
 * them. SetupFolders stores both folders in file-level variables, which the accessors and
 * FindDataFile read afterwards; until it runs, both are the current directory. The mode from the
 * settings file chooses the user data folder. Paths use '/' inside, and names may come with
 * backslashes or a leading separator because JoinPath tidies them.
 */
#include "support/paths.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "support/strings.h"
#include "support/text_numbers.h"
#include "support/text_file.h"

namespace pelorin {
namespace {
std::string g_programFolder = ".";
std::string g_userDataFolder = ".";

// A lone "/" is kept: stripped to nothing, the root could no longer be told from an unset folder.
std::string WithoutTrailingSeparator(std::string p) {
  while (p.size() > 1 && p.back() == '/') p.pop_back();
  return p;
}

bool FolderWritable(const std::string& folder) { return ::access(folder.c_str(), W_OK) == 0; }
TFolderWritable g_folderWritable;
}  // namespace

std::string LowerExtension(const std::string& path) {
  const size_t dot = path.find_last_of('.');
  const size_t slash = path.find_last_of("/\\");
  // A dot before the last separator belongs to a folder name: "run.d/points" has no extension.
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return {};
  return LowerAscii(path.substr(dot));
}

std::string NativePath(std::string path) {
  for (char& c : path)
    if (c == '\\') c = '/';
  return path;
}

std::string JoinPath(const std::string& folder, const std::string& name) {
  std::string n = NativePath(name);
  while (!n.empty() && n.front() == '/') n.erase(n.begin());
  // An empty folder puts the name at the root: "Datums.ini" becomes "/Datums.ini".
  if (folder.empty()) return "/" + n;
  return folder.back() == '/' ? folder + n : folder + "/" + n;
}

TFolderSettings ReadFolderSettings(const std::string& programFolder) {
  TFolderSettings s;
  std::vector<std::string> lines;
  if (!ReadTextFileLines(JoinPath(programFolder, "dat.ini"), lines)) return s;
  s.fileFound = true;
  int64_t mode = 0;
  if (!lines.empty() && TryParseInteger(Trim(lines[0]), mode)) s.mode = static_cast<int>(mode);
  if (lines.size() > 1) s.userName = Trim(lines[1]);
  return s;
}

void SetupFolders(const std::string& programFolder, const std::function<std::string()>& documentsFolder,
                  const TFolderWritable& folderWritable) {
  g_programFolder = WithoutTrailingSeparator(NativePath(programFolder));
  // Kept for ProgramFolderWritable, so that later questions get their answer from the same source
  // as this set-up.
  g_folderWritable = folderWritable;
  TFolderSettings s = ReadFolderSettings(g_programFolder);
  switch (s.mode) {
    case 0:
      // A settings file that was read keeps user data in the program folder without asking whether
      // that is writable; the check matters only when there is none.
      g_userDataFolder = s.fileFound || (folderWritable ? folderWritable : FolderWritable)(g_programFolder)
                             ? g_programFolder
                             : PerUserDataFolder();
      if (g_userDataFolder != g_programFolder) {
        // With an error_code a folder that cannot be created does not throw, and start-up goes on.
        std::error_code ec;
        std::filesystem::create_directories(g_userDataFolder, ec);
      }
      break;
    case 1: {
      std::string docs = documentsFolder ? NativePath(documentsFolder()) : std::string();
      g_userDataFolder = JoinPath(WithoutTrailingSeparator(docs), "Morvane");
      std::error_code ec;
      std::filesystem::create_directories(g_userDataFolder, ec);
      break;
    }
    // An empty user name gives "Users/", whose last separator is stripped below, so the data then
    // lies in "Users" itself.
    case 2: g_userDataFolder = JoinPath(g_programFolder, "Users/" + NativePath(s.userName)); break;
    default:
      g_userDataFolder.clear();  // file names then start at the root
      break;
  }
  g_userDataFolder = WithoutTrailingSeparator(g_userDataFolder);
}

std::string PerUserDataFolder() {
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return JoinPath(xdg, "Morvane/Pelorin");
  if (const char* home = std::getenv("HOME"); home && *home) return JoinPath(home, ".local/share/Morvane/Pelorin");
  return {};
}

std::string ProgramFolderOfExecutable(const std::string& executableFolder) {
  if (FileExists(JoinPath(executableFolder, "Geoids.ini"))) return executableFolder;
  const std::string installed = JoinPath(executableFolder, "../share/pelorin");
  std::error_code ec;
  // Resolving the path removes the "..", so a program in "/opt/x/bin" gets a folder under
  // "/opt/x/share".
  if (std::filesystem::is_directory(installed, ec)) return std::filesystem::weakly_canonical(installed, ec).string();
  return executableFolder;
}

std::string DefaultDocumentsFolder() {
  if (const char* xdg = std::getenv("XDG_DOCUMENTS_DIR"); xdg && *xdg) return xdg;
  if (const char* home = std::getenv("HOME"); home && *home) return std::string(home) + "/Documents";
  return {};
}

std::string ExecutableFolder() {
  std::error_code ec;
  auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec) return ".";
  return exe.parent_path().string();
}

const std::string& ProgramFolder() { return g_programFolder; }

bool ProgramFolderWritable() {
  std::error_code ec;
  // The folder test comes first because a plain file of that name could be writable as well.
  return std::filesystem::is_directory(g_programFolder, ec) &&
         (g_folderWritable ? g_folderWritable : FolderWritable)(g_programFolder);
}
const std::string& UserDataFolder() { return g_userDataFolder; }

std::string FindDataFile(const std::string& name) {
  std::string user = JoinPath(g_userDataFolder, name);
  if (FileExists(user)) return user;
  return JoinPath(g_programFolder, name);
}

}  // namespace pelorin
