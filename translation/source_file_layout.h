// How a conversion's source file is laid out: point lines, or a delimited table with named columns.
// Kept in the settings file's section [Source file layout] beside the sides, so that the window and
// `convert --settings` read a file the same way; a settings file without the section reads as point
// lines.
#pragma once

#include <string>
#include <vector>

#include "support/delimited_records.h"
#include "translation/point_table.h"

namespace pelorin {

struct TSourceFileLayout {
  bool table = false;
  std::string columns = "PNEZD";  // a --columns value
  TTableDelimiter delimiter = TTableDelimiter::Comma;
  bool header = false;
};

// A value of the section that was not taken as it stood: the text the file holds and the value used.
struct TLayoutReplacement {
  std::string key, stored, used;
};

inline constexpr const char* kSourceFileLayoutSection = "Source file layout";

// The section of the settings file `iniName` (a missing file or section: point lines). A value that
// is present but not one of its key's gives the key's default and is returned.
TSourceFileLayout LoadSourceFileLayout(const std::string& iniName, std::vector<TLayoutReplacement>* replaced = nullptr);
// Writes the section into `iniName`, other sections kept; false when the file cannot be written.
bool SaveSourceFileLayout(const std::string& iniName, const TSourceFileLayout& layout);

// The table options of a table layout: false with the reason when its columns are no layout.
bool TableOptionsOfLayout(const TSourceFileLayout& layout, TTableOptions& options, std::string& error);

// The settings file's code of a delimiter (1 comma, 2 semicolon, 3 tab, 4 blank) and back.
int DelimiterCode(TTableDelimiter delimiter);
bool DelimiterOfCode(int64_t code, TTableDelimiter& delimiter);

}  // namespace pelorin
