// Program folder, user data folder ("dat.ini") and data-file look-up. Settled once at start-up;
// tests may set them again.
#pragma once

#include <functional>
#include <string>

namespace pelorin {

struct TFolderSettings {
  int mode = 0;            // line 1 of dat.ini; 0 without the file or when line 1 is not an integer
  std::string userName;    // line 2 of dat.ini
  bool fileFound = false;  // dat.ini exists and was read
};

// Reads "dat.ini" in the program folder; a missing file gives mode 0, an unreadable line 1 too.
TFolderSettings ReadFolderSettings(const std::string& programFolder);

// Settles both folders. documentsFolder supplies the platform's documents folder for mode 1
// (empty when the platform cannot tell). Windows-style backslashes become '/'. Without dat.ini, a
// program folder that cannot be written (an installed program) keeps user data in
// PerUserDataFolder(), created here.
// `folderWritable` stands in for the file system's answer (tests; root may write anywhere).
using TFolderWritable = std::function<bool(const std::string& folder)>;
void SetupFolders(const std::string& programFolder, const std::function<std::string()>& documentsFolder,
                  const TFolderWritable& folderWritable = nullptr);
// Whether files can be written into the program folder, by the `folderWritable` SetupFolders was
// given, else by the file system.
bool ProgramFolderWritable();
// The platform's per-user data folder: $XDG_DATA_HOME/Morvane/Pelorin, else ~/.local/share/Morvane/Pelorin.
std::string PerUserDataFolder();
// The program folder of an executable: its own folder when the shipped files lie beside it (a build
// tree), else the installed data folder "../share/pelorin" when that exists, else its own folder.
std::string ProgramFolderOfExecutable(const std::string& executableFolder);
// The documents folder of this platform without a window toolkit: XDG_DOCUMENTS_DIR, else $HOME/Documents.
std::string DefaultDocumentsFolder();
// Folder of the running executable (from /proc/self/exe).
std::string ExecutableFolder();

const std::string& ProgramFolder();
const std::string& UserDataFolder();

// name begins with a separator ("\Datums.ini" or "/Datums.ini"): the user data folder's file when
// it exists, else the program folder's path (whether or not that exists).
std::string FindDataFile(const std::string& name);
// The file name's extension with its dot, lower-cased (ASCII); empty when the name has none.
std::string LowerExtension(const std::string& path);
// Windows-style separators to '/'.
std::string NativePath(std::string path);
// Folder + "/" + file name, tolerating a leading separator on the name.
std::string JoinPath(const std::string& folder, const std::string& name);

}  // namespace pelorin
