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
#include "translation/point_table.h"
#include "translation/prepared_conversion.h"
#include "translation/point_translator.h"

namespace pelorin {
namespace {

using testing::ReadBytes;
using testing::WriteBytes;

const std::string kShippedCatalogue = std::string(PELORIN_SOURCE_DIR) + "/data/Datums.ini";

// Grid points of zones 4 and 5, points without a zone prefix (refused, or in the source zone when
// one is given), unreadable lines, comments, blank lines, a line whose
// comma becomes a separator for the lines after it, CR LF ends.
// `names`: false leaves the names out, for runs of lines that hold numbers only.
std::string MixedSource(bool names) {
  auto name = [names](const std::string& n) { return names ? n + " " : std::string(); };
  std::string s = name("Z0") + "5540944.468 500000.000 1.0\r\n; comment\r\n\r\n";
  for (int i = 0; i < 60; ++i) {
    const int zone = (i / 7) % 2 == 0 ? 5 : 4;
    s += name("P" + std::to_string(i)) + std::to_string(5400000 + i * 1000) + ".125 " +
         std::to_string(zone * 1000000 + 450000 + i * 100) + ".5 " + std::to_string(i) + "\r\n";
    if (i % 5 == 0) s += name("Q" + std::to_string(i)) + "5500000.000 480000.000 2\r\n";
    if (i % 11 == 0) s += "not a point\r\n   \r\n;another comment\r\n";
    if (i == 30) s += name("C") + "5500000.5,5480000.25,3\r\n";
    if (i > 30 && i % 3 == 0) s += (names ? "Name,with " : "") + std::string("5500000 5480000 4\r\n");
  }
  return s;
}

struct TSides {
  int32_t destZone;
  int32_t sourceZone = 0;
};

std::unique_ptr<TPointTranslator> MakeTranslator(const TSides& sides) {
  auto t = std::make_unique<TPointTranslator>();
  t->LoadFromINIFile("");
  t->Side(sideSource).SetDatumNumber(1);
  t->Side(sideSource).SetCoordType(ctGrid);
  t->Side(sideSource).SetCoordOrder(coNorthEast);
  t->Side(sideDest).SetDatumNumber(2);
  t->Side(sideDest).SetCoordType(ctGrid);
  t->Side(sideDest).SetCoordOrder(coNorthEast);
  t->Side(sideSource).SetSeparators(TCharSet{' ', '\t'});  // a comma joins them after the line that has one
  t->Side(sideSource).SetZone(sides.sourceZone);
  t->Side(sideDest).SetZone(sides.destZone);
  t->Mode = modeConversion;
  return t;
}

// A point without a zone prefix: converted after a run, it shows the zones the run left.
const std::string kPointAfterRun = "After 5500000.000 480000.000 2";

struct TRun {
  TFileConversionResult counts;
  std::string after;  // kPointAfterRun's result on the run's translator
};

TRun OneThreadRun(const TSides& sides, const std::string& source, const std::string& result,
                  const TPointLineOptions& lines = {}) {
  TextLineReader reader;
  EXPECT_TRUE(reader.Open(source));
  auto t = MakeTranslator(sides);
  TRun run{ConvertPointLinesToFile(*t, reader, result, "\r\n", {}, lines), ""};
  t->SetSourcePointText(kPointAfterRun);
  run.after = t->LastPoint().text;
  return run;
}

TRun ParallelRun(const TSides& sides, const std::string& source, const std::string& result,
                 const TParallelRunOptions& options) {
  TextLineReader reader;
  EXPECT_TRUE(reader.Open(source));
  auto t = MakeTranslator(sides);
  TRun run{ConvertPointLinesToFileParallel(*t, reader, result, "\r\n", options), ""};
  t->SetSourcePointText(kPointAfterRun);
  run.after = t->LastPoint().text;
  return run;
}

class ParallelFileRun : public ::testing::Test {
 protected:
  void SetUp() override {
    SetCatalogueFileOverride(kShippedCatalogue);
    LoadDatumCatalogue();
    WriteBytes(source, MixedSource(true));
    WriteBytes(unnamed, MixedSource(false));
  }
  void TearDown() override { SetCatalogueFileOverride(""); }
  TempDir dir;
  const std::string source = dir.File("source.txt");
  const std::string unnamed = dir.File("unnamed.txt");
};

TEST_F(ParallelFileRun, WritesTheBytesAndCountsOfTheOneThreadRun) {
  for (const TSides sides : {TSides{35}, TSides{23}, TSides{0}, TSides{0, 4}}) {
    for (const bool names : {true, false}) {
      TPointLineOptions lines;
      lines.names = names;
      const std::string& from = names ? source : unnamed;
      const TRun oneRun = OneThreadRun(sides, from, dir.File("one.txt"), lines);
      const TFileConversionResult& one = oneRun.counts;
      ASSERT_TRUE(one.resultWritten);
      ASSERT_GT(one.unreadable, 0);
      if (sides.sourceZone == 0) ASSERT_GT(one.noZone, 0) << "the fixture must hold a point without a zone";
      else ASSERT_EQ(one.noZone, 0) << "the zone given holds the points without one";
      // Zone 5's points are 72 degrees from zone 23's central meridian, zone 4's 66 degrees.
      if (sides.destZone == 23) {
        ASSERT_GT(one.notes.dest.beyondSeries, 0);
      }
      const std::string expected = ReadBytes(dir.File("one.txt"));
      for (int threads : {1, 2, 4}) {
        for (size_t blockLines : {size_t{1}, size_t{3}, size_t{4096}}) {
          SCOPED_TRACE(::testing::Message()
                       << "source zone " << sides.sourceZone << ", dest zone " << sides.destZone
                       << (names ? "" : ", no names") << ", " << threads << " threads, blocks of " << blockLines);
          TParallelRunOptions options;
          options.threads = threads;
          options.blockLines = blockLines;
          options.lines = lines;
          const TRun run = ParallelRun(sides, from, dir.File("many.txt"), options);
          const TFileConversionResult& r = run.counts;
          EXPECT_EQ(run.after, oneRun.after) << "the translator is left as a one-thread run leaves it";
          EXPECT_TRUE(r.resultWritten);
          EXPECT_EQ(ReadBytes(dir.File("many.txt")), expected);
          EXPECT_EQ(r.converted, one.converted);
          EXPECT_EQ(r.unreadable, one.unreadable);
          EXPECT_EQ(r.noZone, one.noZone);
          EXPECT_EQ(r.noResult, one.noResult);
          EXPECT_TRUE(r.notes == one.notes) << "what the run says at its end";
        }
      }
    }
  }
}

std::vector<int64_t> Numbers(const TLineNumbers& lines) { return {lines.first, lines.first + lines.count}; }

// The closing report names copied lines by their number in the file: comments and empty lines
// count, the first ten of each kind are kept in input order, whatever the threads and blocks.
TEST_F(ParallelFileRun, NamesTheFirstTenCopiedLinesOfEachKind) {
  // Line n (from 1): every third a comment or an empty line, lines 4, 7, 10, … (n % 3 == 1 after
  // the first) unreadable, line 8 and 20 a point without a zone prefix, the rest points of zone 5.
  std::string text;
  std::vector<int64_t> unreadable, noZone;
  for (int n = 1; n <= 80; ++n) {
    if (n % 3 == 0) text += n % 2 ? "; comment\r\n" : "\r\n";
    else if (n % 3 == 1 && n > 1) {
      text += "not a point " + std::to_string(n) + "\r\n";
      unreadable.push_back(n);
    } else if (n == 8 || n == 20) {
      text += "Q" + std::to_string(n) + " 5500000.000 480000.000 2\r\n";
      noZone.push_back(n);
    } else {
      text += "P" + std::to_string(n) + " 5540944.468 5500000 100\r\n";
    }
  }
  ASSERT_GT(unreadable.size(), size_t{kNamedLinesPerKind});
  unreadable.resize(kNamedLinesPerKind);
  WriteBytes(dir.File("copied.txt"), text);
  for (int threads : {1, 2}) {
    for (size_t blockLines : {size_t{1}, size_t{3}, size_t{7}, size_t{4096}}) {
      SCOPED_TRACE(::testing::Message() << threads << " threads, blocks of " << blockLines);
      TParallelRunOptions options;
      options.threads = threads;
      options.blockLines = blockLines;
      const TFileConversionResult r =
          ParallelRun(TSides{0}, dir.File("copied.txt"), dir.File("out.txt"), options).counts;
      ASSERT_TRUE(r.resultWritten);
      EXPECT_EQ(r.unreadable, 26);
      EXPECT_EQ(Numbers(r.copiedLines.unreadable), unreadable);
      EXPECT_EQ(Numbers(r.copiedLines.noZone), noZone);
      EXPECT_EQ(r.copiedLines.noResult.count, 0);
      EXPECT_EQ(r.copiedLines.noModel.count, 0);
    }
  }
}

// A table names its copied rows by the line they begin on: a header, a quoted line end in a
// description and an unclosed quote (its first line copied, the lines after it read again) count
// as the lines of the file, whatever the threads and blocks.
TEST_F(ParallelFileRun, TableRunsNameTheLinesOfTheirCopiedRows) {
  std::string table = "Name,N,E,Z,Description\n";  // line 1
  std::vector<int64_t> unreadable, noZone;
  int64_t line = 2;
  for (int i = 0; i < 40; ++i) {
    if (i == 3) {
      table += "P3,5540944.468,5500000,100,\"two\nlines\"\n";
      line += 2;
    } else if (i % 4 == 1) {
      table += "P" + std::to_string(i) + ",x,5500000,100,bad\n";
      unreadable.push_back(line++);
    } else if (i == 6 || i == 22) {
      table += "Q" + std::to_string(i) + ",5500000.000,480000.000,2,no zone\n";
      noZone.push_back(line++);
    } else if (i == 10) {
      table += "P10,\"5540944.468,5500000,100\n";  // never closed: copied, then the next lines as rows
      unreadable.push_back(line++);
    } else {
      table += "P" + std::to_string(i) + ",5540944.468,5500000,100,\n";
      ++line;
    }
  }
  ASSERT_GE(unreadable.size(), size_t{kNamedLinesPerKind});
  unreadable.resize(kNamedLinesPerKind);
  TTableOptions options;
  std::string error;
  ASSERT_TRUE(ParseTableLayout("PNEZD", options.layout, error)) << error;
  options.header = true;
  for (int threads : {1, 2}) {
    for (size_t blockRecords : {size_t{1}, size_t{4}, size_t{4096}}) {
      SCOPED_TRACE(::testing::Message() << threads << " threads, blocks of " << blockRecords);
      options.threads = threads;
      options.blockRecords = blockRecords;
      auto t = MakeTranslator(TSides{0});
      TDelimitedRecordReader reader(TTableDelimiter::Comma);
      reader.AttachBytes(table);
      TTableRunInfo info;
      std::string out;
      const TFileConversionResult r = ConvertTable(
          *t, reader,
          [&](std::string_view bytes) {
            out += bytes;
            return true;
          },
          options, info);
      ASSERT_TRUE(r.resultWritten);
      EXPECT_EQ(Numbers(r.copiedLines.unreadable), unreadable);
      EXPECT_EQ(Numbers(r.copiedLines.noZone), noZone);
    }
  }
}

TEST_F(ParallelFileRun, CancelledRunLeavesTheResultFileAlone) {
  const std::string result = dir.File("result.txt");
  WriteBytes(result, "precious\r\n");
  TParallelRunOptions options;
  options.threads = 2;
  options.blockLines = 4;
  int calls = 0;
  int64_t lastBytes = 0;
  options.progress = [&](int64_t bytesRead) {
    EXPECT_GT(bytesRead, lastBytes);
    lastBytes = bytesRead;
    return ++calls < 3;
  };
  const TFileConversionResult r = ParallelRun(TSides{35}, source, result, options).counts;
  EXPECT_TRUE(r.cancelled);
  EXPECT_FALSE(r.resultWritten);
  EXPECT_EQ(calls, 3);
  EXPECT_EQ(ReadBytes(result), "precious\r\n");
}

// A file run writes its last converted point as the point typed alone gives it, whatever line
// follows it; a grid destination's point has no DMS form (no result line shows one, so none is
// worked out).
TEST_F(ParallelFileRun, LastPointIsDescribedAsAfterATypedPoint) {
  const std::string lastPoint = "B 5600000.125 5450000.5 7";
  auto typed = MakeTranslator(TSides{0});
  const TConvertedPoint& expected = typed->SetSourcePointText(lastPoint);
  ASSERT_EQ(expected.error, errNone);
  EXPECT_EQ(expected.destDms.B.D, 0);
  EXPECT_EQ(expected.destDms.L.D, 0);
  EXPECT_EQ(expected.destDms.H, 0);
  for (const std::string tail : {"", "not a point\n"}) {
    SCOPED_TRACE(tail);
    WriteBytes(source, "A 5540944.468 5500000.000 1.0\n" + lastPoint + "\n" + tail);
    TextLineReader reader;
    ASSERT_TRUE(reader.Open(source));
    auto t = MakeTranslator(TSides{0});
    ConvertPointLinesToFile(*t, reader, dir.File("result.txt"), "\n");
    const std::string written = ReadBytes(dir.File("result.txt"));
    const size_t second = written.find('\n') + 1;
    EXPECT_EQ(written.substr(second, written.find('\n', second) - second), expected.text);
    EXPECT_EQ(expected.name, "B");
  }
}

}  // namespace
}  // namespace pelorin
