// Small readers of command output for the tests.
#pragma once

#include <sstream>
#include <string>
#include <vector>

namespace pelorin {

// The pieces of a text that read whole as numbers (names and other words are passed over).
inline std::vector<long double> NumbersIn(const std::string& text) {
  std::istringstream in(text);
  std::vector<long double> numbers;
  std::string piece;
  while (in >> piece) {
    size_t used = 0;
    try {
      const long double v = std::stold(piece, &used);
      if (used == piece.size()) numbers.push_back(v);
    } catch (...) {
    }
  }
  return numbers;
}

// How often `what` occurs in `text`.
inline size_t CountIn(const std::string& text, const std::string& what) {
  size_t n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

}  // namespace pelorin
