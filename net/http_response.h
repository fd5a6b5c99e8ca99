// Reading an HTTP/1.x response from the bytes of a connection, in whatever pieces they arrive:
// the head (status line, Content-Length, Last-Modified, Transfer-Encoding), then the body framed by
// Content-Length, by chunks, or by the server closing the connection.
//
// Plain C++ without a socket, so that it can be fed bytes directly.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace pelorin {

class THttpResponseParser {
 public:
  // Body bytes as they are decoded; false stops the response (the reason is the sink's).
  using BodySink = std::function<bool(std::string_view bytes, std::string& error)>;
  // Called once the head is read; a non-empty text refuses the response with that reason.
  using HeadCheck = std::function<std::string(const THttpResponseParser&)>;

  // maxBodyBytes: a body longer than this is refused, announced or not.
  explicit THttpResponseParser(int64_t maxBodyBytes);

  void SetBodySink(BodySink sink) { sink_ = std::move(sink); }
  void SetHeadCheck(HeadCheck check) { headCheck_ = std::move(check); }

  // Takes the next received bytes. False once the response has failed; bytes after a complete
  // response are ignored.
  bool Feed(std::string_view bytes);
  // The server closed the connection: completes a body that runs to the close, fails anything
  // that was still waiting for bytes.
  void FinishAtClose();

  bool HeadComplete() const { return state_ != State::Head; }
  bool Complete() const { return state_ == State::Done; }
  bool Failed() const { return state_ == State::Failed; }
  // Why the response failed (English, for logs and the command line).
  const std::string& Error() const { return error_; }

  int ResultCode() const { return resultCode_; }  // 0 before a status line was read
  const std::string& ResultString() const { return resultString_; }
  int64_t ContentLength() const { return contentLength_; }  // -1 when the head gives none
  bool Chunked() const { return chunked_; }
  int64_t LastModified() const { return lastModified_; }  // seconds since 1970 UTC; 0 when absent
  const std::vector<std::string>& Header() const { return header_; }
  int64_t BodyBytes() const { return bodyBytes_; }

  // The head may not grow beyond this before its empty line.
  static constexpr size_t kMaxHeadBytes = 64 * 1024;

 private:
  enum class State { Head, Body, Done, Failed };
  enum class ChunkState { Size, Data, DataEnd, Trailer };

  void Fail(std::string reason);
  void FeedHead(std::string_view bytes);
  bool ParseHead(std::string_view head);
  bool ParseStatusLine(const std::string& line);
  bool ParseHeaderLine(const std::string& line);
  void StartBody();
  void FeedBody(std::string_view bytes);
  void FeedChunked(std::string_view bytes);
  bool TakeChunkLine(std::string_view& bytes, std::string& line);
  bool ParseChunkSize(const std::string& line);
  bool Deliver(std::string_view bytes);

  int64_t maxBodyBytes_;
  BodySink sink_;
  HeadCheck headCheck_;
  State state_ = State::Head;
  std::string error_;
  std::string pending_;  // head bytes, or a chunk-size or trailer line, waiting for their end

  int resultCode_ = 0;
  std::string resultString_;
  int64_t contentLength_ = -1;
  bool chunked_ = false;
  int64_t lastModified_ = 0;
  std::vector<std::string> header_;
  int64_t bodyBytes_ = 0;

  ChunkState chunkState_ = ChunkState::Size;
  int64_t chunkLeft_ = 0;
};

// "Wed, 21 Oct 2015 07:28:00 GMT" -> seconds since 1970 UTC; 0 when it cannot be read.
int64_t ParseHttpDate(std::string_view text);

}  // namespace pelorin
