// The HTTP client of the missing-file download: one GET per request, the request line and the
// HOST field as the classic minimal client sends them, the response read by THttpResponseParser.
// It waits in a local event loop (the window keeps painting and answering) until the response is
// complete, the socket fails, the caller cancels or the time-out passes.
#include "net/http_client.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

#include <cmath>

#include "support/languages.h"
#include "support/strings.h"

namespace pelorin {
namespace {

// Upper bound on how long Wait can sit in the event loop before it looks again at the cancel flag
// and the clock.
constexpr std::chrono::milliseconds kCancelPollInterval{50};

bool IsHostCharacter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '.' || c == '_';
}

// The five-digit limit keeps the value at 99999 or below, so the int cannot overflow before the
// range test. "00080" reads as 80; on failure `port` is left as it was.
bool ParsePort(std::string_view text, int& port) {
  if (text.empty() || text.size() > 5) return false;
  int value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    value = value * 10 + (c - '0');
  }
  if (value < 1 || value > 65535) return false;
  port = value;
  return true;
}

// "name", "name:port", "[v6]" or "[v6]:port".
bool ParseAuthority(std::string_view authority, THttpUrl& parsed) {
  std::string_view host = authority, port;
  // Brackets are what let a host contain colons: "[::1]:8080" gives host "::1" and port 8080.
  // Without them the first colon starts the port, so "::1" leaves an empty host and is refused.
  if (!authority.empty() && authority.front() == '[') {
    const size_t close = authority.find(']');
    if (close == std::string_view::npos) return false;
    host = authority.substr(1, close - 1);
    const std::string_view after = authority.substr(close + 1);
    if (!after.empty() && after.front() != ':') return false;
    if (!after.empty()) port = after.substr(1);
    for (char c : host)
      if (!(IsHostCharacter(c) || c == ':')) return false;
  } else {
    const size_t colon = authority.find(':');
    if (colon != std::string_view::npos) {
      host = authority.substr(0, colon);
      port = authority.substr(colon + 1);
    }
    for (char c : host)
      if (!IsHostCharacter(c)) return false;
  }
  if (host.empty()) return false;
  // The test of the last character catches "name:", whose port text is empty; ParsePort then
  // refuses it. With no colon at all, parsed.port keeps the default that ParseHttpUrl put there.
  if (!port.empty() || authority.back() == ':') {
    if (!ParsePort(port, parsed.port)) return false;
  }
  // The connection needs the bare host, while the HOST field repeats the authority as given, with
  // brackets and port.
  parsed.host = std::string(host);
  parsed.hostHeader = std::string(authority);
  return true;
}

// Whole seconds read as seconds, anything else as milliseconds: 30000 gives "30 s", 1500 gives
// "1500 ms".
std::string DurationText(std::chrono::milliseconds d) {
  if (d.count() % 1000 == 0) return std::to_string(d.count() / 1000) + " s";
  return std::to_string(d.count()) + " ms";
}

}  // namespace

bool ParseHttpUrl(const std::string& url, THttpUrl& parsed, std::string& error) {
  parsed = THttpUrl{};
  // The path goes into the request line unescaped, so a blank or line break here would split that
  // line. The unsigned type keeps bytes from 0x80 up from comparing as negative and being refused.
  for (unsigned char c : url)
    if (c <= ' ' || c == 0x7f) {
      error = "the address \"" + url + "\" holds a blank or a control character";
      return false;
    }
  if (StartsWithNoCase(url, "https://")) {
    error = "https:// addresses are not supported: the download speaks plain HTTP only (\"" + url + "\")";
    return false;
  }
  if (!StartsWithNoCase(url, "http://")) {
    error = "the address \"" + url + "\" does not begin with http://";
    return false;
  }
  const std::string rest = url.substr(7);
  const size_t slash = rest.find('/');
  const std::string authority = rest.substr(0, slash);
  if (authority.find('@') != std::string::npos) {
    error = "the address \"" + url + "\" holds a user name; sign-in is not supported";
    return false;
  }
  if (!ParseAuthority(authority, parsed)) {
    error = "the address \"" + url + "\" has no readable host or port";
    return false;
  }
  parsed.path = slash == std::string::npos ? std::string("/") : rest.substr(slash);
  if (parsed.path.size() > kMaxRequestPathBytes) {
    error = "the address \"" + url + "\" is too long";
    return false;
  }
  return true;
}

