// The shared geoid and grid tables and the name resolution the datum object uses. A model that does
// not load is removed from its table again, so the next datum naming it tries once more (a file
// fetched meanwhile is then found); its message is shown only the first time in a run.
#include "grids/shared_tables.h"

#include <array>
#include <filesystem>
#include <limits>
#include <set>

#include "support/ini_file.h"
#include "support/languages.h"
#include "support/message_sink.h"
#include "support/paths.h"
#include "support/strings.h"
#include "support/text_file.h"
#include "support/user_number_format.h"

namespace pelorin {
namespace {

struct Tables {
  std::array<TGeoidPointer, kSharedGeoidCapacity> geoids;
  int geoidCount = 0;
  std::array<TGeoGridPointer, kSharedGridCapacity> grids;
  int gridCount = 0;
  // Models already reported as not loaded ("G:" or "N:" and the upper-case name): every datum
  // object naming a model tries it again, but a person hears of the failure once per run.
  std::set<std::string> reported;
};

Tables& T() {
  static Tables tables;
  return tables;
}

// "Geoid … not loaded" and its kin, each piece translated on its own around the name, with the
// reason when the file was refused; shown once per model and run.
void ShowNotLoaded(const std::string& model, const char* before, const std::string& name, const char* after,
                   const TGridRefusal& refusal) {
  if (!T().reported.insert(model).second) return;
  std::string text = TranslateText(before) + name + TranslateText(after);
  if (refusal.Refused()) text += ": " + RefusalText(refusal);
  CurrentMessageSink().Show(text);
}

// Counts are 32-bit: a value beyond that range reads like any unreadable value, as the default.
int ReadInt32(const TIniFile& ini, const std::string& section, const char* key, int def) {
  const int64_t v = ini.ReadInteger(section, key, def);
  return v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max() ? def : static_cast<int>(v);
}

std::string GridFolder() {
  const std::string& folder = ProgramFolder();
  return folder.empty() ? ExecutableFolder() : folder;
}

// The entry of `table` named key, or a new entry whose object `load` fills; a new entry that does
// not load is removed again (so the next call tries once more) and `notLoaded` is called. nullptr
// when the table is full (silently) or the load failed.
template <class Entry, class Object, size_t N, class Load, class NotLoaded>
Object* FindOrLoad(std::array<Entry, N>& table, int& count, std::string Entry::*name,
                   std::unique_ptr<Object> Entry::*object, const std::string& key, Load load, NotLoaded notLoaded) {
  for (int k = 0; k < count; ++k)
    if (table[static_cast<size_t>(k)].*name == key) return (table[static_cast<size_t>(k)].*object).get();
  if (count >= static_cast<int>(N)) return nullptr;
  Entry& entry = table[static_cast<size_t>(count++)];
  entry.*object = std::make_unique<Object>();
  if (load(*(entry.*object))) {
    entry.*name = key;
    return (entry.*object).get();
  }
  entry = Entry{};
  --count;
  notLoaded();
  return nullptr;
}

}  // namespace

void ClearSharedTables() { ReleaseSharedTables(); }

void ReleaseSharedTables() {
  Tables& t = T();
  for (auto& e : t.geoids) e = TGeoidPointer{};
  t.geoidCount = 0;
  for (auto& e : t.grids) e = TGeoGridPointer{};
  t.gridCount = 0;
  t.reported.clear();
}

int SharedGeoidCount() { return T().geoidCount; }
int SharedGridCount() { return T().gridCount; }
const TGeoidPointer& SharedGeoidEntry(int index) { return T().geoids.at(static_cast<size_t>(index)); }
const TGeoGridPointer& SharedGridEntry(int index) { return T().grids.at(static_cast<size_t>(index)); }

std::string FindFileNoCase(const std::string& folder, const std::string& name) {
  const std::string exact = JoinPath(folder, name);
  if (FileExists(exact)) return exact;
  const std::string wanted = std::filesystem::path(NativePath(name)).filename().string();
  const std::string dir = std::filesystem::path(exact).parent_path().string();
  std::error_code ec;
  for (std::filesystem::directory_iterator it(dir.empty() ? "." : dir, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string candidate = it->path().filename().string();
    if (EqualsNoCase(candidate, wanted) && it->is_regular_file(ec)) return it->path().string();
  }
  return exact;
}

bool ConfigureGeoidFromIni(TGeoid& geoid, const std::string& iniPath, const std::string& section,
                           const std::string& folder) {
  TGridRefusal refusal;
  return ConfigureGeoidFromIni(geoid, iniPath, section, folder, refusal);
}

bool ConfigureGeoidFromIni(TGeoid& geoid, const std::string& iniPath, const std::string& section,
                           const std::string& folder, TGridRefusal& refusal) {
  refusal.Clear();
  TIniFile ini;
  std::string fileName;
  {
    // Reals in the description always use a point, whatever the user's locale.
    DecimalSeparatorScope guard('.');
    ini.Load(iniPath);
    fileName = ini.ReadString(section, "FileName", "");
    if (fileName.empty()) return false;
    // Without Format, GTX and GeoTIFF files are known by their extension.
    const std::string extension = LowerExtension(fileName);
    const char* byExtension = extension == ".gtx"                           ? "GTX"
                              : extension == ".tif" || extension == ".tiff" ? "GEOTIFF"
                                                                            : "SSHORT";
    const std::string format = UpperAscii(Trim(ini.ReadString(section, "Format", byExtension)));
    if (format == "TXT") {
      geoid.SetGeoidHDataType(ghdText);
    } else if (format == "SINGLE") {
      geoid.SetGeoidHDataType(ghdSingle);
      geoid.SetDataSize(4);
    } else if (format == "GTX") {
      geoid.SetGeoidHDataType(ghdGtx);
    } else if (format == "GEOTIFF" || format == "GTIFF" || format == "TIFF") {
      geoid.SetGeoidHDataType(ghdGeoTiff);
    } else {
      geoid.SetGeoidHDataType(ghdShort);
      geoid.SetDataSize(2);
    }
    const std::string method = LowerAscii(Trim(ini.ReadString(section, "Interpolation", "bilinear")));
    if (method == "bilinear") {
      geoid.SetInterpolationMode(gimBilinear);
    } else if (method == "bicubic") {
      geoid.SetInterpolationMode(gimBicubic);
    } else {
      refusal = {kRefusedInterpolation, "Interpolation=" + method + " (bilinear or bicubic)"};
      return false;
    }
    geoid.SetTitleSize(ReadInt32(ini, section, "TitleSize", 0));
    const std::string units = UpperAscii(Trim(ini.ReadString(section, "HUnits", "cm")));
    geoid.SetGeoidHUnits(units == "M" ? ghuMetres : ghuCentimetres);
    geoid.SetcolCount(ReadInt32(ini, section, "ColCount", 0));
    geoid.SetrowCount(ReadInt32(ini, section, "RowCount", 0));
    geoid.SetlatitudeBegin(ini.ReadFloat(section, "LatBeg", 0));
    geoid.SetlongitudeBegin(ini.ReadFloat(section, "LongBeg", 0));
    geoid.SetlatitudeStep(ini.ReadFloat(section, "LatStep", 0));
    geoid.SetlongitudeStep(ini.ReadFloat(section, "LongStep", 0));
  }
  geoid.SetFileName(FindFileNoCase(folder, fileName));
  refusal = geoid.LoadRefusal();
  return !geoid.FileName().empty();
}

Extended GeoidStatedAccuracy(const std::string& name, std::string* source) {
  TIniFile ini;
  ini.Load(FindFileNoCase(ProgramFolder(), kGeoidsIniName));
  if (source) *source = Trim(ini.ReadString(name, "Source", ""));
  const Extended accuracy = ini.ReadFloat(name, "Accuracy", -1);
  return accuracy >= 0 ? accuracy : -1;
}

TGeoid* ResolveSharedGeoid(const std::string& V) {
  if (V.empty()) return nullptr;
  Tables& t = T();
  const std::string key = UpperAscii(V);
  TGridRefusal refusal;
  return FindOrLoad(
      t.geoids, t.geoidCount, &TGeoidPointer::geoidName, &TGeoidPointer::Geoid, key,
      [&](TGeoid& geoid) {
        if (key != "EGM96") geoid.SetGeoidType(gtOther);
        const std::string folder = ProgramFolder();
        return ConfigureGeoidFromIni(geoid, FindFileNoCase(folder, kGeoidsIniName), V, folder, refusal);
      },
      [&] { ShowNotLoaded("G:" + key, "Geoid ~Геоид ", V, " not loaded~ не загружен", refusal); });
}

TGeoGrid* ResolveSharedGrid(const std::string& V) {
  if (V.empty()) return nullptr;
  Tables& t = T();
  const std::string key = UpperAscii(V);
  std::string folder;
  TGridRefusal refusal;
  return FindOrLoad(
      t.grids, t.gridCount, &TGeoGridPointer::gridName, &TGeoGridPointer::Grid, key,
      [&](TGeoGrid& grid) {
        folder = GridFolder();
        grid.SetFileName(FindFileNoCase(folder, V));
        refusal = grid.LoadRefusal();
        return !grid.FileName().empty();
      },
      [&] {
        ShowNotLoaded("N:" + key, "Grid ~Сетка ", NativePath(folder + "\\" + V), " not loaded~ не загружена", refusal);
      });
}

}  // namespace pelorin
