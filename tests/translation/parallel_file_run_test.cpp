// The file run on worker threads writes the bytes of the one-thread run.
#include <gtest/gtest.h>

#include <fstream>

#include "geodesy/catalogue.h"
#include "support/paths.h"
#include "support/text_file.h"
#include "tests/common/temp_dir.h"
#include "tests/common/test_files.h"
#include "translation/file_conversion.h"
#include "translation/parallel_file_run.h"
#include "translation/point_translator.h"

namespace pelorin {
namespace {

using testing::ReadBytes;
using testing::WriteBytes;

const std::string kShippedCatalogue = std::string(PELORIN_SOURCE_DIR) + "/data/Datums.ini";

// Grid points of zones 4 and 5, points without a zone prefix (they take the zone of the point
// before them, or have none at the start), unreadable lines, comments, blank lines, a line whose
// comma becomes a separator for the lines after it, CR LF ends.
std::string MixedSource() {
  std::string s = "Z0 5540944.468 500000.000 1.0\r\n; comment\r\n\r\n";
  for (int i = 0; i < 60; ++i) {
    const int zone = (i / 7) % 2 == 0 ? 5 : 4;
    s += "P" + std::to_string(i) + " " + std::to_string(5400000 + i * 1000) + ".125 " +
         std::to_string(zone * 1000000 + 450000 + i * 100) + ".5 " + std::to_string(i) + "\r\n";
    if (i % 5 == 0) s += "Q" + std::to_string(i) + " 5500000.000 480000.000 2\r\n";
    if (i % 11 == 0) s += "not a point\r\n   \r\n;another comment\r\n";
    if (i == 30) s += "C 5500000.5,5480000.25,3\r\n";
    if (i > 30 && i % 3 == 0) s += "Name,with 5500000 5480000 4\r\n";
  }
  return s;
}

struct TSides {
  int32_t destZone;
};

std::unique_ptr<TPointTranslator> MakeTranslator(const TSides& sides) {
  auto t = std::make_unique<TPointTranslator>();
  t->LoadFromINIFile("");
  t->SetSourceDatumNumber(1);
  t->SetSourceCoordType(ctGrid);
  t->SetSourceCoordOrder(coNorthEast);
  t->SetDestDatumNumber(2);
  t->SetDestCoordType(ctGrid);
  t->SetDestCoordOrder(coNorthEast);
  t->SetSourceSeparators(TCharSet{' ', '\t'});  // a comma joins them after the line that has one
  t->SetSourceZone(0);
  t->SetDestZone(sides.destZone);
  t->Mode = modeConversion;
  return t;
}

TFileConversionResult OneThreadRun(const TSides& sides, const std::string& source, const std::string& result) {
  TextLineReader reader;
  EXPECT_TRUE(reader.Open(source));
  auto t = MakeTranslator(sides);
  return ConvertPointLinesToFile(*t, reader, result);
}

TFileConversionResult ParallelRun(const TSides& sides, const std::string& source, const std::string& result,
                                  const TParallelRunOptions& options) {
  TextLineReader reader;
  EXPECT_TRUE(reader.Open(source));
  return ConvertPointLinesToFileParallel([&] { return MakeTranslator(sides); }, reader, result, "\r\n", options);
}

class ParallelFileRun : public ::testing::Test {
 protected:
  void SetUp() override {
    SetCatalogueFileOverride(kShippedCatalogue);
    LoadDatumCatalogue();
    WriteBytes(source, MixedSource());
  }
  void TearDown() override { SetCatalogueFileOverride(""); }
  TempDir dir;
  const std::string source = dir.File("source.txt");
};

TEST_F(ParallelFileRun, WritesTheBytesAndCountsOfTheOneThreadRun) {
  for (const TSides sides : {TSides{35}, TSides{0}}) {
    const TFileConversionResult one = OneThreadRun(sides, source, dir.File("one.txt"));
    ASSERT_TRUE(one.resultWritten);
    ASSERT_GT(one.unreadable, 0);
    ASSERT_GT(one.noZone, 0) << "the fixture must hold a point without a zone";
    const std::string expected = ReadBytes(dir.File("one.txt"));
    for (int threads : {1, 2, 4}) {
      for (size_t blockLines : {size_t{1}, size_t{3}, size_t{4096}}) {
        SCOPED_TRACE(::testing::Message() << "dest zone " << sides.destZone << ", " << threads << " threads, blocks of "
                                        << blockLines);
        TParallelRunOptions options;
        options.threads = threads;
        options.blockLines = blockLines;
        const TFileConversionResult r = ParallelRun(sides, source, dir.File("many.txt"), options);
        EXPECT_TRUE(r.resultWritten);
        EXPECT_EQ(ReadBytes(dir.File("many.txt")), expected);
        EXPECT_EQ(r.converted, one.converted);
        EXPECT_EQ(r.unreadable, one.unreadable);
        EXPECT_EQ(r.noZone, one.noZone);
        EXPECT_EQ(r.noResult, one.noResult);
      }
    }
  }
}

TEST_F(ParallelFileRun, CancelledRunLeavesTheResultFileAlone) {
  const std::string result = dir.File("result.txt");
  WriteBytes(result, "precious\r\n");
  TParallelRunOptions options;
  options.threads = 2;
  options.blockLines = 4;
  int64_t seen = 0;
  options.progress = [&](int64_t linesDone, bool& cancel) {
    seen = linesDone;
    cancel = linesDone >= 8;
  };
  const TFileConversionResult r = ParallelRun(TSides{35}, source, result, options);
  EXPECT_TRUE(r.cancelled);
  EXPECT_FALSE(r.resultWritten);
  EXPECT_EQ(seen, 8);
  EXPECT_EQ(ReadBytes(result), "precious\r\n");
}

}  // namespace
}  // namespace pelorin
