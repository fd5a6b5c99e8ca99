// Reads the reference fixtures of tests/data/reference: comment lines start with "#", the first
// other line names the columns, every further line holds comma-separated numbers.
#pragma once

#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace pelorin::testing {

struct TReferenceTable {
  std::vector<std::string> columns;
  std::vector<std::vector<long double>> rows;
  bool ok = false;

  // Index of a named column; -1 when absent.
  int Column(const std::string& name) const {
    for (size_t k = 0; k < columns.size(); ++k)
      if (columns[k] == name) return static_cast<int>(k);
    return -1;
  }
};

inline std::vector<std::string> SplitComma(const std::string& line) {
  std::vector<std::string> pieces;
  std::stringstream in(line);
  std::string piece;
  while (std::getline(in, piece, ',')) pieces.push_back(piece);
  return pieces;
}

inline TReferenceTable ReadReferenceTable(const std::string& path) {
  TReferenceTable table;
  std::ifstream in(path);
  if (!in) return table;
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line[0] == '#') continue;
    if (table.columns.empty()) {
      table.columns = SplitComma(line);
      continue;
    }
    std::vector<long double> values;
    for (const auto& piece : SplitComma(line)) values.push_back(std::strtold(piece.c_str(), nullptr));
    if (values.size() != table.columns.size()) return table;
    table.rows.push_back(values);
  }
  table.ok = !table.columns.empty() && !table.rows.empty();
  return table;
}

inline std::string ReferencePath(const std::string& file) { return std::string(PELORIN_TEST_DATA) + "/reference/" + file; }

}  // namespace pelorin::testing
