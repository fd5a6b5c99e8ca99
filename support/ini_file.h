// A small INI reader and writer: case-insensitive sections and keys, other sections and keys kept
// as they were when a file is updated, written atomically with CR LF.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace pelorin {

class TIniFile {
 public:
  TIniFile() = default;
  explicit TIniFile(std::string path) : path_(std::move(path)) {}

  // Reads the file; a missing file gives an empty INI (false returned, object usable).
  bool Load(const std::string& path);
  // Writes the whole INI atomically to its path; false when the write failed.
  bool Save() const;
  bool SaveAs(const std::string& path) const;
  const std::string& Path() const { return path_; }

  bool SectionExists(const std::string& section) const;
  bool ValueExists(const std::string& section, const std::string& key) const;
  std::vector<std::string> SectionNames() const;
  std::vector<std::string> KeyNames(const std::string& section) const;

  std::string ReadString(const std::string& section, const std::string& key, const std::string& def) const;
  // Whole numbers (decimal, or hexadecimal with 0x/$); a value that is not one gives def.
  int64_t ReadInteger(const std::string& section, const std::string& key, int64_t def) const;
  // "0" is false, any other integer true; a value that is not an integer gives def.
  bool ReadBool(const std::string& section, const std::string& key, bool def) const;
  // Reals always with a point; a value that is not a number gives def.
  long double ReadFloat(const std::string& section, const std::string& key, long double def) const;

  void WriteString(const std::string& section, const std::string& key, const std::string& value);
  void WriteInteger(const std::string& section, const std::string& key, int64_t value);
  void WriteBool(const std::string& section, const std::string& key, bool value);
  void WriteFloat(const std::string& section, const std::string& key, long double value);
  void EraseSection(const std::string& section);
  void DeleteKey(const std::string& section, const std::string& key);

  std::vector<std::string> ToLines() const;

 private:
  struct Entry {
    std::string key;    // empty for comment or other kept lines
    std::string value;  // or the raw line when key is empty
  };
  struct Section {
    std::string name;
    std::vector<Entry> entries;
  };
  Section* FindSection(const std::string& name);
  const Section* FindSection(const std::string& name) const;
  const Entry* FindEntry(const std::string& section, const std::string& key) const;

  std::string path_;
  std::vector<std::string> preamble_;
  std::vector<Section> sections_;
};

}  // namespace pelorin
