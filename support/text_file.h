// Reading text files (byte-order mark, UTF-16 told by its NUL bytes, UTF-8, Windows-1251 fallback;
// CR LF, LF or CR end a line)
// and writing files atomically (a temporary file in the same folder renamed over the target).
#pragma once

#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace pelorin {

// UTF-8 text of one line or file: valid UTF-8 passes unchanged, anything else is Windows-1251.
std::string DecodeSingleByteOrUtf8(std::string_view bytes);
bool IsValidUtf8(std::string_view bytes);
std::string Cp1251ToUtf8(std::string_view bytes);
// UTF-8 to Windows-1251 where every character has a place there (used by coding, whose
// arithmetic works on single bytes); characters outside the code page become '?'.
std::string Utf8ToCp1251(std::string_view text);

// How a text file's bytes make characters, as the line reader tells it from the file's first bytes:
// a byte-order mark (UTF-8, UTF-16 little- or big-endian), UTF-16 told by its NUL bytes, or else
// bytes, of which each line is UTF-8 when it is valid UTF-8 and Windows-1251 when not.
enum class TTextUnits { Bytes, Utf8, Utf16LE, Utf16BE };
struct TTextEncoding {
  TTextUnits units = TTextUnits::Bytes;
  size_t markBytes = 0;  // the byte-order mark's length, 0 without one
  size_t UnitBytes() const { return units == TTextUnits::Utf16LE || units == TTextUnits::Utf16BE ? 2 : 1; }
};
// How many of a file's first bytes the reader looks at to tell UTF-16 without a mark.
inline constexpr size_t kTextEncodingProbeBytes = size_t{1} << 16;
// The encoding of a file whose first bytes (up to kTextEncodingProbeBytes of them) these are.
TTextEncoding DetectTextEncoding(std::string_view firstBytes);

// Where one line lies in a text's bytes: its characters from `begin` to `textEnd`, its line end
// (CR LF, LF or CR; none for a last line without one) from `textEnd` to `end`.
struct TTextLineSpan {
  size_t begin = 0, textEnd = 0, end = 0;
};
// The lines of the bytes, split as TextLineReader splits a file (the mark, when the encoding
// names one, comes before the first line; a last odd byte of UTF-16 belongs to no line).
std::vector<TTextLineSpan> SplitTextLines(std::string_view bytes, const TTextEncoding& encoding);
// A line's characters (the bytes of a span's text) as UTF-8, as TextLineReader gives that line.
std::string DecodeTextLine(std::string_view text, TTextUnits units);
// UTF-8 text in UTF-16 units of that order (Utf16LE or Utf16BE), as bytes; a byte that starts no
// UTF-8 character becomes a unit of its own.
std::string EncodeUtf16(std::string_view utf8, TTextUnits order);

// Streams the lines of a text file without holding the file in memory.
class TextLineReader {
 public:
  TextLineReader() = default;
  ~TextLineReader();
  TextLineReader(const TextLineReader&) = delete;
  TextLineReader& operator=(const TextLineReader&) = delete;

  bool Open(const std::string& path);
  // Reads from an already open stream (not closed by the reader), e.g. stdin.
  void Attach(std::FILE* stream);
  // Reads from a source of bytes (an inflating ZIP member): up to n bytes into the buffer, the
  // count returned; 0 at the end, negative on an error.
  using ByteSource = std::function<int64_t(unsigned char* buffer, size_t n)>;
  void AttachSource(ByteSource source);
  // Next line as UTF-8 without its line end; false at the end of the file.
  bool ReadLine(std::string& line);
  // For callers that use only the beginning of a trimmed line: of a line that grows to `bytes`,
  // the blanks and control characters before its first other character are dropped, and of the
  // rest the first `bytes` (whole characters; UTF-16 files count code units) are kept; the line
  // still ends at its own line end. Memory then stays bounded however long a line of the file is.
  // A limit of 0 keeps whole lines.
  void LimitLineBytes(size_t bytes) { lineLimit_ = bytes; }
  // Lines read so far of which LimitLineBytes dropped more than blanks and control characters.
  int64_t LinesCut() const { return linesCut_; }
  bool ReadError() const { return readError_; }
  // Bytes consumed so far (for progress displays); counts whole buffers read ahead minus the rest.
  int64_t BytesConsumed() const { return consumed_ - static_cast<int64_t>(len_ - pos_); }

 private:
  bool FillBuffer();
  bool NextRawByte(unsigned char& c);
  bool ReadRawLine(std::string& raw);
  // Applies lineLimit_ to a growing line; true when the rest of the line is to be skipped.
  // `cut` is set when characters other than blanks were dropped.
  template <typename Text>
  bool LineFull(Text& line, bool& cut) const;
  void DetectBom();
  enum class Encoding { Auto, Utf8, Utf16LE, Utf16BE };

  std::FILE* file_ = nullptr;
  ByteSource source_;
  bool owned_ = false;
  bool readError_ = false;
  bool bomChecked_ = false;
  Encoding encoding_ = Encoding::Auto;
  std::vector<unsigned char> buffer_;
  size_t pos_ = 0, len_ = 0;
  bool pendingCR_ = false;
  int64_t consumed_ = 0;
  size_t lineLimit_ = 0;
  int64_t linesCut_ = 0;
};

