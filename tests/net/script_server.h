// An HTTP server on 127.0.0.1 for the tests: each request path has a script of writes, pauses and a
// close, played on the test's own event loop; any other path is answered 404.
#pragma once

#include <QByteArray>
#include <QObject>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace pelorin::test {

// bytes matters only for Write and ms only for Pause.
struct TStep {
  enum Kind { Write, Pause, Close } kind;
  std::string bytes;
  int ms = 0;
};
using TScript = std::vector<TStep>;

inline TStep Send(std::string bytes) { return {TStep::Write, std::move(bytes), 0}; }
inline TStep Pause(int ms) { return {TStep::Pause, {}, ms}; }
inline TStep Close() { return {TStep::Close, {}, 0}; }

// A plain 200 answer with Content-Length; the connection is left open, as a keep-alive server does.
inline TScript Ok(const std::string& body) {
  // There is no Close step, so a client must stop by the length: a body of "abc" announces 3.
  return {Send("HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body)};
}

class TScriptServer : public QObject {
 public:
  TScriptServer() {
    // Port 0 lets the system choose a free port, which Base() then reports.
    server_.listen(QHostAddress::LocalHost, 0);
    connect(&server_, &QTcpServer::newConnection, this, &TScriptServer::Accept);
  }

  bool Listening() const { return server_.isListening(); }
  std::string Base() const { return "http://127.0.0.1:" + std::to_string(server_.serverPort()); }
  void Serve(const std::string& path, TScript script) { scripts_[path] = std::move(script); }
  // Request heads as received, in order.
  const std::vector<std::string>& Requests() const { return requests_; }
  // Request paths, in order.
  std::vector<std::string> Paths() const {
    std::vector<std::string> paths;
    for (const auto& r : requests_) {
      // For "GET /a HTTP/1.1" the spaces are at 3 and 6, which gives substr(4, 2) = "/a".
      const size_t a = r.find(' '), b = r.find(' ', a + 1);
      paths.push_back(r.substr(a + 1, b - a - 1));
    }
    return paths;
  }

 private:
  // Shared by the socket's readyRead handler and any pending pause timer, so it lives as long as
  // either may still call back.
  struct Connection {
    QTcpSocket* socket;
    QByteArray head;
    TScript script;
    size_t next = 0;
  };

  void Accept() {
    while (QTcpSocket* socket = server_.nextPendingConnection()) {
      socket->setParent(this);
      auto connection = std::make_shared<Connection>(Connection{socket, {}, {}, 0});
      connect(socket, &QTcpSocket::readyRead, this, [this, connection] { ReadRequest(connection); });
    }
  }

  void ReadRequest(const std::shared_ptr<Connection>& c) {
    if (c->head.contains("\r\n\r\n")) return;
    c->head += c->socket->readAll();
    if (!c->head.contains("\r\n\r\n")) return;
    requests_.push_back(c->head.toStdString());
    const std::string path = Paths().back();
    const auto it = scripts_.find(path);
    c->script = it != scripts_.end()
                    ? it->second
                    : TScript{Send("HTTP/1.1 404 Not Found\r\nContent-Length: 9\r\n\r\nnot here\n"), Close()};
    Play(c);
  }

  void Play(const std::shared_ptr<Connection>& c) {
    while (c->next < c->script.size()) {
      // next moves on before the step runs, so the timer of a Pause resumes at the step after it.
      const TStep& step = c->script[c->next++];
      if (step.kind == TStep::Write) {
        c->socket->write(step.bytes.data(), static_cast<qint64>(step.bytes.size()));
        // Pushes the bytes out now, so that a following pause really separates two writes.
        c->socket->flush();
      } else if (step.kind == TStep::Close) {
        c->socket->disconnectFromHost();
      } else {
        QTimer::singleShot(step.ms, this, [this, c] { Play(c); });
        return;
      }
    }
  }

  QTcpServer server_;
  std::map<std::string, TScript> scripts_;
  std::vector<std::string> requests_;
};

}  // namespace pelorin::test
