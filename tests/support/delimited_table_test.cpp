/*
 * Checks how TStringParams cuts lines into cells. A test sets the delimiter bytes and the lines,
 * then asks by row and field, and Cells gathers a whole row through getFieldCount and getCells.
 * Some tests change the settings or the lines between two reads of one row, to see that the change
 * reaches it.
 */
#include "support/delimited_table.h"

#include <gtest/gtest.h>

namespace pelorin {
namespace {

std::vector<std::string> Cells(TStringParams& t, int row) {
  std::vector<std::string> cells;
  for (int f = 0; f < t.getFieldCount(row); ++f) cells.push_back(t.getCells(row, f));
  return cells;
}

TEST(TStringParams, EqualsSignAsDelimiter) {
  TStringParams t;
  t.SetDelimiter(MakeByteSet("="));
  t.SetLines({"key=value", "[MSK-05]", "a==b", "=a", "a=", "Encrypted=x=y", ""});
  using V = std::vector<std::string>;
  EXPECT_EQ(Cells(t, 0), (V{"key", "value"}));
  EXPECT_EQ(Cells(t, 1), (V{"[MSK-05]"}));
  EXPECT_EQ(Cells(t, 2), (V{"a", "=b"}));  // the unrecorded delimiter stays in the next cell
  EXPECT_EQ(Cells(t, 3), (V{"=a"}));
  EXPECT_EQ(Cells(t, 4), (V{"a"}));
  EXPECT_EQ(Cells(t, 5), (V{"Encrypted", "x", "y"}));
  EXPECT_EQ(t.getFieldCount(6), 0);
  EXPECT_EQ(t.getFieldCount(7), 0);
  EXPECT_EQ(t.getFieldCount(-1), 0);
  // Rows and fields outside the table, negative ones too, read as empty text.
  EXPECT_EQ(t.getCells(7, 0), "");
  EXPECT_EQ(t.getCells(0, 2), "");
  EXPECT_EQ(t.getCells(0, -1), "");
}

TEST(TStringParams, BlankDelimiterQuotesAndFilter) {
  TStringParams t;
  t.SetLines({"a  b", "\"x y\" z", "a b"});
  using V = std::vector<std::string>;
  // No delimiter was set, so a blank divides; the second blank of the pair stays at the front of
  // the next cell.
  EXPECT_EQ(Cells(t, 0), (V{"a", " b"}));
  t.SetAntiDelimiter(MakeByteSet("\""));
  EXPECT_EQ(Cells(t, 1), (V{"\"x y\"", "z"}));  // quotes stay in the cell
  t.SetFilter(MakeByteSet("\""));
  EXPECT_EQ(Cells(t, 1), (V{"x y", "z"}));
  t.SetIgnoreEmpty(false);
  EXPECT_EQ(Cells(t, 0), (V{"a", "", "b"}));
}

TEST(TStringParams, AtMost249FieldsAndLongLines) {
  TStringParams t;
  t.SetDelimiter(MakeByteSet("="));
  std::string many;
  for (int k = 0; k < 300; ++k) many += "f" + std::to_string(k) + "=";
  // The tail begins at byte 10 + 70000 + 1 = 70011, beyond what a 16-bit position can hold.
  const std::string longLine = "Encrypted=" + std::string(70000, 'A') + "=tail";
  t.SetLines({many, longLine});
  EXPECT_EQ(t.getFieldCount(0), 249);
  EXPECT_EQ(t.getCells(0, 248), "f248");
  EXPECT_EQ(t.getCells(1, 2), "tail");  // positions beyond 65535 stay exact
  EXPECT_EQ(t.getCells(1, 1).size(), 70000u);
}

TEST(TStringParams, ChangingTheLinesForgetsTheCachedRow) {
  TStringParams t;
  t.SetDelimiter(MakeByteSet("="));
  t.SetLines({"a=b"});
  // This read fills the cache for row 0; a stale entry would still give 2 below, because the new
  // line takes the same row number.
  EXPECT_EQ(t.getFieldCount(0), 2);
  t.Delete(0);
  t.Add("[x]");
  EXPECT_EQ(t.getFieldCount(0), 1);
  EXPECT_EQ(t.getCells(0, 0), "[x]");
}

}  // namespace
}  // namespace pelorin
