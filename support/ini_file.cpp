/*
 * Holds an INI file in memory as raw lines before the first header and a list of sections, each
 * with its entries in file order. An entry with an empty key carries a raw line, which is how
 * comments and blank lines survive from Load to ToLines. Lookups ignore letter case and take the
 * first match, so later duplicates are kept but not reached. Typed reads go through FindEntry and
 * fall back to the caller's default, and typed writes end in WriteString. Changes stay in memory
 * until Save, which writes to the path given to Load.
 */
#include "support/ini_file.h"

#include <cstdlib>

#include "support/number_format.h"
#include "support/strings.h"
#include "support/text_numbers.h"
#include "support/text_file.h"

namespace pelorin {

bool TIniFile::Load(const std::string& path) {
  // Stored before the read, so after a failed Load the object is empty but Save still has a
  // target.
  path_ = path;
  preamble_.clear();
  sections_.clear();
  std::vector<std::string> lines;
  if (!ReadTextFileLines(path, lines)) return false;
  for (const auto& raw : lines) {
    std::string line = Trim(raw);
    if (line.size() >= 2 && line.front() == '[' && line.back() == ']') {
      // A repeated header opens a separate section of the same name. Blanks inside the brackets
      // are dropped, so "[ A ]" is section A.
      sections_.push_back({Trim(line.substr(1, line.size() - 2)), {}});
      continue;
    }
    size_t eq = line.find('=');
    // The first equals sign splits the line: "a=b=c" is key a with value "b=c". A line starting
    // with a semicolon is kept raw even when it holds an equals sign.
    bool isKey = eq != std::string::npos && !line.empty() && line[0] != ';';
    Entry e = isKey ? Entry{TrimRight(line.substr(0, eq)), Trim(line.substr(eq + 1))} : Entry{"", raw};
    // A line such as "=5" has no key and is kept as raw text, since an empty key marks raw lines.
    if (isKey && e.key.empty()) e = Entry{"", raw};
    // Lines before the first header stay raw even when they look like keys, so the read methods do
    // not find them.
    if (sections_.empty()) preamble_.push_back(raw);
    else sections_.back().entries.push_back(e);
  }
  return true;
}

std::vector<std::string> TIniFile::ToLines() const {
  std::vector<std::string> out = preamble_;
  for (const auto& s : sections_) {
    out.push_back("[" + s.name + "]");
    // Raw lines come back unchanged, but keys are rebuilt without blanks around the sign: "a = 1"
    // is written as "a=1".
    for (const auto& e : s.entries) out.push_back(e.key.empty() ? e.value : e.key + "=" + e.value);
  }
  return out;
}

bool TIniFile::Save() const { return SaveAs(path_); }
bool TIniFile::SaveAs(const std::string& path) const { return !path.empty() && WriteTextLinesAtomic(path, ToLines()); }

// The pointer leads into the sections_ vector, so adding or erasing a section can invalidate it.
TIniFile::Section* TIniFile::FindSection(const std::string& name) {
  for (auto& s : sections_)
    if (EqualsNoCase(s.name, name)) return &s;
  return nullptr;
}

const TIniFile::Section* TIniFile::FindSection(const std::string& name) const {
  for (const auto& s : sections_)
    if (EqualsNoCase(s.name, name)) return &s;
  return nullptr;
}

const TIniFile::Entry* TIniFile::FindEntry(const std::string& section, const std::string& key) const {
  const Section* s = FindSection(section);
  if (!s) return nullptr;
  // Raw lines are skipped explicitly, or a search for an empty key would return a comment or blank
  // line.
  for (const auto& e : s->entries)
    if (!e.key.empty() && EqualsNoCase(e.key, key)) return &e;
  return nullptr;
}

bool TIniFile::SectionExists(const std::string& section) const { return FindSection(section) != nullptr; }
bool TIniFile::ValueExists(const std::string& section, const std::string& key) const {
  return FindEntry(section, key) != nullptr;
}

std::vector<std::string> TIniFile::SectionNames() const {
  std::vector<std::string> out;
  for (const auto& s : sections_) out.push_back(s.name);
  return out;
}

std::vector<std::string> TIniFile::KeyNames(const std::string& section) const {
  std::vector<std::string> out;
  if (const Section* s = FindSection(section))
    for (const auto& e : s->entries)
      if (!e.key.empty()) out.push_back(e.key);
  return out;
}

std::string TIniFile::ReadString(const std::string& section, const std::string& key, const std::string& def) const {
  const Entry* e = FindEntry(section, key);
  // A key that is present with an empty value gives the empty string, not the default.
  return e ? e->value : def;
}

int64_t TIniFile::ReadInteger(const std::string& section, const std::string& key, int64_t def) const {
  const Entry* e = FindEntry(section, key);
  if (!e) return def;
  std::string v = Trim(e->value);
  int64_t result;
  if (TryParseInteger(v, result)) return result;
  // Hexadecimal is tried after the plain integer parse, with either prefix: "$1F" and "0x1F" both
  // give 31. The digits must run to the end of the text, so "0x1G" gives the default.
  if (v.size() > 1 && (v[0] == '$' || StartsWithNoCase(v, "0x"))) {
    std::string hex = v.substr(v[0] == '$' ? 1 : 2);
    char* end = nullptr;
    long long h = std::strtoll(hex.c_str(), &end, 16);
    if (!hex.empty() && end && *end == '\0') return h;
  }
  return def;
}

bool TIniFile::ReadBool(const std::string& section, const std::string& key, bool def) const {
  // The default travels as 1 or 0, and a nonzero number counts as true. Text that does not parse
  // as an integer gives the default.
  return ReadInteger(section, key, def ? 1 : 0) != 0;
}

long double TIniFile::ReadFloat(const std::string& section, const std::string& key, long double def) const {
  const Entry* e = FindEntry(section, key);
  if (!e) return def;
  long double v;
  std::string text = Trim(e->value);
  int err = 0;
  v = ParseNumber(text, err);
  // The guard makes the point the only decimal separator, so no comma retry here.
  if (err != 0 || text.find(',') != std::string::npos) return def;
  return v;
}

void TIniFile::WriteString(const std::string& section, const std::string& key, const std::string& value) {
  Section* s = FindSection(section);
  if (!s) {
    // A new section ends with an empty line, as the settings writer lays sections out.
    sections_.push_back({section, {Entry{"", ""}}});
    // Taken after the push_back, which may have moved the sections.
    s = &sections_.back();
  }
  for (auto& e : s->entries)
    if (!e.key.empty() && EqualsNoCase(e.key, key)) {
      // Only the value changes; the key keeps its place and its spelling in the file.
      e.value = value;
      return;
    }
  // New keys go after the last key, before trailing blank lines of the section.
  size_t at = s->entries.size();
  while (at > 0 && s->entries[at - 1].key.empty() && Trim(s->entries[at - 1].value).empty()) --at;
  // With entries a, b and two blank lines, the new key lands at index 2, so the blanks still
  // separate this section from the next.
  s->entries.insert(s->entries.begin() + static_cast<long>(at), Entry{key, value});
}

void TIniFile::WriteInteger(const std::string& section, const std::string& key, int64_t value) {
  WriteString(section, key, std::to_string(value));
}
void TIniFile::WriteBool(const std::string& section, const std::string& key, bool value) {
  WriteString(section, key, value ? "1" : "0");
}
void TIniFile::WriteFloat(const std::string& section, const std::string& key, long double value) {
  WriteString(section, key, FormatShortest(value));
}

void TIniFile::EraseSection(const std::string& section) {
  for (size_t i = 0; i < sections_.size(); ++i)
    if (EqualsNoCase(sections_[i].name, section)) {
      // The section's comments and blank lines go with it. The loop ends here because the erase
      // shifts later indices, so a second section of the same name stays.
      sections_.erase(sections_.begin() + static_cast<long>(i));
      return;
    }
}

void TIniFile::DeleteKey(const std::string& section, const std::string& key) {
  Section* s = FindSection(section);
  if (!s) return;
  for (size_t i = 0; i < s->entries.size(); ++i)
    if (!s->entries[i].key.empty() && EqualsNoCase(s->entries[i].key, key)) {
      // Comments around the key remain, and the section stays even when this was its last key.
      s->entries.erase(s->entries.begin() + static_cast<long>(i));
      return;
    }
}

}  // namespace pelorin
