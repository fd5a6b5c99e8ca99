// A minimal HTTP/1.1 GET client on an asynchronous TCP socket. It keeps the caller's event loop
// running while it waits, so a window stays responsive during a download.
#pragma once

#include <QObject>
#include <QTcpSocket>

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "net/http_response.h"

namespace pelorin {

// An http:// URL taken apart. Only plain HTTP is spoken; the port is 80 unless the URL names one.
struct THttpUrl {
  std::string host;  // name or address to connect to (IPv6 without brackets)
  int port = 80;
  std::string hostHeader;  // as written in the URL, with the port when one is given
  std::string path;        // from the first "/" on; "/" when the URL has none
};

// False with a reason for anything but a well-formed http:// URL (https:// is refused by name).
bool ParseHttpUrl(const std::string& url, THttpUrl& parsed, std::string& error);

// The request path may not be longer than this.
constexpr size_t kMaxRequestPathBytes = 1024;

// Receives at most this many bytes from the socket at a time.
constexpr int64_t kReceiveChunkBytes = 0x40000;

class THTTPClient : public QObject {
  Q_OBJECT

 public:
  explicit THTTPClient(QObject* parent = nullptr);
  ~THTTPClient() override;

  // Fetches the URL. True when the whole body arrived with status 200 within the time-out, without
  // a socket error or a cancel. Without a body sink the body is kept in Body.
  bool GET(const std::string& aURL);

  void SetTimeout(std::chrono::milliseconds timeout) { timeout_ = timeout; }
  void SetMaxBytes(int64_t maxBytes) { maxBytes_ = maxBytes; }
  // Body bytes as they arrive, only for a status 200 answer; false stops the download.
  void SetBodySink(THttpResponseParser::BodySink sink) { sink_ = std::move(sink); }
  // Called after each change of Status (the texts are translated).
  void SetProgressListener(std::function<void(const std::string&)> listener) { listener_ = std::move(listener); }
  // Polled while waiting; true ends the wait as a cancel.
  void SetCancelQuery(std::function<bool()> query) { cancelQuery_ = std::move(query); }

  // Why the last GET failed (English); empty after a success.
  const std::string& Error() const { return error_; }

  std::string URL;      // the request URL, then the path sent in the request line
  std::string Command;  // "GET"
  int64_t Total = 0;    // bytes received in this request
  std::vector<std::string> Header;
  std::string Body;            // the body when no sink is set
  bool Cancel = false;         // a caller may set it to end the wait
  std::string Status;          // last progress text
  int64_t LastModified = 0;    // seconds since 1970 UTC; 0 when the answer gives none
  int64_t ContentLength = -1;  // -1 when the answer gives none
  int ResultCode = 0;
  std::string ResultString;

 signals:
  void ended();

 private:
  bool Request(const std::string& command, const std::string& url);
  void Wait();
  bool CancelRequested() const;
  void SetStatus(const std::string& status);
  void Finish(std::string error);
  std::string CheckHead(const THttpResponseParser& parser);
  std::string ReceivedText() const;

  void OnConnected();
  void OnReadyRead();
  void OnDisconnected();
  void OnError(QAbstractSocket::SocketError error);

  QTcpSocket* socket_;
  std::unique_ptr<THttpResponseParser> parser_;
  THttpResponseParser::BodySink sink_;
  std::function<void(const std::string&)> listener_;
  std::function<bool()> cancelQuery_;
  std::chrono::milliseconds timeout_{30000};
  int64_t maxBytes_ = 512LL * 1024 * 1024;
  THttpUrl target_;
  std::string error_;
  bool finished_ = false;
  bool failed_ = false;
};

}  // namespace pelorin
