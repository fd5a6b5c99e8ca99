// One URL into a folder against a scripted server: the body reaches the file only when it arrived
// whole with status 200; every failure leaves the folder as it was.
#include <QCoreApplication>
#include <QTimer>

#include <gtest/gtest.h>

#include "common/temp_dir.h"
#include "net/folder_state.h"
#include "net/missing_file.h"
#include "net/script_server.h"
#include "support/languages.h"
#include "support/strings.h"

namespace pelorin {
namespace {

using namespace pelorin::test;
using Files = std::map<std::string, std::string>;

// kName is the last part of kPath, and the download names its file after it. The two must be
// changed together.
constexpr char kPath[] = "/grids/UkrGrid.gzu";
constexpr char kName[] = "UkrGrid.gzu";
constexpr char kOldContents[] = "the grid that was there before";

// The two limits have defaults, so a case names them just when it tests them. The body is compared
// on success and errorPart on failure; the other one is left empty.
struct DownloadCase {
  const char* name;
  TScript script;
  bool ok;
  std::string body;       // of a success
  const char* errorPart;  // of a failure
  int timeoutSeconds = 5;
  int64_t maxBytes = 1 << 20;
};

// Must stay above kCases: objects at namespace scope are initialised in the order they stand in
// the file, and the table below copies this string while it is being built.
const std::string kChunked = "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n";

// The pauses split an answer into separate writes, so the client meets it in pieces. Chunk sizes
// are hexadecimal, and ";x=y" is an extension to be skipped. In the length case "only this" is 9
// bytes, hence "9 of 100". Against the cap of 10, one answer announces 16 bytes, while the other
// sends 8 and goes over with the next 8. A redirect counts as a failure under its status code and
// is not followed.
const DownloadCase kCases[] = {
    {"length", Ok("hello world"), true, "hello world", ""},
    {"no_length_closed_after_several_writes",
     {Send("HTTP/1.0 200 OK\r\n\r\npart1-"), Pause(60), Send("part2-"), Pause(60), Send("part3"), Close()},
     true,
     "part1-part2-part3",
     ""},
    {"chunked",
     {Send(kChunked + "5\r\nhello\r\n"), Pause(60), Send("6;x=y\r\n world\r\n"), Pause(60), Send("0\r\n\r\n")},
     true,
     "hello world",
     ""},
    {"head_split_across_two_reads",
     {Send("HTTP/1.1 200 OK\r\nContent-Le"), Pause(100), Send("ngth: 5\r\n\r\nhello")},
     true,
     "hello",
     ""},
    {"not_found", {Send("HTTP/1.1 404 Not Found\r\nContent-Length: 4\r\n\r\ngone"), Close()}, false, "", "404"},
    {"not_http", {Send("<html>no grid here</html>"), Close()}, false, "", "not an HTTP/1"},
    {"body_shorter_than_length",
     {Send("HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\nonly this"), Pause(60), Close()},
     false,
     "",
     "closed after 9 of 100"},
    {"accepts_and_never_answers", {}, false, "", "no complete answer within 1 s", 1},
    {"announced_over_cap", Ok("0123456789ABCDEF"), false, "", "over the cap", 5, 10},
    {"unannounced_over_cap",
     {Send("HTTP/1.0 200 OK\r\n\r\n01234567"), Pause(60), Send("89ABCDEF"), Close()},
     false,
     "",
     "cap",
     5,
     10},
    {"chunked_closed_before_last_chunk",
     {Send(kChunked + "5\r\nhello\r\n"), Pause(60), Close()},
     false,
     "",
     "last chunk"},
    {"empty_body", Ok(""), false, "", "empty file"},
    {"moved_permanently",
     {Send("HTTP/1.1 301 Moved Permanently\r\nLocation: http://127.0.0.1:1/UkrGrid.gzu\r\nContent-Length: 14\r\n\r\n"
           "<html>m</html>"),
      Close()},
     false,
     "",
     "301"},
    {"found_with_an_html_page",
     {Send("HTTP/1.1 302 Found\r\nLocation: /login\r\nContent-Type: text/html\r\nContent-Length: 26\r\n\r\n"
           "<html>please log in</html>"),
      Close()},
     false,
     "",
     "302"},
    {"temporary_redirect_chunked",
     {Send("HTTP/1.1 307 Temporary Redirect\r\nLocation: /mirror/UkrGrid.gzu\r\nTransfer-Encoding: chunked\r\n\r\n"
           "6\r\nmoved!\r\n0\r\n\r\n")},
     false,
     "",
     "307"},
};

// GoogleTest finds this function through the type's namespace and prints the case's name instead
// of a dump of its bytes.
void PrintTo(const DownloadCase& c, std::ostream* os) { *os << c.name; }

class DownloadCases : public testing::TestWithParam<DownloadCase> {};

TEST_P(DownloadCases, ReachesTheFileOnlyWhenWholeAndLeavesNothingOtherwise) {
  const DownloadCase& c = GetParam();
  TDownloadSettings settings;
  settings.TimeoutSeconds = c.timeoutSeconds;
  settings.MaxBytes = c.maxBytes;
  // Once into an empty folder, once over a file of the same name.
  for (const bool existing : {false, true}) {
    SCOPED_TRACE(existing ? "over an existing file" : "into an empty folder");
    // The server and the folder are new in each round, so the second round cannot gain from a file
    // left by the first.
    TScriptServer server;
    ASSERT_TRUE(server.Listening());
    server.Serve(kPath, c.script);
    TempDir dir;
    if (existing) WriteFile(dir.File(kName), kOldContents);
    // Taken after the old file is written, so a failed download must also leave that file's
    // contents untouched.
    const Files before = FolderState(dir.Path());

    std::string error;
    const bool ok = DownloadToFolder(server.Base() + kPath, dir.Path(), settings, {}, &error);

    EXPECT_EQ(ok, c.ok) << error;
    if (c.ok) {
      // Compares the whole folder, not just the one file: old contents must be replaced, and a
      // leftover partial file would fail the test as well.
      EXPECT_EQ(FolderState(dir.Path()), (Files{{kName, c.body}}));
    } else {
      EXPECT_EQ(FolderState(dir.Path()), before);
      EXPECT_NE(error.find(c.errorPart), std::string::npos) << error;
    }
  }
}

// The case names become part of the test names, so they must be unique and made of letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Server, DownloadCases, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<DownloadCase>& info) { return std::string(info.param.name); });

TEST(Download, SendsTheRequestLineAndHostFieldOfTheClassicClient) {
  TScriptServer server;
  server.Serve(kPath, Ok("x"));
  TempDir dir;
  ASSERT_TRUE(DownloadToFolder(server.Base() + kPath, dir.Path(), {}));
  // Asserted before the request is indexed; it also shows that one download sends one request.
  ASSERT_EQ(server.Requests().size(), 1u);
  const std::string host = server.Base().substr(7);  // with the port the URL names
  EXPECT_EQ(server.Requests()[0], "GET /grids/UkrGrid.gzu HTTP/1.1\r\nHOST: " + host + "\r\n\r\n");
}

TEST(Download, AnHttpsAddressIsRefusedByNameWithoutConnecting) {
  TempDir dir;
  std::string error;
  EXPECT_FALSE(DownloadToFolder("https://127.0.0.1:1/grids/UkrGrid.gzu", dir.Path(), {}, {}, &error));
  // The reason must name the scheme. An attempt to connect would give a different message, which
  // is how the test tells that the address was turned down first.
  EXPECT_NE(error.find("https:// addresses are not supported"), std::string::npos) << error;
  EXPECT_TRUE(FolderState(dir.Path()).empty());
}

TEST(Download, ACancelDuringTheBodyLeavesNothingAndReportsTheCancel) {
  TScriptServer server;
  server.Serve(kPath,
               {Send("HTTP/1.1 200 OK\r\nContent-Length: 20\r\n\r\nfirst half"), Pause(3000), Send("second half")});
  TempDir dir;
  // The status lines are compared word for word in English, so a language set elsewhere must not
  // remain in force.
  ResetLanguageState();
  std::vector<std::string> statuses;
  TFetchObserver observer;
  observer.onStatus = [&](const std::string& s) { statuses.push_back(s); };
  // Asks for the cancel as soon as the latest status reports received data. The server is then in
  // its 3 second pause, so the stop falls in the middle of the body.
  observer.cancelRequested = [&] { return !statuses.empty() && statuses.back().starts_with("Received"); };
  std::string error;
  EXPECT_FALSE(DownloadToFolder(server.Base() + kPath, dir.Path(), {}, observer, &error));
  EXPECT_NE(error.find("cancelled"), std::string::npos) << error;
  EXPECT_TRUE(FolderState(dir.Path()).empty());
  const std::string hostPath = server.Base().substr(7) + kPath;
  // The list must match in order and in length, so there is one progress line before the cancel.
  // The 10 bytes received of 20 both round down to 0 kb, and the address appears in lower case.
  const std::vector<std::string> expected = {"Connecting to 127.0.0.1...", "Checking " + LowerAscii(hostPath),
                                             "Received 0/0 kb of " + LowerAscii(hostPath), "Operation cancelled"};
  EXPECT_EQ(statuses, expected);
}

TEST(Download, ARefusedConnectionFailsWithTheSocketsReason) {
  // Declared outside the block because the number is needed after the server object is gone;
  // leaving the block destroys it and frees the port.
  quint16 port = 0;
  {
    QTcpServer closed;  // a port that was just free and is now closed again
    ASSERT_TRUE(closed.listen(QHostAddress::LocalHost, 0));
    port = closed.serverPort();
  }
  TempDir dir;
  std::string error;
  EXPECT_FALSE(DownloadToFolder("http://127.0.0.1:" + std::to_string(port) + kPath, dir.Path(), {}, {}, &error));
  EXPECT_NE(error.find("cannot reach 127.0.0.1:" + std::to_string(port)), std::string::npos) << error;
  EXPECT_TRUE(FolderState(dir.Path()).empty());
}

TEST(Download, TheEventLoopKeepsRunningWhileItWaits) {
  TScriptServer server;
  server.Serve(kPath, {Pause(400), Send("HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nok")});
  TempDir dir;
  int ticks = 0;
  QTimer timer;
  // The timer fires only if the download lets events through while it waits. A call that blocked
  // would leave ticks at 0.
  QObject::connect(&timer, &QTimer::timeout, [&] { ++ticks; });
  timer.start(20);
  EXPECT_TRUE(DownloadToFolder(server.Base() + kPath, dir.Path(), {}));
  // 400 ms of waiting at 20 ms a tick allows about 20 ticks; asking for 5 leaves room for a slow
  // machine.
  EXPECT_GE(ticks, 5);
}

TEST(Download, AFolderThatCannotBeWrittenFailsCleanly) {
  TScriptServer server;
  server.Serve(kPath, Ok("data"));
  TempDir dir;
  std::string error;
  // The target folder does not exist, and the download must not create it: the parent folder is
  // still empty afterwards.
  EXPECT_FALSE(DownloadToFolder(server.Base() + kPath, dir.File("no-such-folder"), {}, {}, &error));
  EXPECT_NE(error.find("cannot create"), std::string::npos) << error;
  EXPECT_TRUE(FolderState(dir.Path()).empty());
}

}  // namespace
}  // namespace pelorin