// All lines of a text file; false when the file cannot be opened or read.
bool ReadTextFileLines(const std::string& path, std::vector<std::string>& lines);
// Whole file as bytes; false when it cannot be read.
bool ReadBinaryFile(const std::string& path, std::string& bytes);
bool FileExists(const std::string& path);

// Writes a file whole into a temporary file in the target's folder and renames it over the target
// on Commit; a writer destroyed without Commit removes its temporary file and leaves the target
// alone. The temporary file has no name while it is written (O_TMPFILE), so a process that is
// killed or interrupted leaves nothing behind; it is given a name only when complete, and renamed
// over the target at once. Where the file system offers no unnamed file, the temporary file is
// named from the start (".NAME.tmpXXXXXX") and listed for removal on SIGINT, SIGTERM and SIGHUP
// (support/interrupted_writes.h).
class AtomicFileWriter {
 public:
  AtomicFileWriter() = default;
  ~AtomicFileWriter();
  AtomicFileWriter(const AtomicFileWriter&) = delete;
  AtomicFileWriter& operator=(const AtomicFileWriter&) = delete;

  bool Open(const std::string& path);
  bool Write(std::string_view bytes);
  // Writes the line and the line end (CR LF unless changed).
  bool WriteLine(std::string_view line);
  void SetLineEnd(std::string_view eol) { eol_ = eol; }
  // Flushes, syncs and renames; false (target untouched) on any failure so far.
  bool Commit();
  void Abandon();
  bool Failed() const { return failed_; }
  // The system's reason for the failure ("No space left on device"); empty while nothing failed.
  std::string FailureReason() const;

 private:
  bool Fail(int error);
  bool FlushBuffer();
  bool WriteToFile(const char* data, size_t count);
  void StartWriteback();
  bool NameUnnamedFile();
  void ForgetTemporaryName();

  int fd_ = -1;
  std::string target_, temp_;  // temp_: the temporary file's name, once it has one
  int listedSlot_ = -1;        // its slot in the list of files a signal removes
  bool unnamed_ = false;       // the file was opened without a name
  int error_ = 0;              // errno of the first failure
  std::string eol_ = "\r\n";
  bool failed_ = false;
  std::vector<char> buffer_;  // what has not gone to the file yet
  size_t buffered_ = 0;
  int64_t inFile_ = 0;            // bytes handed to the file
  int64_t writebackStarted_ = 0;  // bytes the system was asked to start writing to the disk
};

// The system's reason for the last failed atomic write of this thread ("No space left on device",
// "File too large"), for the message that names the file; empty when the last write went through or
// failed before it reached the file system.
std::string LastWriteFailure();
// ": REASON", or nothing when there is no reason, to follow a message that names the file.
std::string WriteFailureSuffix();
// "cannot write PATH: REASON" (without ": REASON" when there is none).
std::string CannotWriteText(const std::string& path);
// Forgets the last failure's reason, before a call that may fail before it writes anything.
void ClearLastWriteFailure();

// Test seam: the faults a full disk or an unwritable folder would cause, made to happen in the
// atomic writer on demand (a root process cannot be kept out of a folder by its permissions), and
// a source file whose reading fails part-way (a removed medium, a broken network share).
// Each write fault gives the reason the system would give. Nothing is installed in the programs;
// a test installs faults for a scope with TScopedWriteFaults.
struct TWriteFaults {
  bool tempFileFails = false;   // the temporary file cannot be created ("Permission denied")
  int64_t diskFullAfter = -1;   // bytes a temporary file takes before the disk is full; -1 never
  bool renameFails = false;     // the finished file cannot replace the target ("Operation not permitted")
  int64_t readFailsAfter = -1;  // bytes a file read by TextLineReader gives before a read error; -1 never
  bool noUnnamedFile = false;   // the file system offers no unnamed temporary file (O_TMPFILE)
};
// Installs the faults the atomic writer and TextLineReader take from now on (not owned: they must
// outlive their installation); nullptr installs none.
void SetWriteFaults(const TWriteFaults* faults);
const TWriteFaults* CurrentWriteFaults();

// Installs a copy of the faults for the lifetime of a scope and then puts back what was installed
// before, also when a test leaves the scope early.
class TScopedWriteFaults {
 public:
  explicit TScopedWriteFaults(const TWriteFaults& faults);
  ~TScopedWriteFaults();
  TScopedWriteFaults(const TScopedWriteFaults&) = delete;
  TScopedWriteFaults& operator=(const TScopedWriteFaults&) = delete;

 private:
  TWriteFaults faults_;
  const TWriteFaults* previous_;
};

bool WriteFileAtomic(const std::string& path, std::string_view bytes);
// Lines joined with CR LF (each line ends with one).
bool WriteTextLinesAtomic(const std::string& path, const std::vector<std::string>& lines);

}  // namespace pelorin
