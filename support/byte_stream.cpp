// Memory and file byte streams behind the ZIP container stream and the grid readers.
#include "support/byte_stream.h"

#include <algorithm>
#include <cstring>

#include "support/open_file.h"

namespace pelorin {

int64_t TByteStream::Size() {
  int64_t here = Position();
  // A stream that cannot tell its position could not be put back, so the end is not sought at all.
  if (here < 0) return -1;
  int64_t end = Seek(0, soEnd);
  Seek(here, soBeginning);
  return end;
}

int64_t TMemoryStream::Read(void* buffer, int64_t count) {
  // Seek may leave the position past the end; this test keeps the count below from going negative.
  if (count <= 0 || pos_ >= static_cast<int64_t>(data_.size())) return 0;
  int64_t n = std::min<int64_t>(count, static_cast<int64_t>(data_.size()) - pos_);
  std::memcpy(buffer, data_.data() + pos_, static_cast<size_t>(n));
  pos_ += n;
  return n;
}

int64_t TMemoryStream::Write(const void* buffer, int64_t count) {
  if (count <= 0) return 0;
  size_t end = static_cast<size_t>(pos_ + count);
  // Writing after a seek past the end fills the gap with zero bytes: 4 bytes held, position 10 and
  // 3 bytes written give a size of 13, with bytes 4 to 9 zero.
  if (end > data_.size()) data_.resize(end, '\0');
  std::memcpy(data_.data() + pos_, buffer, static_cast<size_t>(count));
  pos_ += count;
  return count;
}

int64_t TMemoryStream::Seek(int64_t offset, TSeekOrigin origin) {
  int64_t base = origin == soBeginning ? 0 : origin == soCurrent ? pos_ : static_cast<int64_t>(data_.size());
  int64_t target = base + offset;
  // A refused move leaves the position where it was.
  if (target < 0) return -1;
  pos_ = target;
  return pos_;
}

TFileStream::~TFileStream() { Close(); }

bool TFileStream::OpenRead(const std::string& path) {
  // Releases the handle of a file opened earlier through the same object.
  Close();
  file_ = OpenFileForReading(path);
  return file_ != nullptr;
}

bool TFileStream::Create(const std::string& path) {
  Close();
  // Empties an existing file and allows reading back, but C stdio needs a seek between a write and
  // a following read.
  file_ = std::fopen(path.c_str(), "w+b");
  return file_ != nullptr;
}

void TFileStream::Close() {
  if (file_) std::fclose(file_);
  // Cleared so that a second Close, or the destructor after it, does not close the handle twice.
  file_ = nullptr;
}

int64_t TFileStream::Read(void* buffer, int64_t count) {
  if (!file_ || count <= 0) return 0;
  return static_cast<int64_t>(std::fread(buffer, 1, static_cast<size_t>(count), file_));
}

int64_t TFileStream::Write(const void* buffer, int64_t count) {
  if (!file_ || count <= 0) return 0;
  return static_cast<int64_t>(std::fwrite(buffer, 1, static_cast<size_t>(count), file_));
}

int64_t TFileStream::Seek(int64_t offset, TSeekOrigin origin) {
  if (!file_) return -1;
  int whence = origin == soBeginning ? SEEK_SET : origin == soCurrent ? SEEK_CUR : SEEK_END;
  if (fseeko(file_, static_cast<off_t>(offset), whence) != 0) return -1;
  return static_cast<int64_t>(ftello(file_));
}

}  // namespace pelorin
