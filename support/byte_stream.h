// A small byte-stream interface (read, write, seek) with a memory and a file implementation; the
// ZIP container stream works over any of them.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

namespace pelorin {

enum TSeekOrigin { soBeginning = 0, soCurrent = 1, soEnd = 2 };

class TByteStream {
 public:
  virtual ~TByteStream() = default;
  // Up to count bytes; returns how many were read (0 at the end or on an error).
  virtual int64_t Read(void* buffer, int64_t count) = 0;
  // Returns how many bytes were written (fewer than count on an error).
  virtual int64_t Write(const void* buffer, int64_t count) = 0;
  // Moves the position; returns the new position, or -1 when the move is impossible.
  virtual int64_t Seek(int64_t offset, TSeekOrigin origin) = 0;

  int64_t Position() { return Seek(0, soCurrent); }
  // Size by seeking to the end and back; -1 when the stream cannot tell.
  int64_t Size();
};

// Bytes held in memory; writing past the end extends it, seeking past the end is allowed.
class TMemoryStream : public TByteStream {
 public:
  TMemoryStream() = default;
  explicit TMemoryStream(std::string bytes) : data_(std::move(bytes)) {}
  int64_t Read(void* buffer, int64_t count) override;
  int64_t Write(const void* buffer, int64_t count) override;
  int64_t Seek(int64_t offset, TSeekOrigin origin) override;
  const std::string& Bytes() const { return data_; }
  std::string& Bytes() { return data_; }

 private:
  std::string data_;
  int64_t pos_ = 0;
};

// A file opened read-only (the normal case for grids and archives) or created for writing.
class TFileStream : public TByteStream {
 public:
  TFileStream() = default;
  ~TFileStream() override;
  TFileStream(const TFileStream&) = delete;
  TFileStream& operator=(const TFileStream&) = delete;

  bool OpenRead(const std::string& path);
  bool Create(const std::string& path);
  bool IsOpen() const { return file_ != nullptr; }
  void Close();
  int64_t Read(void* buffer, int64_t count) override;
  int64_t Write(const void* buffer, int64_t count) override;
  int64_t Seek(int64_t offset, TSeekOrigin origin) override;

 private:
  std::FILE* file_ = nullptr;
};

}  // namespace pelorin
