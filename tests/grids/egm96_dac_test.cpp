#include "grids/egm96_dac.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstring>

#include "grid_test_support.h"

namespace pelorin {
namespace {

using testing::ReadBytes;

// CRC-32 of the reference WW15MGH.DAC that an independent script made from the same GTX grid
// (kept in the project's shared data as ../shared/data/WW15MGH.DAC), 2,076,480 bytes.
constexpr uLong kReferenceCrc = 0x0580000f;

uLong Crc(const std::string& bytes) {
  return crc32(crc32(0, nullptr, 0), reinterpret_cast<const Bytef*>(bytes.data()), static_cast<uInt>(bytes.size()));
}

std::string ReferenceDacPath() {
  for (const char* rel : {"/../shared/data/WW15MGH.DAC", "/../../shared/data/WW15MGH.DAC"}) {
    std::string p = std::string(PELORIN_SOURCE_DIR) + rel;
    if (std::filesystem::exists(p)) return p;
  }
  return {};
}

TEST(Egm96Dac, ConverterReproducesTheReferenceFileByteForByte) {
  PELORIN_REQUIRE_PROJ_FILE(gtx, "egm96_15.gtx");
  std::string dac, reason;
  ASSERT_TRUE(ConvertGtxToDac(ReadBytes(gtx), dac, reason)) << reason;
  EXPECT_EQ(dac.size(), 2076480u);
  EXPECT_EQ(Crc(dac), kReferenceCrc);
  // The file the build put beside the executables is the same.
  EXPECT_EQ(ReadBytes(std::string(PELORIN_BIN_DIR) + "/WW15MGH.DAC"), dac);
  const std::string reference = ReferenceDacPath();
  if (!reference.empty()) {
    EXPECT_TRUE(ReadBytes(reference) == dac) << reference;
  }
}

TEST(Egm96Dac, RoundsHalfAwayFromZeroAndTurnsRowsAndColumns) {
  // A synthetic global grid: every node -0.125 m except two marked ones.
  std::string gtx(40 + 4 * 721 * 1440, '\0');
  auto putBE = [&](size_t at, const void* p, size_t n) {
    for (size_t k = 0; k < n; ++k) gtx[at + k] = static_cast<const char*>(p)[n - 1 - k];
  };
  const double header[4] = {-90, -180, 0.25, 0.25};
  for (int k = 0; k < 4; ++k) putBE(8 * k, &header[k], 8);
  const int32_t dims[2] = {721, 1440};
  putBE(32, &dims[0], 4);
  putBE(36, &dims[1], 4);
  auto setNode = [&](int row, int col, float v) { putBE(40 + 4 * (size_t(row) * 1440 + col), &v, 4); };
  for (int r = 0; r < 721; ++r)
    for (int c = 0; c < 1440; ++c) setNode(r, c, -0.125f);
  setNode(0, 720, 12.375f);  // GTX south row, 0 degrees east
  setNode(720, 0, -0.375f);  // GTX north row, 180 degrees west
  std::string dac, reason;
  ASSERT_TRUE(ConvertGtxToDac(gtx, dac, reason)) << reason;
  auto at = [&](int row, int col) {
    const size_t k = 2 * (size_t(row) * 1440 + col);
    return static_cast<int16_t>((static_cast<unsigned char>(dac[k]) << 8) | static_cast<unsigned char>(dac[k + 1]));
  };
  EXPECT_EQ(at(720, 0), 1238);  // 90 S, 0 E: 1237.5 cm rounds away from zero
  EXPECT_EQ(at(0, 720), -38);   // 90 N, 180 E
  EXPECT_EQ(at(5, 5), -13);     // -12.5 cm rounds away from zero

  std::string shortFile = gtx.substr(0, 1000);
  EXPECT_FALSE(ConvertGtxToDac(shortFile, dac, reason));
  const double south = -80;  // a regional grid is refused
  putBE(0, &south, 8);
  EXPECT_FALSE(ConvertGtxToDac(gtx, dac, reason));
}

}  // namespace
}  // namespace pelorin
