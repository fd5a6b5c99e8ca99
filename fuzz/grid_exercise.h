// Loads a grid file, shifts a point inside its first sub-grid both ways and reads the accuracy the
// grid states there.
#pragma once

#include <string>

namespace pelorin::fuzz {

void ExerciseGrid(const std::string& path);

}  // namespace pelorin::fuzz
