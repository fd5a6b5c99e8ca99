// The record reader of delimited tables: records split where the line ends stand outside quotes,
// each with its own line end, a byte-order mark apart, and the 64 KiB bound kept against a quote
// that never closes (the record is then its first line, and the lines after it are read again).
#include <gtest/gtest.h>

#include "support/delimited_records.h"

namespace pelorin {
namespace {

struct RecordCase {
  const char* what;
  TTableDelimiter delimiter;
  std::string input;
  std::vector<std::pair<std::string, std::string>> records;  // bytes, line end
  std::vector<int64_t> lines;                                // the input line each record begins on
};

TEST(DelimitedRecords, RecordsAndTheirLineEnds) {
  const std::vector<RecordCase> cases = {
      {"line ends of every kind",
       TTableDelimiter::Comma,
       "a,b\r\nc,d\ne\rf",
       {{"a,b", "\r\n"}, {"c,d", "\n"}, {"e", "\r"}, {"f", ""}},
       {1, 2, 3, 4}},
      {"a quoted line end keeps the record together",
       TTableDelimiter::Comma,
       "P1,\"two\r\nlines\",x\nP2\n",
       {{"P1,\"two\r\nlines\",x", "\n"}, {"P2", "\n"}},
       {1, 3}},
      {"doubled quotes do not close",
       TTableDelimiter::Semicolon,
       "a;\"b\"\"\n\";c\n",
       {{"a;\"b\"\"\n\";c", "\n"}},
       {1}},
      {"a quote inside a cell is a character",
       TTableDelimiter::Comma,
       "50\u00b027'01\"5,x\ny\n",
       {{"50\u00b027'01\"5,x", "\n"}, {"y", "\n"}},
       {1, 2}},
      {"tabs do not quote", TTableDelimiter::Tab, "\"a\tb\nc\n", {{"\"a\tb", "\n"}, {"c", "\n"}}, {1, 2}},
      {"an unclosed quote at the end: its first line, the rest read again",
       TTableDelimiter::Comma,
       "P1,\"open\nP2,1\nP3,2",
       {{"P1,\"open", "\n"}, {"P2,1", "\n"}, {"P3,2", ""}},
       {1, 2, 3}},
      {"empty lines are records", TTableDelimiter::Comma, "\n\r\n", {{"", "\n"}, {"", "\r\n"}}, {1, 2}},
  };
  for (const RecordCase& c : cases) {
    SCOPED_TRACE(c.what);
    TDelimitedRecordReader reader(c.delimiter);
    reader.AttachBytes(c.input);
    TDelimitedRecord r;
    std::vector<std::pair<std::string, std::string>> got;
    std::vector<int64_t> lines;
    while (reader.Read(r)) {
      got.emplace_back(r.bytes, r.lineEnd);
      lines.push_back(r.line);
    }
    EXPECT_EQ(got, c.records);
    EXPECT_EQ(lines, c.lines);
  }
}

TEST(DelimitedRecords, BoundKeptAgainstAnUnclosedQuoteAndALongLine) {
  // A quote opened on the first line and never closed within the bound: the record is the first
  // line, flagged; every line after it is read again as itself.
  std::string input = "P1,\"open\n";
  for (int i = 0; i < 200; ++i) input += "P" + std::to_string(i + 2) + ",5540944.468,5500000,100\n";
  TDelimitedRecordReader reader(TTableDelimiter::Comma, 1024);
  reader.AttachBytes(input);
  TDelimitedRecord r;
  ASSERT_TRUE(reader.Read(r));
  EXPECT_EQ(r.bytes, "P1,\"open");
  EXPECT_TRUE(r.unclosedQuote);
  int rows = 0;
  while (reader.Read(r)) {
    EXPECT_FALSE(r.unclosedQuote);
    EXPECT_EQ(r.bytes, "P" + std::to_string(rows + 2) + ",5540944.468,5500000,100");
    EXPECT_EQ(r.line, rows + 2);
    ++rows;
  }
  EXPECT_EQ(rows, 200);

  // A line longer than the bound outside quotes: its first bytes kept, the rest passed over, cut.
  TDelimitedRecordReader longLine(TTableDelimiter::Comma, 64);
  longLine.AttachBytes(std::string(500, 'x') + "\nnext\n");
  ASSERT_TRUE(longLine.Read(r));
  EXPECT_TRUE(r.cut);
  EXPECT_EQ(r.bytes, std::string(64, 'x'));
  ASSERT_TRUE(longLine.Read(r));
  EXPECT_EQ(r.bytes, "next");
  EXPECT_EQ(r.line, 2);
}

TEST(DelimitedRecords, ByteOrderMarksAndCells) {
  TDelimitedRecordReader reader(TTableDelimiter::Comma);
  reader.AttachBytes("\xEF\xBB\xBF"
                     "a,\"b,\"\"c\"\"\",,d\n");
  TDelimitedRecord r;
  ASSERT_TRUE(reader.Read(r));
  EXPECT_EQ(reader.ByteOrderMark(), "\xEF\xBB\xBF");
  std::vector<TCellSpan> cells;
  SplitRecordCells(r.bytes, TTableDelimiter::Comma, cells);
  ASSERT_EQ(cells.size(), 4u);
  std::string scratch;
  EXPECT_EQ(CellText(r.bytes, cells[1], scratch), "b,\"c\"");
  EXPECT_EQ(CellText(r.bytes, cells[2], scratch), "");
  SplitRecordCells("  a  b\t c ", TTableDelimiter::Blank, cells);
  EXPECT_EQ(cells.size(), 3u);
  TDelimitedRecordReader utf16(TTableDelimiter::Comma);
  utf16.AttachBytes(std::string("\xFF\xFE"
                                "a\0,\0",
                                6));
  EXPECT_FALSE(utf16.Read(r));
  EXPECT_TRUE(utf16.Utf16());
  std::string out;
  AppendCell(out, "50\u00b027'01.500000\"", TTableDelimiter::Comma);
  EXPECT_EQ(out, "\"50\u00b027'01.500000\"\"\"");
}

}  // namespace
}  // namespace pelorin
