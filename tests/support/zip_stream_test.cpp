#include "support/zip_stream.h"

#include <gtest/gtest.h>

#include "../grids/grid_test_support.h"

namespace pelorin {
namespace {

using testing::ScratchDir;
using testing::WriteBytes;

struct Member {
  std::string name, text;
};

// An archive written through the adaptor: the first member by BeginWriting, the rest by NewFileInZIP.
std::string WriteArchive(const std::vector<Member>& members, int level = -1) {
  TMemoryStream out;
  {
    TPKZIPStream zip(&out);
    EXPECT_TRUE(zip.BeginWriting(members.at(0).name, level));
    for (size_t k = 0; k < members.size(); ++k) {
      if (k > 0) {
        EXPECT_TRUE(zip.NewFileInZIP(members[k].name));
      }
      EXPECT_EQ(zip.Write(members[k].text.data(), static_cast<int64_t>(members[k].text.size())),
                static_cast<int64_t>(members[k].text.size()));
    }
  }
  return out.Bytes();
}

std::string ReadCurrent(TPKZIPStream& zip) {
  std::string text;
  char buf[7];  // small blocks exercise repeated reads
  int64_t n;
  while ((n = zip.Read(buf, sizeof buf)) > 0) text.append(buf, static_cast<size_t>(n));
  return text;
}

TEST(PKZIPStream, WrittenArchiveReadsBackMemberByMember) {
  TMemoryStream archive(WriteArchive({{"a.txt", "first member"}, {"dir\\b.txt", "second"}, {"c", ""}}));
  TPKZIPStream zip(&archive);
  ASSERT_TRUE(zip.BeginReading());
  EXPECT_TRUE(zip.CurrentFileOpened());
  EXPECT_EQ(ReadCurrent(zip), "first member");

  std::vector<std::string> list;
  ASSERT_TRUE(zip.GetFileList(list));
  EXPECT_EQ(list, (std::vector<std::string>{"a.txt", "dir\\b.txt", "c"}));

  // "\" stands for "/" and ASCII letter case does not matter.
  ASSERT_TRUE(zip.LocateFile("DIR\\B.TXT"));
  EXPECT_FALSE(zip.CurrentFileOpened());
  EXPECT_EQ(zip.GetCurrentFileName(), "dir\\b.txt");
  EXPECT_EQ(ReadCurrent(zip), "second");
  EXPECT_FALSE(zip.LocateFile("missing.txt"));

  ASSERT_TRUE(zip.GoToFirstFile());
  EXPECT_EQ(zip.GetCurrentFileName(), "a.txt");
  EXPECT_TRUE(zip.GoToNextFile());
  EXPECT_TRUE(zip.GoToNextFile());
  EXPECT_FALSE(zip.GoToNextFile());
}

TEST(PKZIPStream, SeparatorsAreConvertedOnlyForFurtherMembers) {
  // BeginWriting keeps the name as given; NewFileInZIP stores "/". The adaptor turns "/" back
  // into "\" when it reports names, so look at the stored bytes.
  TMemoryStream archive(WriteArchive({{"x\\first.txt", "1"}, {"y\\second.txt", "2"}}));
  const std::string& bytes = archive.Bytes();
  EXPECT_NE(bytes.find("x\\first.txt"), std::string::npos);
  EXPECT_NE(bytes.find("y/second.txt"), std::string::npos);
  EXPECT_EQ(bytes.find("y\\second.txt"), std::string::npos);
}

TEST(PKZIPStream, CompressionLevelIsKeptForLaterMembers) {
  TMemoryStream idle;
  TPKZIPStream unused(&idle);
  EXPECT_EQ(unused.ComprLevel(), -1);
  EXPECT_FALSE(unused.NewFileInZIP("x"));  // no archive was begun

  // Deflate at level 8 or 9 sets bit 1 of the general-purpose flag ("maximum compression").
  TMemoryStream archive(WriteArchive({{"one", std::string(500, 'a')}, {"two", std::string(500, 'b')}}, 9));
  TPKZIPStream zip(&archive);
  ASSERT_TRUE(zip.BeginReading());
  ASSERT_TRUE(zip.LocateFile("two"));
  // The adaptor hides the handle; read the flag straight from the local header of "two".
  const std::string& b = archive.Bytes();
  size_t second = b.find("PK\x03\x04", 4);
  ASSERT_NE(second, std::string::npos);
  const unsigned flag = static_cast<unsigned char>(b[second + 6]) | (static_cast<unsigned char>(b[second + 7]) << 8);
  EXPECT_EQ(flag & 6u, 2u);
}

TEST(PKZIPStream, SeekAlwaysAnswersZero) {
  TMemoryStream archive(WriteArchive({{"a", "abc"}}));
  TPKZIPStream zip(&archive);
  ASSERT_TRUE(zip.BeginReading());
  EXPECT_EQ(zip.Seek(10, soBeginning), 0);
  EXPECT_EQ(zip.Seek(-3, soEnd), 0);
  EXPECT_EQ(zip.Size(), 0);
  EXPECT_EQ(zip.Position(), 0);
}

TEST(PKZIPStream, EmptyOrForeignArchivesAreRefused) {
  // An archive without members is its end-of-central-directory record alone.
  TMemoryStream noMembers(std::string("PK\x05\x06", 4) + std::string(18, '\0'));
  TPKZIPStream zip(&noMembers);
  EXPECT_FALSE(zip.BeginReading());
  std::vector<std::string> list{"stale"};
  EXPECT_FALSE(zip.GetFileList(list));
  EXPECT_TRUE(list.empty());

  TMemoryStream text(std::string("not an archive at all"));
  TPKZIPStream foreign(&text);
  EXPECT_FALSE(foreign.BeginReading());
  char buf[4];
  EXPECT_EQ(foreign.Read(buf, 4), 0);
}

TEST(PKZIPStream, OnlyEmptyNamesGiveNoFileList) {
  TMemoryStream archive(WriteArchive({{"", "data"}}));
  TPKZIPStream zip(&archive);
  std::vector<std::string> list;
  zip.BeginReading();
  EXPECT_FALSE(zip.GetFileList(list));
  EXPECT_TRUE(list.empty());
}

TEST(PKZIPStream, ReaderAndWriterRolesDoNotMix) {
  TMemoryStream archive(WriteArchive({{"a", "abc"}}));
  TPKZIPStream reader(&archive);
  ASSERT_TRUE(reader.BeginReading());
  EXPECT_EQ(reader.Write("x", 1), 0);
  EXPECT_FALSE(reader.BeginWriting("b", 1));
  EXPECT_FALSE(reader.CloseCurrentFile());
  EXPECT_EQ(ReadCurrent(reader), "abc");

  TMemoryStream out;
  TPKZIPStream writer(&out);
  ASSERT_TRUE(writer.BeginWriting("a", 1));
  char buf[4];
  EXPECT_EQ(writer.Read(buf, 4), 0);
  EXPECT_FALSE(writer.BeginReading());
  TPKZIPStream noStream(nullptr);
  EXPECT_FALSE(noStream.BeginReading());
  EXPECT_FALSE(noStream.BeginWriting("a", 1));
}

TEST(LoadZipFileLines, ReadsTheFirstMemberAsTextLines) {
  ScratchDir dir;
  WriteBytes(dir / "g.zip", WriteArchive({{"grid.txt", "\xEF\xBB\xBFone\r\ntwo\nthree\rfour"}, {"other.txt", "x"}}));
  std::vector<std::string> lines;
  ASSERT_TRUE(LoadZipFileLines(dir / "g.zip", lines));
  EXPECT_EQ(lines, (std::vector<std::string>{"one", "two", "three", "four"}));

  // Windows-1251 without a byte-order mark becomes UTF-8.
  WriteBytes(dir / "c.zip", WriteArchive({{"c.txt", "\xC3\xE5\xEE\xE8\xE4\r\n"}}));
  ASSERT_TRUE(LoadZipFileLines(dir / "c.zip", lines));
  EXPECT_EQ(lines, (std::vector<std::string>{"Геоид"}));
}

// A member of 4 MB that packs into a few kilobytes: the lines come as the member inflates, so a
// caller that stops after a few lines never holds (or inflates) the whole member.
TEST(ZipTextLineReader, InflatesOnlyAsFarAsTheLinesRead) {
  ScratchDir dir;
  std::string text;
  while (text.size() < (size_t{4} << 20)) text += "50 20 1\r\n";
  WriteBytes(dir / "big.zip", WriteArchive({{"big.txt", text}}, 9));
  TZipTextLineReader reader;
  ASSERT_TRUE(reader.Open(dir / "big.zip"));
  std::string line;
  for (int k = 0; k < 3; ++k) {
    ASSERT_TRUE(reader.ReadLine(line));
    EXPECT_EQ(line, "50 20 1");
  }
  EXPECT_GT(reader.BytesInflated(), 0);
  EXPECT_LE(reader.BytesInflated(), int64_t{1} << 17);
  size_t count = 3;
  while (reader.ReadLine(line)) ++count;
  EXPECT_EQ(count, text.size() / 9);
  EXPECT_EQ(reader.BytesInflated(), static_cast<int64_t>(text.size()));
  TZipTextLineReader foreign;
  WriteBytes(dir / "plain.zip", "no archive\n");
  EXPECT_FALSE(foreign.Open(dir / "plain.zip"));
  EXPECT_FALSE(foreign.ReadLine(line));
}

TEST(LoadZipFileLines, MissingOrForeignFilesLeaveTheLinesAlone) {
  ScratchDir dir;
  std::vector<std::string> lines{"kept"};
  EXPECT_FALSE(LoadZipFileLines(dir / "missing.zip", lines));
  WriteBytes(dir / "plain.zip", "plain text, no archive\n");
  EXPECT_FALSE(LoadZipFileLines(dir / "plain.zip", lines));
  EXPECT_EQ(lines, std::vector<std::string>{"kept"});
}

TEST(LoadZipFileLines, DamagedMemberStillLoadsWhatCameBefore) {
  ScratchDir dir;
  std::string text;
  for (int k = 0; k < 3000; ++k) text += "line " + std::to_string(k * 7919 % 10007) + "\n";
  std::string bytes = WriteArchive({{"t.txt", text}}, 9);
  // Spoil the compressed data in the middle of the member (after its 30-byte header and name).
  for (size_t k = 400; k < 420; ++k) bytes[k] = static_cast<char>(bytes[k] ^ 0x5A);
  WriteBytes(dir / "bad.zip", bytes);
  std::vector<std::string> lines{"old"};
  EXPECT_TRUE(LoadZipFileLines(dir / "bad.zip", lines));
  EXPECT_NE(lines, std::vector<std::string>{"old"});
}

}  // namespace
}  // namespace pelorin
