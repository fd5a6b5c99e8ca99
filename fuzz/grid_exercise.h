// Loads a grid file and shifts a point inside its first sub-grid both ways.
#pragma once

#include <string>

namespace pelorin::fuzz {

void ExerciseGrid(const std::string& path);

}  // namespace pelorin::fuzz
