// The geoid text-grid reader: a point list (latitude, longitude, value per line) or a grid with a
// header line and title lines, plain or as the first member of a ZIP archive, under a grid
// configuration taken from the input; then the undulation interpolated at a point.
#include <string>

#include "fuzz/fuzz_support.h"
#include "grids/geoid.h"
#include "support/byte_stream.h"
#include "support/zip_stream.h"

using namespace pelorin;

namespace {

std::string Zipped(std::string_view text) {
  TMemoryStream archive;
  {
    TPKZIPStream zip(&archive);
    if (!zip.BeginWriting("geoid.txt", 1)) return {};
    zip.Write(text.data(), static_cast<int64_t>(text.size()));
    zip.FinishWriting();
  }
  return archive.Bytes();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::InputBytes in(data, size);
  const uint8_t shape = in.Byte(), origin = in.Byte(), steps = in.Byte();
  TGeoid g;
  g.SetGeoidType(gtOther);
  g.SetGeoidHDataType(ghdText);
  g.SetrowCount(1 + shape % 8);
  g.SetcolCount(1 + (shape / 8) % 8);
  g.SetTitleSize((shape / 64) % 3);
  g.SetGeoidHUnits((steps & 0x80) ? ghuMetres : ghuCentimetres);
  g.SetlatitudeBegin(static_cast<int>(origin % 16) * 10 - 80);
  g.SetlongitudeBegin(static_cast<int>(origin / 16) * 20 - 160);
  g.SetlatitudeStep(0.25L * (1 + steps % 8));
  g.SetlongitudeStep(0.25L * (1 + (steps / 8) % 8));
  const bool zip = steps & 0x40;
  g.SetFileName(zip ? fuzz::WriteScratchFile("g.zip", Zipped(in.Rest())) : fuzz::WriteScratchFile("g.txt", in.Rest()));
  if (g.Error() != kGeoidOk) return 0;
  // Inside the first cell, and on the grid's origin.
  TGeoidCursor cursor;
  Extended n = 0;
  g.UndulationAt(
      {DegToRad(g.longitudeBegin() + g.longitudeStep() / 2), DegToRad(g.latitudeBegin() - g.latitudeStep() / 2), 0},
      cursor, n);
  g.UndulationAt({DegToRad(g.longitudeBegin()), DegToRad(g.latitudeBegin()), 10}, cursor, n);
  return 0;
}
