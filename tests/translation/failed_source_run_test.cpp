// A source whose reading fails part-way leaves an earlier result file as it was: the lines
// converted before the failure never replace it, and no temporary file stays behind.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "geodesy/catalogue.h"
#include "support/text_file.h"
#include "tests/common/temp_dir.h"
#include "tests/common/test_files.h"
#include "translation/parallel_file_run.h"
#include "translation/point_translator.h"

namespace pelorin {
namespace {

using testing::FolderNames;
using testing::ReadBytes;
using testing::WriteBytes;

const std::string kShippedCatalogue = std::string(PELORIN_SOURCE_DIR) + "/data/Datums.ini";
constexpr char kOldResult[] = "R1 5540000.000 5500000.000 100.000\r\n";
// The read fails inside the second line, after "P2 5540000 55".
const std::string kSource = "P1 5540000 5500000 100\r\nP2 5540000 5500100 100\r\nP3 5541000 5500200 100\r\n";
const int64_t kFailAfter = static_cast<int64_t>(kSource.find(" 55", kSource.find("P2 5540000")) + 3);

class FailedSourceRun : public ::testing::Test {
 protected:
  void SetUp() override {
    SetCatalogueFileOverride(kShippedCatalogue);
    LoadDatumCatalogue();
    WriteBytes(source, kSource);
    WriteBytes(result, kOldResult);
    t.LoadFromINIFile("");
    t.Side(sideSource).SetDatumNumber(1);
    t.Side(sideSource).SetCoordType(ctGrid);
    t.Side(sideDest).SetDatumNumber(1);
    t.Side(sideDest).SetCoordType(ctGrid);
    t.Mode = modeConversion;
  }
  void TearDown() override { SetCatalogueFileOverride(""); }
  TFileConversionResult Run(int threads) {
    TParallelRunOptions options;
    options.threads = threads;
    options.blockLines = 1;
    return ConvertPointFileParallel(t, source, result, "\r\n", options);
  }
  TempDir dir;
  const std::string source = dir.File("source.txt");
  const std::string result = dir.File("result.txt");
  TPointTranslator t;
};

TEST_F(FailedSourceRun, KeepsTheEarlierResultInTheOneThreadAndTheThreadedRun) {
  for (const int threads : {1, 2}) {
    SCOPED_TRACE(::testing::Message() << threads << " threads");
    WriteBytes(result, kOldResult);
    TWriteFaults faults;
    faults.readFailsAfter = kFailAfter;
    const TFileConversionResult r = [&] {
      const TScopedWriteFaults seam(faults);
      return Run(threads);
    }();
    EXPECT_FALSE(r.sourceRead);
    EXPECT_FALSE(r.resultWritten);
    EXPECT_EQ(ReadBytes(result), kOldResult);
    EXPECT_EQ(FolderNames(dir.Path()), (std::set<std::string>{"source.txt", "result.txt"})) << "no temporary file";

    // The same run with a source that reads to its end replaces the result.
    const TFileConversionResult whole = Run(threads);
    EXPECT_TRUE(whole.sourceRead);
    EXPECT_TRUE(whole.resultWritten);
    EXPECT_EQ(whole.converted, 3);
    EXPECT_NE(ReadBytes(result), kOldResult);
  }
}

}  // namespace
}  // namespace pelorin
