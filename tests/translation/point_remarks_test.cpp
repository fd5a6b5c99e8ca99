// What follows the numbers of a point line (a description, a code, attributes) is kept after the
// result's fields, one tab apart, in every kind of run. The numbers of each result are compared
// with those of the same line without its remark, run the same way: the remark changes nothing else.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "support/text_file.h"
#include "tests/common/run_cli.h"
#include "tests/common/temp_dir.h"
#include "translation/point_translator.h"
#include "translation/prepared_conversion.h"

namespace pelorin {
namespace {

struct RemarkCase {
  std::string line;          // the point line as a file holds it
  std::string plain;         // the same point without its remark
  std::string kept;          // what its result line carries after one tab ("" for nothing)
  bool moreNumbers = false;  // the remark holds a plain number
};

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string l; std::getline(in, l);) {
    if (!l.empty() && l.back() == '\r') l.pop_back();
    lines.push_back(l);
  }
  return lines;
}

// A description of 1 000 characters with blanks, digits and codes.
std::string LongDescription() {
  std::string d;
  while (d.size() < 1000) d += "kerb stone B-7 at 2.5m ";
  d.resize(1000);
  d.back() = 'x';
  return d;
}

// The cases through the command line: from standard input and from a file, at one thread and two,
// with the cases repeated past one block of a threaded run. Each result line is the result of the
// plain line, then a tab and the remark; the threaded runs write the bytes of the one-thread run.
void ExpectRemarksKept(const std::vector<RemarkCase>& cases, const std::vector<std::string>& side) {
  constexpr int kRepeats = 600;
  std::string input, plain;
  int64_t withNumbers = 0;
  for (int k = 0; k < kRepeats; ++k)
    for (const RemarkCase& c : cases) {
      input += c.line + "\n";
      plain += c.plain + "\n";
      withNumbers += c.moreNumbers;
    }
  const std::string catalogue = std::string(PELORIN_SOURCE_DIR) + "/data/Datums.ini";
  TempDir dir;
  std::ofstream(dir.File("in.txt"), std::ios::binary) << input;
  std::string oneThread;
  for (const char* threads : {"1", "2"}) {
    SCOPED_TRACE(threads);
    std::vector<std::string> args = {"--catalogue", catalogue, "convert", "--threads", threads};
    args.insert(args.end(), side.begin(), side.end());
    const CliResult r = RunCli(args, input);
    const CliResult p = RunCli(args, plain);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    ASSERT_EQ(p.exitCode, 0) << p.err;
    const std::string counts = std::to_string(kRepeats * cases.size()) + " points converted, 0 lines unreadable\n";
    EXPECT_EQ(NotesBesidesPath(r.err),
              counts + (withNumbers ? std::to_string(withNumbers) +
                                          " lines carry more numbers than the side reads: kept after the result\n"
                                    : ""));
    const std::vector<std::string> out = Lines(r.out), plainOut = Lines(p.out);
    ASSERT_EQ(out.size(), kRepeats * cases.size());
    ASSERT_EQ(plainOut.size(), out.size());
    for (size_t i = 0; i < cases.size(); ++i) {
      const RemarkCase& c = cases[i];
      EXPECT_EQ(out[i], plainOut[i] + (c.kept.empty() ? "" : "\t" + c.kept)) << c.line;
    }
    for (size_t i = cases.size(); i < out.size(); ++i) ASSERT_EQ(out[i], out[i % cases.size()]) << i;
    if (oneThread.empty()) oneThread = r.out;
    else EXPECT_EQ(r.out, oneThread) << "the threaded run writes what the one-thread run writes";

    std::vector<std::string> fileArgs = {
        "--catalogue", catalogue,   "convert", dir.File("in.txt"), dir.File("out.txt"), "--eol",
        "lf",          "--threads", threads};
    fileArgs.insert(fileArgs.end(), side.begin(), side.end());
    const CliResult f = RunCli(fileArgs);
    EXPECT_EQ(f.exitCode, 0) << f.err;
    EXPECT_EQ(f.err, r.err);
    std::string written;
    ASSERT_TRUE(ReadBinaryFile(dir.File("out.txt"), written));
    EXPECT_EQ(written, oneThread) << "a file run writes what a run on standard output writes";
  }
}

// Grid points with descriptions (point, northing, easting, height, description): SK-42
// Gauss-Kruger zone 5 to UTM zone 35. A remark holds whatever it holds: blanks, commas, digits in
// codes (B-7, 2.5m, Ø30), Cyrillic text, plain numbers (counted and said), 1 000 characters.
TEST(PointRemarks, GridDescriptionsAreKeptAfterTheResult) {
  const std::string p = "5540944.468 5500000 100";
  const std::vector<RemarkCase> cases = {
      {"P1 " + p + " FENCE post A", "P1 " + p, "FENCE post A"},
      {"P2 " + p + " fence, post  A ", "P2 " + p, "fence, post  A"},
      {"P3 " + p + " B-7", "P3 " + p, "B-7"},
      {"P4 " + p + "\t2.5m", "P4 " + p, "2.5m"},
      {"P5 " + p + " \u00D830", "P5 " + p, "\u00D830"},
      {"P6 " + p + " \u0434\u0443\u0431 \u00D830, \u0441\u0442\u0432\u043E\u043B 2,5\u043C", "P6 " + p,
       "\u0434\u0443\u0431 \u00D830, \u0441\u0442\u0432\u043E\u043B 2,5\u043C"},
      {"P7 5540944.468,5500000,100,CODE 12", "P7 5540944.468,5500000,100", "CODE 12", true},
      {"P8 " + p + " " + LongDescription(), "P8 " + p, LongDescription()},
      {"P9 " + p + " gate S", "P9 " + p, "gate S"},
      {"P10 " + p, "P10 " + p, ""},
      {"P11 " + p + " 7 8", "P11 " + p, "7 8", true},
  };
  ExpectRemarksKept(cases, {"--from", "1", "--from-type", "grid", "--to", "2", "--to-type", "grid", "--to-zone", "35"});
}

