// The NTv2 text reader: ".gsa" (west positive) and ".gst" (east positive), then a point shifted
// both ways in the first sub-grid that loaded.
#include <string>

#include "fuzz/fuzz_support.h"
#include "fuzz/grid_exercise.h"

using namespace pelorin;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::InputBytes in(data, size);
  const bool east = in.Byte() & 1;
  fuzz::ExerciseGrid(fuzz::WriteScratchFile(east ? "g.gst" : "g.gsa", in.Rest()));
  return 0;
}
