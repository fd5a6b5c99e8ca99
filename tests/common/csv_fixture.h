// Reads the numeric rows of a reference fixture (lines beginning with '#' are comments).
#pragma once

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace pelorin {

inline std::vector<std::vector<long double>> ReadCsvFixture(const std::string& path) {
  std::vector<std::vector<long double>> rows;
  std::ifstream in(path);
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::vector<long double> row;
    std::stringstream ss(line);
    std::string cell;
    while (std::getline(ss, cell, ',')) row.push_back(std::strtold(cell.c_str(), nullptr));
    rows.push_back(row);
  }
  return rows;
}

}  // namespace pelorin