THTTPClient::THTTPClient(QObject* parent) : QObject(parent), socket_(new QTcpSocket(this)) {
  connect(socket_, &QTcpSocket::connected, this, &THTTPClient::OnConnected);
  connect(socket_, &QTcpSocket::readyRead, this, &THTTPClient::OnReadyRead);
  connect(socket_, &QTcpSocket::disconnected, this, &THTTPClient::OnDisconnected);
  connect(socket_, &QTcpSocket::errorOccurred, this, &THTTPClient::OnError);
}

THTTPClient::~THTTPClient() {
  // Slots are detached first, because abort can signal a disconnect and OnDisconnected would then
  // run on an object being destroyed.
  socket_->disconnect(this);
  socket_->abort();
}

bool THTTPClient::GET(const std::string& aURL) {
  // Total is reset here and not in Request, so direct calls of Request keep adding to it.
  Total = 0;
  return Request("GET", aURL);
}

// Blocks until the outcome is settled, though events are still handled meanwhile. True needs a 200
// answer, a complete body, no failure and no cancel; otherwise error_ holds the reason.
bool THTTPClient::Request(const std::string& command, const std::string& url) {
  Cancel = false;
  // Done before finished_ is cleared, so a disconnect signalled by an earlier connection is still
  // ignored.
  socket_->abort();
  URL = url;
  Command = command;
  Header.clear();
  Body.clear();
  LastModified = 0;
  ContentLength = -1;
  ResultCode = 0;
  ResultString.clear();
  error_.clear();
  finished_ = failed_ = false;
  if (!ParseHttpUrl(url, target_, error_)) return false;
  if (!QCoreApplication::instance()) {
    error_ = "no event loop is running to wait for the answer in";
    return false;
  }
  parser_ = std::make_unique<THttpResponseParser>(maxBytes_);
  parser_->SetHeadCheck([this](const THttpResponseParser& p) { return CheckHead(p); });
  // With a sink set, the body goes there alone and Body stays empty.
  parser_->SetBodySink([this](std::string_view bytes, std::string& error) {
    if (sink_) return sink_(bytes, error);
    Body.append(bytes);
    return true;
  });
  SetStatus(TranslateText("Connecting to ~Соединение с ") + target_.host + "...");
  // Returns before the connection is made; the rest runs in the slots during Wait. Should an error
  // be signalled already here, Wait sees finished_ before it enters the loop.
  socket_->connectToHost(QString::fromStdString(target_.host), static_cast<quint16>(target_.port));
  Wait();
  if (!finished_) {
    error_ = CancelRequested() ? "the download was cancelled" : "no complete answer within " + DurationText(timeout_);
    // A time-out also counts as a cancel from here on, with the same status and a false result;
    // only error_ tells the two apart.
    Cancel = true;
  }
  if (Cancel) SetStatus(TranslateText("Operation cancelled~Операция отменена~~Операцію скасовано"));
  if (Cancel && error_.empty()) error_ = "the download was cancelled";
  // Closing the socket reports a disconnect; the outcome is settled already.
  finished_ = true;
  socket_->abort();
  return !failed_ && !Cancel && ResultCode == 200 && parser_->Complete();
}

// Runs the event loop until the response ends, the caller cancels or the deadline passes; a short
// tick wakes the loop to look at the cancel flag and the clock.
void THTTPClient::Wait() {
  // One deadline covers connecting and the whole transfer; arriving data does not extend it. The
  // steady clock ignores changes of the system time.
  const auto deadline = std::chrono::steady_clock::now() + timeout_;
  QEventLoop loop;
  QTimer tick;
  tick.setInterval(kCancelPollInterval);
  // Each tick merely leaves loop.exec(), and the while condition decides whether to enter it
  // again.
  connect(&tick, &QTimer::timeout, &loop, &QEventLoop::quit);
  connect(this, &THTTPClient::ended, &loop, &QEventLoop::quit);
  tick.start();
  while (!finished_ && !CancelRequested() && std::chrono::steady_clock::now() < deadline) loop.exec();
}

