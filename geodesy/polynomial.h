// Horner evaluation of the short polynomials of the projection series.
#pragma once

#include <initializer_list>
#include <iterator>

#include "units/records.h"

namespace pelorin {

// c0 + x (c1 + x (c2 + ... )), evaluated from the innermost bracket outwards.
inline Extended Horner(Extended x, std::initializer_list<Extended> c) {
  Extended sum = 0;
  bool first = true;
  for (auto it = std::rbegin(c); it != std::rend(c); ++it) {
    sum = first ? *it : *it + x * sum;
    first = false;
  }
  return sum;
}

}  // namespace pelorin
