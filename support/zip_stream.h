// The ZIP container stream: reads the members of a ZIP archive held in another stream, or writes a
// new archive into another stream member by member. The archive work is minizip's; this adaptor
// gives minizip the underlying stream through its I/O function table (no temporary files).
//
// Names handed to or returned by the adaptor use "\" as the separator; inside the archive "/".
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "support/byte_stream.h"
#include "support/text_file.h"

namespace pelorin {

class TPKZIPStream : public TByteStream {
 public:
  // Strm holds (or will receive) the archive; it is not owned and must outlive the adaptor.
  explicit TPKZIPStream(TByteStream* Strm);
  // Closes a reader; finishes a writer's archive (central directory and the archive comment).
  ~TPKZIPStream() override;
  TPKZIPStream(const TPKZIPStream&) = delete;
  TPKZIPStream& operator=(const TPKZIPStream&) = delete;

  // Reader. Opens the archive over the stream (rewound to 0) and its first member.
  bool BeginReading();
  bool GoToFirstFile();
  bool GoToNextFile();
  // Case-insensitive (ASCII) look-up; "\" in the name stands for "/".
  bool LocateFile(const std::string& FileName);
  std::string GetCurrentFileName();
  // Every non-empty member name in archive order; true when at least one was found.
  bool GetFileList(std::vector<std::string>& List);

  // Writer. Creates an archive over the stream (rewound to 0) with a first member named
  // FileNameInZIP exactly as given, deflated at ComprLevel (-1 = zlib's default level).
  bool BeginWriting(const std::string& FileNameInZIP, int ComprLevel);
  // A further member ("\" becomes "/"), deflated at the level BeginWriting stored.
  bool NewFileInZIP(const std::string& FileNameInZIP);
  // Closes the member being written; false on a reader or when nothing was closed.
  bool CloseCurrentFile();
  // Finishes the archive now and reports whether it was written whole (the destructor otherwise).
  bool FinishWriting();

  // Decompressed bytes of the current member (opened on demand); 0 at its end or on an error.
  int64_t Read(void* Buffer, int64_t Count) override;
  // Count when the open member accepted the bytes, else 0.
  int64_t Write(const void* Buffer, int64_t Count) override;
  // The adaptor cannot be positioned: always 0, so its position and size read as 0.
  int64_t Seek(int64_t Offset, TSeekOrigin Origin) override;

  bool CurrentFileOpened() const { return FCurrentFileOpened; }
  int ComprLevel() const { return FComprLevel; }

 private:
  bool IsReader() const { return FUnzFile != nullptr && FZipFile == nullptr; }
  bool IsWriter() const { return FZipFile != nullptr && FUnzFile == nullptr; }

  TByteStream* FStrm;
  void* FUnzFile = nullptr;
  void* FZipFile = nullptr;
  bool FCurrentFileOpened = false;
  int FComprLevel = -1;
};

// The text lines of a ZIP file's first member, one at a time, inflated as they are read (by the
// text-file reader's rules: byte-order mark, UTF-8 or Windows-1251; CR LF, LF or CR end a line).
// A member damaged part-way ends after the lines read before the damage.
class TZipTextLineReader {
 public:
  TZipTextLineReader() = default;
  TZipTextLineReader(const TZipTextLineReader&) = delete;
  TZipTextLineReader& operator=(const TZipTextLineReader&) = delete;
  // False when the file is missing or holds no readable archive.
  bool Open(const std::string& FileName);
  bool ReadLine(std::string& line) { return open_ && lines_.ReadLine(line); }
  // Decompressed bytes taken from the member so far.
  int64_t BytesInflated() const { return inflated_; }

 private:
  TFileStream file_;
  std::unique_ptr<TPKZIPStream> zip_;
  TextLineReader lines_;
  bool open_ = false;
  int64_t inflated_ = 0;
};

// The first member of a ZIP file as text lines, all of them. False, with Lines untouched, when the
// file is missing or holds no readable archive; a member damaged part-way yields the lines read
// before the damage.
bool LoadZipFileLines(const std::string& FileName, std::vector<std::string>& Lines);

// Splits text bytes into lines by the same rules as the text-file reader.
std::vector<std::string> SplitTextBytesIntoLines(const std::string& bytes);

}  // namespace pelorin
