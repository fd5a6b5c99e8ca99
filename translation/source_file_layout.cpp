/*
 * Converts a source file layout between its settings section, the struct in memory and the options
 * of a table run. Loading checks each value that is present and falls back to that key's default,
 * reporting the swap through the optional list. Saving writes the columns text unchecked, so
 * TableOptionsOfLayout parses it again and can still refuse.
 */
#include "translation/source_file_layout.h"

#include <limits>

#include "support/ini_file.h"
#include "support/text_file.h"
#include "support/user_number_format.h"

namespace pelorin {

int DelimiterCode(TTableDelimiter delimiter) {
  switch (delimiter) {
    case TTableDelimiter::Comma: return 1;
    case TTableDelimiter::Semicolon: return 2;
    case TTableDelimiter::Tab: return 3;
    case TTableDelimiter::Blank: return 4;
  }
  return 1;
}

// An unknown code leaves `delimiter` as the caller set it.
bool DelimiterOfCode(int64_t code, TTableDelimiter& delimiter) {
  switch (code) {
    case 1: delimiter = TTableDelimiter::Comma; return true;
    case 2: delimiter = TTableDelimiter::Semicolon; return true;
    case 3: delimiter = TTableDelimiter::Tab; return true;
    case 4: delimiter = TTableDelimiter::Blank; return true;
    default: return false;
  }
}

TSourceFileLayout LoadSourceFileLayout(const std::string& iniName, std::vector<TLayoutReplacement>* replaced) {
  DecimalSeparatorScope guard('.');
  TIniFile ini;
  ini.Load(iniName);
  TSourceFileLayout layout;
  const char* section = kSourceFileLayoutSection;
  const auto note = [&](const char* key, const std::string& used) {
    if (replaced) replaced->push_back({key, ini.ReadString(section, key, ""), used});
  };
  // Lies outside every range asked for below, so a fallback to it can't pass as a stored value.
  constexpr int64_t kNotInteger = std::numeric_limits<int64_t>::min();
  const auto integer = [&](const char* key, int64_t low, int64_t high, int64_t def) {
    // An absent key takes the default without being reported. Delimiter=7 is present but above 4,
    // so it is noted with "1" and read as comma.
    if (!ini.ValueExists(section, key)) return def;
    const int64_t v = ini.ReadInteger(section, key, kNotInteger);
    if (v != kNotInteger && v >= low && v <= high) return v;
    note(key, std::to_string(def));
    return def;
  };
  layout.table = integer("Layout", 0, 1, 0) == 1;
  DelimiterOfCode(integer("Delimiter", 1, 4, 1), layout.delimiter);
  layout.header = integer("Header", 0, 1, 0) == 1;
  if (ini.ValueExists(section, "Columns")) {
    const std::string columnList = ini.ReadString(section, "Columns", "");
    // Parsed only as a check: the layout keeps the text, and a refused one leaves the default
    // PNEZD.
    TTableLayout parsed;
    std::string error;
    if (ParseTableLayout(columnList, parsed, error)) layout.columns = columnList;
    else note("Columns", layout.columns);
  }
  return layout;
}

bool SaveSourceFileLayout(const std::string& iniName, const TSourceFileLayout& layout) {
  DecimalSeparatorScope guard('.');
  TIniFile ini;
  // A missing file may be started afresh; an existing one that fails to load stops here, before
  // Save could write without its other sections.
  if (!ini.Load(iniName) && FileExists(iniName)) return false;
  const char* section = kSourceFileLayoutSection;
  ini.WriteInteger(section, "Layout", layout.table ? 1 : 0);
  ini.WriteString(section, "Columns", layout.columns);
  ini.WriteInteger(section, "Delimiter", DelimiterCode(layout.delimiter));
  ini.WriteInteger(section, "Header", layout.header ? 1 : 0);
  return ini.Save();
}

bool TableOptionsOfLayout(const TSourceFileLayout& layout, TTableOptions& options, std::string& error) {
  // On failure the delimiter and header in `options` stay untouched.
  if (!ParseTableLayout(layout.columns, options.layout, error)) return false;
  options.delimiter = layout.delimiter;
  options.header = layout.header;
  return true;
}

}  // namespace pelorin
