// GTX to DAC conversion of the EGM96 15' geoid grid: rows are turned north-first, columns are
// rotated to start at Greenwich, and metres become centimetres rounded half away from zero.
#include "grids/egm96_dac.h"

#include <cmath>
#include <cstdint>
#include <cstring>

#include "support/text_file.h"

namespace pelorin {
namespace {

// Rebuilds a GTX grid in memory as the table that TGeoid::LoadBinary reads for EGM96.
// ConvertGtxToDac checks the header and the size before it reads a node, then fills the output
// node by node. ConvertGtxFileToDac adds the file access and writes only after the whole
// conversion has succeeded, so a refused grid leaves dacPath untouched.
constexpr int kRows = 721;
constexpr int kCols = 1440;
constexpr double kStep = 0.25;
constexpr size_t kHeaderBytes = 40;

// Shifting byte by byte gives the same value on hosts of either byte order and needs no alignment
// of b.
uint64_t BigEndian(const unsigned char* b, int n) {
  uint64_t v = 0;
  for (int k = 0; k < n; ++k) v = (v << 8) | b[k];
  return v;
}

double BigEndianDouble(const unsigned char* b) {
  uint64_t bits = BigEndian(b, 8);
  double d;
  std::memcpy(&d, &bits, 8);
  return d;
}

float BigEndianFloat(const unsigned char* b) {
  uint32_t bits = static_cast<uint32_t>(BigEndian(b, 4));
  float f;
  std::memcpy(&f, &bits, 4);
  return f;
}

}  // namespace

bool ConvertGtxToDac(const std::string& gtxBytes, std::string& dacBytes, std::string& reason) {
  const auto* b = reinterpret_cast<const unsigned char*>(gtxBytes.data());
  if (gtxBytes.size() < kHeaderBytes) {
    reason = "the GTX file is shorter than its header";
    return false;
  }
  const double south = BigEndianDouble(b), west = BigEndianDouble(b + 8);
  const double latStep = BigEndianDouble(b + 16), lonStep = BigEndianDouble(b + 24);
  const int32_t rows = static_cast<int32_t>(BigEndian(b + 32, 4)), cols = static_cast<int32_t>(BigEndian(b + 36, 4));
  // Exact comparison works because -90 and 0.25 have exact binary forms, and a NaN in the header
  // is refused too.
  if (south != -90.0 || latStep != kStep || lonStep != kStep || rows != kRows || cols != kCols) {
    reason = "the GTX grid is not a global 0.25 degree grid of 721 x 1440 nodes from 90S";
    return false;
  }
  const double westColumns = west / kStep;
  if (!std::isfinite(westColumns) || westColumns != std::floor(westColumns)) {
    reason = "the GTX grid's west edge is not on a 0.25 degree node";
    return false;
  }
  // The size must be 40 + 4 * 721 * 1440 = 4153000 bytes, which keeps the unchecked reads in the
  // loop inside the buffer.
  if (gtxBytes.size() != kHeaderBytes + size_t{4} * kRows * kCols) {
    reason = "the GTX file's size does not match its header";
    return false;
  }
  // DAC column j lies at j * 0.25 degrees east; its GTX column counts from the GTX west edge.
  const int64_t shift = ((static_cast<int64_t>(-westColumns) % kCols) + kCols) % kCols;
  dacBytes.assign(size_t{2} * kRows * kCols, '\0');
  for (int i = 0; i < kRows; ++i) {
    const int gtxRow = kRows - 1 - i;  // GTX rows run from the south
    for (int j = 0; j < kCols; ++j) {
      // For a west edge of -180, westColumns is -720 and shift is 720, so DAC column 0 reads GTX
      // column 720, at 0 degrees.
      const int64_t gtxCol = (j + shift) % kCols;
      const float metres = BigEndianFloat(b + kHeaderBytes + 4 * (size_t(gtxRow) * kCols + size_t(gtxCol)));
      const double cm = static_cast<double>(metres) * 100.0;  // exact: 24-bit mantissa times 100
      // 12.5 becomes 13 and -12.5 becomes -13.
      const double rounded = std::copysign(std::floor(std::fabs(cm) + 0.5), cm);
      // Must come before the cast, since converting an out-of-range double to int16_t is
      // undefined.
      if (!std::isfinite(rounded) || rounded < INT16_MIN || rounded > INT16_MAX) {
        reason = "a GTX value does not fit 16-bit centimetres";
        return false;
      }
      // Negative values go out in two's complement: -13 is stored as the bytes FF F3.
      const uint16_t v = static_cast<uint16_t>(static_cast<int16_t>(rounded));
      dacBytes[2 * (size_t(i) * kCols + size_t(j))] = static_cast<char>(v >> 8);
      dacBytes[2 * (size_t(i) * kCols + size_t(j)) + 1] = static_cast<char>(v & 0xFF);
    }
  }
  return true;
}

bool ConvertGtxFileToDac(const std::string& gtxPath, const std::string& dacPath, std::string& reason) {
  std::string gtx, dac;
  if (!FileExists(gtxPath) || !ReadBinaryFile(gtxPath, gtx)) {
    reason = "cannot read " + gtxPath;
    return false;
  }
  if (!ConvertGtxToDac(gtx, dac, reason)) return false;
  if (!WriteFileAtomic(dacPath, dac)) {
    reason = CannotWriteText(dacPath);
    return false;
  }
  return true;
}

}  // namespace pelorin
