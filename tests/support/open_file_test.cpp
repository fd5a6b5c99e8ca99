#include "support/open_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "grids/ntv2.h"
#include "support/byte_stream.h"
#include "support/text_file.h"
#include "tests/common/temp_dir.h"

namespace pelorin {
namespace {

// A folder opens with fopen on this platform; every reader must take it for a file it cannot read,
// never for an empty one.
TEST(OpenFile, EveryReaderRefusesAFolderAndReadsAFile) {
  TempDir dir;
  const std::string file = dir.File("a.txt");
  std::ofstream(file, std::ios::binary) << "x\r\n";
  for (const std::string name : {"folder", "folder.gsb", "folder.gst"})
    std::filesystem::create_directory(dir.File(name));

  std::FILE* f = OpenFileForReading(file);
  ASSERT_NE(f, nullptr);
  std::fclose(f);
  EXPECT_EQ(OpenFileForReading(dir.File("folder")), nullptr);
  EXPECT_EQ(OpenFileForReading(dir.File("missing")), nullptr);

  TFileStream stream;
  EXPECT_TRUE(stream.OpenRead(file));
  EXPECT_FALSE(stream.OpenRead(dir.File("folder")));
  TextLineReader reader;
  EXPECT_FALSE(reader.Open(dir.File("folder")));
  EXPECT_TRUE(reader.Open(file));

  for (const std::string name : {"folder.gsb", "folder.gst"}) {
    TGeoGrid grid;
    grid.SetFileName(dir.File(name));
    EXPECT_EQ(grid.LoadResult(), kGridCannotRead) << name;
  }
}

}  // namespace
}  // namespace pelorin
