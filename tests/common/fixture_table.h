// Reads the reference fixtures of tests/data (made by the scripts in tests/reference): lines that
// start with "#" are comments, the first other line names the columns, every further line holds
// comma-separated cells (numbers, or a name such as a grid file).
#pragma once

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace pelorin::testing {

struct TFixtureTable {
  std::vector<std::string> columns;
  std::vector<std::vector<std::string>> cells;  // as written
  std::vector<std::vector<long double>> rows;   // the same cells read as numbers (a name reads as 0)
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

// `ok` is false when the file is missing, has no rows, or a row has another cell count than the header.
inline TFixtureTable ReadFixtureTable(const std::string& path) {
  TFixtureTable table;
  std::ifstream in(path);
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line[0] == '#') continue;
    if (table.columns.empty()) {
      table.columns = SplitComma(line);
      continue;
    }
    std::vector<std::string> cells = SplitComma(line);
    if (cells.size() != table.columns.size()) return table;
    std::vector<long double> values;
    for (const auto& c : cells) values.push_back(std::strtold(c.c_str(), nullptr));
    table.cells.push_back(std::move(cells));
    table.rows.push_back(std::move(values));
  }
  table.ok = !table.columns.empty() && !table.rows.empty();
  return table;
}

// A fixture file below tests/data.
inline std::string FixturePath(const std::string& file) { return std::string(PELORIN_TEST_DATA) + "/" + file; }
inline std::string ReferencePath(const std::string& file) { return FixturePath("reference/" + file); }

}  // namespace pelorin::testing
