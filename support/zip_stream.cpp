// The ZIP container stream over minizip and zlib. minizip is given the underlying byte stream
// through its 64-bit I/O function table, so archives are read from and written to any stream
// (a file, a memory buffer) without temporary files.
//
// A violated precondition (reading from a writer, writing to a reader, no underlying stream) is
// answered with a failure result: the caller reports it, and the process goes on.
#include "support/zip_stream.h"

#include <unzip.h>
#include <zip.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "support/text_file.h"

namespace pelorin {
namespace {

constexpr const char* kArchiveComment = "Written by Morvane";

TByteStream* AsStream(voidpf stream) { return static_cast<TByteStream*>(stream); }

// The opaque pointer is the TByteStream itself and is handed back as the stream handle, so the
// other callbacks can cast it; the name "stream" given at opening plays no part.
voidpf ZCALLBACK OpenStream(voidpf opaque, const void*, int) { return opaque; }

uLong ZCALLBACK ReadStream(voidpf, voidpf stream, void* buf, uLong size) {
  // A negative result must not reach the unsigned return type, where it would look like a huge
  // count; as 0 it is simply a short read.
  int64_t n = AsStream(stream)->Read(buf, static_cast<int64_t>(size));
  return n > 0 ? static_cast<uLong>(n) : 0;
}

uLong ZCALLBACK WriteStream(voidpf, voidpf stream, const void* buf, uLong size) {
  int64_t n = AsStream(stream)->Write(buf, static_cast<int64_t>(size));
  return n > 0 ? static_cast<uLong>(n) : 0;
}

ZPOS64_T ZCALLBACK TellStream(voidpf, voidpf stream) {
  int64_t pos = AsStream(stream)->Position();
  return pos < 0 ? static_cast<ZPOS64_T>(-1) : static_cast<ZPOS64_T>(pos);
}

long ZCALLBACK SeekStream(voidpf, voidpf stream, ZPOS64_T offset, int origin) {
  TSeekOrigin o = origin == ZLIB_FILEFUNC_SEEK_SET ? soBeginning : origin == ZLIB_FILEFUNC_SEEK_CUR ? soCurrent : soEnd;
  // An offset above INT64_MAX would turn negative in the cast below, so it is refused first.
  // Success is reported as 0, not as the new position.
  if (offset > static_cast<ZPOS64_T>(INT64_MAX)) return -1;
  return AsStream(stream)->Seek(static_cast<int64_t>(offset), o) < 0 ? -1 : 0;
}

// The underlying stream belongs to the caller: minizip's close leaves it open.
int ZCALLBACK CloseStream(voidpf, voidpf) { return 0; }
// Failures reach minizip through the short counts and the tell and seek results of the other
// callbacks, so no separate error state is kept.
int ZCALLBACK StreamError(voidpf, voidpf) { return 0; }

// minizip copies the table when it opens an archive, so callers may pass a local one; the stream
// it points to must live until the archive is closed.
zlib_filefunc64_def FunctionTable(TByteStream* stream) {
  zlib_filefunc64_def f{};
  f.zopen64_file = OpenStream;
  f.zread_file = ReadStream;
  f.zwrite_file = WriteStream;
  f.ztell64_file = TellStream;
  f.zseek64_file = SeekStream;
  f.zclose_file = CloseStream;
  f.zerror_file = StreamError;
  f.opaque = stream;
  return f;
}

std::string Replaced(std::string s, char from, char to) {
  std::replace(s.begin(), s.end(), from, to);
  return s;
}

void RewindIfMoved(TByteStream* s) {
  if (s->Position() != 0) s->Seek(0, soBeginning);
}

}  // namespace

TPKZIPStream::TPKZIPStream(TByteStream* Strm) : FStrm(Strm) {}

// Closing a writer here still writes the archive's directory through FStrm, so the underlying
// stream must outlive this object. Call FinishWriting beforehand to learn whether that succeeded,
// since the destructor drops the result.
TPKZIPStream::~TPKZIPStream() {
  if (FUnzFile) unzClose(static_cast<unzFile>(FUnzFile));
  FUnzFile = nullptr;
  FinishWriting();
}

bool TPKZIPStream::FinishWriting() {
  if (!FZipFile) return false;
  // zipClose also finishes a member that is still open, then writes the central directory. The
  // handle is cleared even on failure, so it is not closed a second time.
  int rc = zipClose(static_cast<zipFile>(FZipFile), kArchiveComment);
  FZipFile = nullptr;
  FCurrentFileOpened = false;
  return rc == ZIP_OK;
}

bool TPKZIPStream::BeginReading() {
  // An object serves one archive in one direction: once either handle is set, another begin is
  // refused.
  if (!FStrm || FZipFile || FUnzFile) return false;
  RewindIfMoved(FStrm);
  zlib_filefunc64_def table = FunctionTable(FStrm);
  FUnzFile = unzOpen2_64("stream", &table);
  if (!FUnzFile) return false;
  // The first member is opened at once, so Read can follow directly. If that fails the result is
  // false, but the archive handle stays until the destructor closes it.
  FCurrentFileOpened = unzOpenCurrentFile(static_cast<unzFile>(FUnzFile)) == UNZ_OK;
  return FCurrentFileOpened;
}

bool TPKZIPStream::GoToFirstFile() {
  if (!IsReader()) return false;
  bool moved = unzGoToFirstFile(static_cast<unzFile>(FUnzFile)) == UNZ_OK;
  // On a reader this only clears the opened flag; the next Read then opens the member moved to,
  // and minizip drops the earlier one by itself.
  CloseCurrentFile();
  return moved;
}

bool TPKZIPStream::GoToNextFile() {
  if (!IsReader()) return false;
  bool moved = unzGoToNextFile(static_cast<unzFile>(FUnzFile)) == UNZ_OK;
  CloseCurrentFile();
  return moved;
}

bool TPKZIPStream::LocateFile(const std::string& FileName) {
  if (!IsReader()) return false;
  // Member names use slashes inside the archive, while callers may pass backslashes.
  std::string name = Replaced(FileName, '\\', '/');
  // Case sensitivity 2 is minizip's case-insensitive comparison of ASCII letters.
  bool found = unzLocateFile(static_cast<unzFile>(FUnzFile), name.c_str(), 2) == UNZ_OK;
  CloseCurrentFile();
  return found;
}

std::string TPKZIPStream::GetCurrentFileName() {
  if (!IsReader()) return {};
  char name[1024] = {};
  unz_file_info64 info;
  if (unzGetCurrentFileInfo64(static_cast<unzFile>(FUnzFile), &info, name, sizeof name, nullptr, 0, nullptr, 0) !=
      UNZ_OK)
    return {};
  // The reverse of the replacement in LocateFile: callers get backslash paths.
  return Replaced(DecodeSingleByteOrUtf8(name), '/', '\\');
}

// Walking the archive moves the current member, so select one again with GoToFirstFile or
// LocateFile before reading. Entries with no readable information or an empty name are left out,
// and an empty list gives false.
bool TPKZIPStream::GetFileList(std::vector<std::string>& List) {
  List.clear();
  if (!GoToFirstFile()) return false;
  do {
    char name[1024] = {};
    unz_file_info64 info;
    if (unzGetCurrentFileInfo64(static_cast<unzFile>(FUnzFile), &info, name, sizeof name, nullptr, 0, nullptr, 0) ==
            UNZ_OK &&
        name[0] != '\0')
      List.push_back(Replaced(DecodeSingleByteOrUtf8(name), '/', '\\'));
  } while (GoToNextFile());
  return !List.empty();
}

bool TPKZIPStream::BeginWriting(const std::string& FileNameInZIP, int ComprLevel) {
  if (!FStrm || FZipFile || FUnzFile) return false;
  RewindIfMoved(FStrm);
  zlib_filefunc64_def table = FunctionTable(FStrm);
  FZipFile = zipOpen2_64("stream", APPEND_STATUS_CREATE, nullptr, &table);
  if (!FZipFile) return false;
  zip_fileinfo info{};
  FCurrentFileOpened = zipOpenNewFileInZip(static_cast<zipFile>(FZipFile), FileNameInZIP.c_str(), &info, nullptr, 0,
                                           nullptr, 0, nullptr, Z_DEFLATED, ComprLevel) == ZIP_OK;
  // Kept for the members that NewFileInZIP adds later, which take no level of their own.
  if (FCurrentFileOpened) FComprLevel = ComprLevel;
  return FCurrentFileOpened;
}

bool TPKZIPStream::NewFileInZIP(const std::string& FileNameInZIP) {
  if (!IsWriter()) return false;
  std::string name = Replaced(FileNameInZIP, '\\', '/');
  zip_fileinfo info{};
  // minizip finishes a member that is still open before it starts the next, so CloseCurrentFile
  // need not be called in between.
  FCurrentFileOpened = zipOpenNewFileInZip(static_cast<zipFile>(FZipFile), name.c_str(), &info, nullptr, 0, nullptr, 0,
                                           nullptr, Z_DEFLATED, FComprLevel) == ZIP_OK;
  return FCurrentFileOpened;
}

bool TPKZIPStream::CloseCurrentFile() {
  // The result is true only for a writer whose member was closed properly; the moving methods of a
  // reader call this for the flag alone and ignore the result.
  bool closed = IsWriter() && zipCloseFileInZip(static_cast<zipFile>(FZipFile)) == ZIP_OK;
  FCurrentFileOpened = false;
  return closed;
}

int64_t TPKZIPStream::Read(void* Buffer, int64_t Count) {
  if (!IsReader() || Count <= 0) return 0;
  unzFile uf = static_cast<unzFile>(FUnzFile);
  // Opening is put off until the first Read after a move, so stepping through members costs no
  // decompression.
  if (!FCurrentFileOpened) {
    if (unzOpenCurrentFile(uf) != UNZ_OK) return 0;
    FCurrentFileOpened = true;
  }
  // minizip takes an unsigned count: read in blocks it can express.
  int64_t total = 0;
  char* out = static_cast<char*>(Buffer);
  while (total < Count) {
    // Blocks of at most 1 GiB also keep the count that minizip returns within an int; a request
    // for 2.5 GiB takes at least three calls.
    unsigned chunk = static_cast<unsigned>(std::min<int64_t>(Count - total, 1 << 30));
    int n = unzReadCurrentFile(uf, out + total, chunk);
    // At the member's end the bytes gathered so far are returned, possibly fewer than Count. An
    // error gives 0 even when earlier blocks had arrived.
    if (n <= 0) return n < 0 ? 0 : total;
    total += n;
  }
  return total;
}

// The result is all or nothing: Count when every block was accepted, otherwise 0, although earlier
// blocks may already be in the archive.
int64_t TPKZIPStream::Write(const void* Buffer, int64_t Count) {
  if (!IsWriter() || !FCurrentFileOpened || Count <= 0) return 0;
  const char* in = static_cast<const char*>(Buffer);
  for (int64_t done = 0; done < Count;) {
    unsigned chunk = static_cast<unsigned>(std::min<int64_t>(Count - done, 1 << 30));
    if (zipWriteInFileInZip(static_cast<zipFile>(FZipFile), in + done, chunk) != ZIP_OK) return 0;
    done += chunk;
  }
  return Count;
}

// Member data is packed and unpacked strictly in order, so no request moves anything, and the 0
// says nothing about the position.
int64_t TPKZIPStream::Seek(int64_t, TSeekOrigin) { return 0; }

std::vector<std::string> SplitTextBytesIntoLines(const std::string& bytes) {
  std::vector<std::string> lines;
  // An empty text has no lines, and fmemopen may refuse a size of zero.
  if (bytes.empty()) return lines;
  // The text-file reader's rules (byte-order mark, encodings, line ends) over the bytes in memory.
  std::FILE* f = fmemopen(const_cast<char*>(bytes.data()), bytes.size(), "rb");
  if (!f) return lines;
  TextLineReader reader;
  reader.Attach(f);
  std::string line;
  while (reader.ReadLine(line)) lines.push_back(line);
  std::fclose(f);
  return lines;
}

bool TZipTextLineReader::Open(const std::string& FileName) {
  // Cleared first, so a failed Open does not leave the reader marked open from an earlier file.
  open_ = false;
  if (!FileExists(FileName) || !file_.OpenRead(FileName)) return false;
  zip_ = std::make_unique<TPKZIPStream>(&file_);
  // BeginReading has already opened the first member; GoToFirstFile clears the flag, so the first
  // Read opens it again from its beginning.
  if (!zip_->BeginReading() || !zip_->GoToFirstFile()) {
    zip_.reset();
    return false;
  }
  // A damaged member reads as its end, as the whole-member copy took it.
  lines_.AttachSource([this](unsigned char* buffer, size_t n) -> int64_t {
    // The source captures this object and reads through zip_, so both must stay in place while
    // lines are being read.
    const int64_t got = zip_->Read(buffer, static_cast<int64_t>(n));
    // Counts unpacked bytes as they are delivered; max keeps a negative result from lowering the
    // total.
    inflated_ += std::max<int64_t>(got, 0);
    return got;
  });
  open_ = true;
  return true;
}

bool LoadZipFileLines(const std::string& FileName, std::vector<std::string>& Lines) {
  TZipTextLineReader reader;
  if (!reader.Open(FileName)) return false;
  // Cleared only after a successful Open, so on false the caller's lines are unchanged.
  Lines.clear();
  std::string line;
  while (reader.ReadLine(line)) Lines.push_back(line);
  return true;
}

}  // namespace pelorin