// Geographic points: a hemisphere letter counts next to its angle only, so the S of "gate S" after
// the height is the remark's and the latitude stays north; a line without a height keeps its
// remark too; DMS reads its seven numbers and keeps the rest.
TEST(PointRemarks, GeographicRemarksAndHemisphereLetters) {
  const std::vector<RemarkCase> degrees = {
      {"G1 50.45 30.52 150 gate S", "G1 50.45 30.52 150", "gate S"},
      {"G2 50.45N 30.52E 150 North gate", "G2 50.45N 30.52E 150", "North gate"},
      {"G3 50.45 30.52 gate S", "G3 50.45 30.52", "gate S"},
      {"G4 50.45 N 30.52 E old mark W", "G4 50.45 30.52", "old mark W"},
      {"G5 50,45 30,52 150 pipe 2.5m", "G5 50.45 30.52 150", "pipe 2.5m"},
  };
  ExpectRemarksKept(degrees, {"--from", "7", "--to", "7", "--from-angle", "deg", "--to-angle", "deg"});
  const std::vector<RemarkCase> dms = {
      {"D1 50 27 1.5 30 31 22.7 150 B-7 \u00D830", "D1 50 27 1.5 30 31 22.7 150", "B-7 \u00D830"},
      {"D2 50\u00B027'01.5\"N 30\u00B031'22.7\"E 150 well", "D2 50 27 1.5 30 31 22.7 150", "well"},
      {"D3 50 27 1.5 30 31 22.7 150 7", "D3 50 27 1.5 30 31 22.7 150", "7", true},
  };
  ExpectRemarksKept(dms, {"--from", "7", "--to", "7", "--from-angle", "dms", "--to-angle", "deg"});
}

// A remark is read only after all the numbers the side reads: a piece that is no number before
// the height (the height written wrong) still makes the line unreadable, so no height turns into 0;
// so does a letter at the height, a nan after the numbers, and too few numbers.
TEST(PointRemarks, WhatStaysUnreadable) {
  TPointTranslator t;
  t.Side(sideSource).SetDatumNumber(2);
  t.Side(sideDest).SetDatumNumber(2);
  const TSideCodes codes{.type = ctGeographic,
                         .order = coNorthEast,
                         .angle = afDegrees,
                         .xyUnits = luMetre,
                         .zUnits = luMetre,
                         .height = htEllipsoidal};
  t.Side(sideSource).SetCodes(codes);
  t.Side(sideDest).SetCodes(codes);
  for (const char* line : {"P 50.45 30.52 1O0 gate", "P 50.45 30.52 2.5m", "P 50.45 30.52 150 S",
                           "P 50.45 30.52 150 nan", "P 50.45 gate", "P 50.45 30.52 150 . 5"}) {
    t.SetSourcePointText(line);
    EXPECT_EQ(t.LastPoint().error, errPointText) << line;
    EXPECT_EQ(t.LastPoint().text, line) << "copied unchanged";
  }
  t.SetSourcePointText("P 50.45 30.52 150 gate S");
  ASSERT_EQ(t.LastPoint().error, errNone);
  EXPECT_EQ(t.LastPoint().source.X, 50.45L) << "the S of the remark gives the latitude no sign";
  EXPECT_EQ(t.LastPoint().remark, "gate S");
  t.SetSourcePointText("P 50.45 30.52 150");
  EXPECT_EQ(t.LastPoint().remark, "") << "a line without a remark leaves none behind";
}

// A row of 2 000 characters is read whole from a file: its description is not cut.
TEST(PointRemarks, ALongRowKeepsItsWholeDescription) {
  TempDir dir;
  std::string description;
  while (description.size() < 2000) description += "\u0434\u0435\u0440\u0435\u0432\u043E B-7 ";
  description += "end";
  std::ofstream(dir.File("in.txt"), std::ios::binary) << "P1 5540944.468 5500000 100 " << description << "\n";
  const std::string catalogue = std::string(PELORIN_SOURCE_DIR) + "/data/Datums.ini";
  const std::vector<std::string> side = {"--from", "1",         "--from-type", "grid",      "--to",
                                         "2",      "--to-type", "grid",        "--to-zone", "35"};
  std::vector<std::string> args = {"--catalogue", catalogue, "convert", dir.File("in.txt"), "-", "--eol", "lf"};
  args.insert(args.end(), side.begin(), side.end());
  const CliResult r = RunCli(args);
  args = {"--catalogue", catalogue, "convert", "-", "-", "--eol", "lf"};
  args.insert(args.end(), side.begin(), side.end());
  const CliResult plain = RunCli(args, "P1 5540944.468 5500000 100\n");
  EXPECT_EQ(r.exitCode, 0) << r.err;
  ASSERT_GT(plain.out.size(), 1u);
  EXPECT_EQ(r.out, plain.out.substr(0, plain.out.size() - 1) + "\t" + description + "\n");
}

}  // namespace
}  // namespace pelorin
