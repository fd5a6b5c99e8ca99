/*
 * Loads a GTX file in one pass, testing what the header claims before anything is allocated.
 * Counts, steps, latitudes and file size are checked in that order, because the later tests
 * compute with values the earlier ones have passed. Rows then go one at a time through a buffer
 * into the table, in reverse order. Shape and position are stored only after the last row, so a
 * refused grid stays empty.
 */
#include "grids/gtx_grid.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <new>

#include "support/byte_stream.h"

namespace pelorin {
namespace {

constexpr int64_t kHeaderBytes = 40;
constexpr float kMissing = -88.8888f;

uint64_t BigEndian(const unsigned char* b, int n) {
  uint64_t v = 0;
  for (int k = 0; k < n; ++k) v = (v << 8) | b[k];
  return v;
}

double BigEndianDouble(const unsigned char* b) {
  const uint64_t bits = BigEndian(b, 8);
  double d;
  std::memcpy(&d, &bits, sizeof d);
  return d;
}

std::string Real(double v) {
  char buf[64];
  const auto r = std::to_chars(buf, buf + sizeof buf, v);
  return std::string(buf, r.ptr);
}

bool Refuse(TGridRefusal& refusal, const char* what, std::string detail) {
  refusal.what = what;
  refusal.detail = std::move(detail);
  return false;
}

}  // namespace

bool ReadGtxGrid(const std::string& path, TGtxGrid& grid, TGridRefusal& refusal) {
  grid = TGtxGrid{};
  refusal.Clear();
  TFileStream file;
  if (!file.OpenRead(path)) return Refuse(refusal, kRefusedUnreadable, path);
  const int64_t size = file.Size();
  unsigned char h[kHeaderBytes];
  if (size < kHeaderBytes || file.Read(h, kHeaderBytes) != kHeaderBytes)
    return Refuse(refusal, kRefusedSize, std::to_string(size) + " bytes: shorter than the 40-byte header");
  const double south = BigEndianDouble(h), west = BigEndianDouble(h + 8);
  const double latStep = BigEndianDouble(h + 16), lonStep = BigEndianDouble(h + 24);
  // The cast to int32_t keeps the sign: bytes FF FF FF FF become -1 and fail the next check
  // instead of passing as 4294967295.
  const int64_t rows = static_cast<int32_t>(BigEndian(h + 32, 4)), cols = static_cast<int32_t>(BigEndian(h + 36, 4));
  // cols is known to be at least 2 before the division, and dividing avoids multiplying two
  // unchecked counts.
  if (rows < 2 || cols < 2 || rows > kGtxMaxNodes / cols)
    return Refuse(refusal, kRefusedHeader, std::to_string(rows) + " rows, " + std::to_string(cols) + " columns");
  // Written as !(step > 0) so that a NaN step is refused too.
  if (!(latStep > 0) || !(lonStep > 0) || !std::isfinite(latStep) || !std::isfinite(lonStep))
    return Refuse(refusal, kRefusedHeader, "steps " + Real(latStep) + " " + Real(lonStep));
  const double north = south + (rows - 1) * latStep;
  // The 1e-9 degree margin accepts a north edge that rounding in the sum has pushed just past 90.
  if (!std::isfinite(south) || !std::isfinite(west) || south < -90 - 1e-9 || north > 90 + 1e-9 || std::fabs(west) > 360)
    return Refuse(refusal, kRefusedHeader, "origin " + Real(south) + " " + Real(west) + ", north edge " + Real(north));
  if (size != kHeaderBytes + 4 * rows * cols)
    return Refuse(
        refusal, kRefusedSize,
        std::to_string(size) + " bytes for " + std::to_string(rows) + " x " + std::to_string(cols) + " nodes");
  std::vector<unsigned char> row;
  try {
    grid.values.assign(static_cast<size_t>(rows * cols), 0.0f);
    row.resize(static_cast<size_t>(4 * cols));
  } catch (const std::bad_alloc&) {
    grid.values.clear();
    return Refuse(refusal, kRefusedMemory, "");
  }
  for (int64_t r = 0; r < rows; ++r) {
    if (file.Read(row.data(), 4 * cols) != 4 * cols) {
      grid.values.clear();
      return Refuse(refusal, kRefusedUnreadable, path);
    }
    // With 3 rows, file row 0 lands in table row 2 and file row 2 in table row 0.
    float* out = grid.values.data() + (rows - 1 - r) * cols;  // the file's rows run from the south
    for (int64_t c = 0; c < cols; ++c) {
      const uint32_t bits = static_cast<uint32_t>(BigEndian(row.data() + 4 * c, 4));
      float v;
      std::memcpy(&v, &bits, sizeof v);
      out[c] = v == kMissing || !std::isfinite(v) ? std::numeric_limits<float>::quiet_NaN() : v;
    }
  }
  grid.rows = rows;
  grid.cols = cols;
  grid.north = north;
  // A west of 200 becomes -160, and exactly 180 becomes -180.
  grid.west = west >= 180 ? west - 360 : west;
  grid.latStep = latStep;
  grid.lonStep = lonStep;
  return true;
}

}  // namespace pelorin