bool THTTPClient::CancelRequested() const { return Cancel || (cancelQuery_ && cancelQuery_()); }

void THTTPClient::SetStatus(const std::string& status) {
  Status = status;
  if (listener_) listener_(Status);
}

void THTTPClient::Finish(std::string error) {
  // The first outcome wins: a later error or disconnect cannot replace it.
  if (finished_) return;
  finished_ = true;
  if (!error.empty()) {
    failed_ = true;
    error_ = std::move(error);
  }
  emit ended();
}

// The fields are copied before the code is tested, so a caller can read them for a refused answer
// too. Anything but 200 is an error, so redirects are not followed.
std::string THTTPClient::CheckHead(const THttpResponseParser& parser) {
  Header = parser.Header();
  ResultCode = parser.ResultCode();
  ResultString = parser.ResultString();
  ContentLength = parser.ContentLength();
  LastModified = parser.LastModified();
  if (ResultCode != 200) return "the server answered " + std::to_string(ResultCode) + " " + ResultString;
  return {};
}

std::string THTTPClient::ReceivedText() const {
  // Rounded to the nearest unit of 1024 bytes: 1536 bytes show as 2. An unknown length, held as
  // -1, shows as 0.
  const auto kb = [](int64_t bytes) { return std::to_string(std::llround(static_cast<double>(bytes) / 1024.0)); };
  return TranslateText("Received ~Принято ") + kb(parser_->BodyBytes()) + "/" +
         kb(std::max<int64_t>(ContentLength, 0)) + TranslateText(" kb of ~ кб из ") +
         LowerAscii(target_.hostHeader + URL);
}

void THTTPClient::OnConnected() {
  // From here URL holds only the path, no longer the full address; ReceivedText relies on this
  // when it puts the host in front.
  URL = target_.path;
  SetStatus(TranslateText("Checking ~Проверка ") + LowerAscii(target_.hostHeader + URL));
  const std::string version = Command == "GET" ? " HTTP/1.1" : " HTTP/1.0";
  const std::string request = Command + " " + URL + version + "\r\nHOST: " + target_.hostHeader + "\r\n\r\n";
  socket_->write(request.data(), static_cast<qint64>(request.size()));
}

void THTTPClient::OnReadyRead() {
  if (finished_ || !parser_) return;
  bool received = false;
  while (socket_->bytesAvailable() > 0) {
    const QByteArray data = socket_->read(kReceiveChunkBytes);
    if (data.isEmpty()) break;
    // Counts raw bytes, head included, unlike the body count shown in the status.
    Total += data.size();
    received = true;
    parser_->Feed(std::string_view(data.constData(), static_cast<size_t>(data.size())));
    if (parser_->Failed() || parser_->Complete()) break;
  }
  if (received && parser_->HeadComplete() && !parser_->Failed()) SetStatus(ReceivedText());
  if (parser_->Failed()) Finish(parser_->Error());
  else if (parser_->Complete()) Finish({});
}

void THTTPClient::OnDisconnected() {
  if (finished_ || !parser_) return;
  // Bytes still buffered at the close are read first, since they may complete the response. Only
  // then is the parser told that no more will come.
  OnReadyRead();
  if (finished_) return;
  parser_->FinishAtClose();
  Finish(parser_->Failed() ? parser_->Error() : std::string());
}

void THTTPClient::OnError(QAbstractSocket::SocketError error) {
  // Qt reports the server closing the connection as an error, yet that can be the normal end of a
  // response, so the parser decides.
  if (error == QAbstractSocket::RemoteHostClosedError) return OnDisconnected();
  if (finished_) return;
  SetStatus(TranslateText("Connection error~Ошибка соединения"));
  Finish("cannot reach " + target_.hostHeader + ": " + socket_->errorString().toStdString());
}

}  // namespace pelorin
