#include "geodesy/datum_coding.h"

#include <gtest/gtest.h>

#include "geodesy/catalogue.h"
#include "geodesy/catalogue_editing.h"
#include "support/text_file.h"
#include "tests/common/temp_dir.h"

namespace pelorin {
namespace {

TEST(DatumCoding, EachByteIsAFillerAndTwoUppercaseHexDigits) {
  const std::string code = EncodeDatumText("abc");
  ASSERT_EQ(code.size(), 9u);
  EXPECT_EQ(code.substr(1, 2), "61");
  EXPECT_EQ(code.substr(4, 2), "62");
  EXPECT_EQ(code.substr(7, 2), "63");
  EXPECT_EQ(DecodeDatumText(code), "abc");
  EXPECT_EQ(EncodeDatumText("\r\n").substr(1, 2) + EncodeDatumText("\r\n").substr(4, 2), "0D0A");
}

// Fillers are printable, non-blank ASCII: they survive any encoding and trimming of the line.
TEST(DatumCoding, FillersArePrintableAsciiAndVary) {
  std::string plain;
  for (int c = 0; c < 256; ++c) plain += static_cast<char>(c);
  const std::string a = EncodeDatumText(plain), b = EncodeDatumText(plain);
  for (size_t k = 0; k < a.size(); k += 3) {
    EXPECT_GE(a[k], '!');
    EXPECT_LE(a[k], '~');
  }
  EXPECT_NE(a, b);
  EXPECT_EQ(DecodeDatumText(a), plain);
  EXPECT_EQ(DecodeDatumText(b), plain);
}

TEST(DatumCoding, DecodingRules) {
  struct Case {
    const char* code;
    std::string plain;
  };
  const Case cases[] = {
      {"x6a%6b 6c", "jkl"},                    // any filler, lowercase digits
      {"Z41Z42Z", "ABZ"},                      // 3n + 1: the last character stays
      {"Z41Z42%", "AB%"},                      // also a '%'
      {"Z41Z4", "AZ4"},                        // 3n + 2: both stay
      {"Zg4Z4g", std::string("\x04\x04", 2)},  // a non-digit adds nothing and keeps the weight
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(DecodeDatumText(c.code), c.plain) << c.code;
}

TEST(DatumCoding, DecodedLinesSplitAtEveryLineEnd) {
  EXPECT_EQ(DecodeDatumLines(EncodeDatumText("A=6378245\r\n")), std::vector<std::string>{"A=6378245"});
  EXPECT_EQ(DecodeDatumLines(EncodeDatumText("a\rb\nc\r\n\r\nd")), (std::vector<std::string>{"a", "b", "c", "", "d"}));
  EXPECT_TRUE(DecodeDatumLines("").empty());
  // Coded bytes are Windows-1251 text; the lines come back as UTF-8.
  EXPECT_EQ(DecodeDatumLines(EncodeDatumText(Utf8ToCp1251("CentralMeridian=28°40'\r\n")))[0], "CentralMeridian=28°40'");
  EXPECT_EQ(DecodeDatumLines(EncodeDatumText("\xC4\xE0\r\n"))[0], "Да");
  // Also bytes that happen to form valid UTF-8 ("Рі" is D0 B3, the UTF-8 of "г").
  EXPECT_EQ(DecodeDatumLines(EncodeDatumText("\xD0\xB3"))[0], "Рі");
}

// A code made with fillers 128 .. 254 in a Windows-1251 file: the file's text is UTF-8 in memory,
// where each such filler is two or three bytes. It decodes alike when read as Windows-1251 and
// after an editor re-saved the file as UTF-8, in the catalogue and in the decoded view.
TEST(DatumCoding, FillersOutsideAsciiSurviveEitherEncodingOfTheFile) {
  const std::string plain = "a=6378245\r\nf=298.3\r\nScale=0.5\r\nGeoid=\xD0\xB3\xE5\r\n";
  std::string code;
  static const char kHex[] = "0123456789ABCDEF";
  for (size_t k = 0; k < plain.size(); ++k) {
    code += static_cast<char>(128 + (k * 37) % 127);  // 128 .. 254, 0x98 (no character) among them
    code += kHex[static_cast<unsigned char>(plain[k]) >> 4];
    code += kHex[static_cast<unsigned char>(plain[k]) & 0x0F];
  }
  const std::string cp1251 = "[Coded]\r\nEncrypted=" + code + "\r\n[After]\r\na=1\r\nf=2\r\n";
  TempDir dir;
  const std::string path = dir.File("Datums.ini");
  SetCatalogueFileOverride(path);
  for (const std::string& bytes : {cp1251, Cp1251ToUtf8(cp1251)}) {
    ASSERT_TRUE(WriteFileAtomic(path, bytes));
    EXPECT_TRUE(LoadDatumCatalogue());
    ASSERT_EQ(DatumCount(), 2);
    EXPECT_EQ(Datum(1).a, 6378245.0L);
    EXPECT_EQ(Datum(1).inverse_f, 298.3L);
    EXPECT_EQ(Datum(1).Scale, 0.5L);
    EXPECT_EQ(Datum(1).GeoidName, "Ріе");
    EXPECT_EQ(Datum(2).Name, "After");
    std::vector<std::string> lines;
    ASSERT_TRUE(DecodedDatumSectionLines(path, "Coded", lines));
    EXPECT_EQ(lines, (std::vector<std::string>{"a=6378245", "f=298.3", "Scale=0.5", "Geoid=Ріе"}));
  }
  SetCatalogueFileOverride("");
  LoadDatumCatalogueFromLines({});
}

TEST(DatumCoding, CatalogueExpandsCodedLinesInPlace) {
  const std::string code =
      EncodeDatumText("a=6378245\r\nf=298.3\r\nEncrypted=Z41\r\n[Inner]\r\na=6378137\r\nf=298.257223563\r\n");
  ASSERT_TRUE(LoadDatumCatalogueFromLines({"[Outer]", "eNcRyPtEd=" + code, "Scale=0.5", "[Last]", "a=1", "f=2"}));
  ASSERT_EQ(DatumCount(), 3);
  EXPECT_EQ(Datum(1).Name, "Outer");
  EXPECT_EQ(Datum(1).a, 6378245.0L);
  EXPECT_EQ(Datum(1).inverse_f, 298.3L);
  // The header among the decoded lines opened a row, which the next file line continues.
  EXPECT_EQ(Datum(2).Name, "Inner");
  EXPECT_EQ(Datum(2).a, 6378137.0L);
  EXPECT_EQ(Datum(2).Scale, 0.5L);
  EXPECT_EQ(Datum(3).Name, "Last");
  LoadDatumCatalogueFromLines({});  // back to the built-in rows
}

}  // namespace
}  // namespace pelorin
