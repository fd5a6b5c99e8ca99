// The NTv2 binary reader: ".gsb" (west positive), ".gsu" (east positive) and ".gzu" (a zlib stream,
// made here from the input so that the fuzzer works on the records and not on the compression),
// then a point shifted both ways in the first sub-grid that loaded.
#include <zlib.h>

#include <string>

#include "fuzz/fuzz_support.h"
#include "fuzz/grid_exercise.h"

using namespace pelorin;

namespace {

std::string Deflated(std::string_view bytes) {
  uLongf size = compressBound(static_cast<uLong>(bytes.size()));
  std::string out(size, '\0');
  if (compress2(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(bytes.data()),
                static_cast<uLong>(bytes.size()), 1) != Z_OK)
    return {};
  out.resize(size);
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::InputBytes in(data, size);
  const uint8_t variant = in.Byte() % 4;
  switch (variant) {
    case 0: fuzz::ExerciseGrid(fuzz::WriteScratchFile("g.gsb", in.Rest())); break;
    case 1: fuzz::ExerciseGrid(fuzz::WriteScratchFile("g.gsu", in.Rest())); break;
    case 2: fuzz::ExerciseGrid(fuzz::WriteScratchFile("g.gzu", Deflated(in.Rest()))); break;
    default: fuzz::ExerciseGrid(fuzz::WriteScratchFile("g.gzu", in.Rest())); break;  // raw: broken streams
  }
  return 0;
}
