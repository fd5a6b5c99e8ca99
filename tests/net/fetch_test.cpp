// The missing-file fetch: which URLs are asked for, in which order, and when nothing is asked for.
#include <gtest/gtest.h>

#include "common/temp_dir.h"
#include "net/folder_state.h"
#include "net/http_client.h"
#include "net/missing_file.h"
#include "net/script_server.h"
#include "support/languages.h"

namespace pelorin {
namespace {

using namespace pelorin::test;
using Files = std::map<std::string, std::string>;
using Paths = std::vector<std::string>;

constexpr char kLanguageFile[] = "pelorin.lng";

struct FolderCase {
  const char* name;
  bool russian;
  Paths served;      // under /base/update/
  Paths requested;   // expected, under /base/update/
  const char* body;  // of the file that arrives; nullptr when none does
};

const FolderCase kFolderCases[] = {
    {"russian_first_folder", true, {"rus", "eng", "bin"}, {"rus"}, "from rus"},
    {"english_first_folder", false, {"rus", "eng", "bin"}, {"eng"}, "from eng"},
    {"russian_falls_back_to_bin", true, {"eng", "bin"}, {"rus", "bin"}, "from bin"},
    {"english_falls_back_to_bin", false, {"rus", "bin"}, {"eng", "bin"}, "from bin"},
    {"nowhere", false, {"rus"}, {"eng", "bin"}, nullptr},
};

TEST(FetchMissingFile, AsksTheLanguageFolderThenBin) {
  for (const auto& c : kFolderCases) {
    SCOPED_TRACE(c.name);
    TScriptServer server;
    for (const auto& folder : c.served)
      server.Serve("/base/update/" + folder + "/" + kLanguageFile, Ok("from " + folder));
    TempDir dir;
    ResetLanguageState();
    LanguageState().RussianInterface = c.russian;
    TDownloadSettings settings;
    settings.DownloadEndpoint = server.Base() + "/base/";

    const TFetchResult result = FetchMissingFileWithReport(dir.File(kLanguageFile), TFetchSource::Download, settings);

    Paths expected;
    for (const auto& folder : c.requested) expected.push_back("/base/update/" + folder + "/" + kLanguageFile);
    EXPECT_EQ(server.Paths(), expected);
    EXPECT_EQ(result.exists, c.body != nullptr);
    const Files arrived = c.body ? Files{{kLanguageFile, c.body}} : Files{};
    EXPECT_EQ(FolderState(dir.Path()), arrived);
    if (!c.body) {
      EXPECT_NE(result.failure.find("404"), std::string::npos) << result.failure;
    }
  }
  ResetLanguageState();
}

TEST(FetchMissingFile, AsksTheGridEndpointWithOneSlashBeforeTheName) {
  for (const char* base : {"/grids", "/grids/"}) {
    SCOPED_TRACE(base);
    TScriptServer server;
    server.Serve("/grids/UkrGrid.gzu", Ok("grid bytes"));
    TempDir dir;
    TDownloadSettings settings;
    settings.GridEndpoint = server.Base() + base;
    EXPECT_TRUE(FetchMissingFile(dir.File("UkrGrid.gzu"), TFetchSource::Grid, settings));
    EXPECT_EQ(server.Paths(), Paths{"/grids/UkrGrid.gzu"});
    EXPECT_EQ(FolderState(dir.Path()), (Files{{"UkrGrid.gzu", "grid bytes"}}));
  }
}

TEST(FetchMissingFile, APresentFileIsNotRequestedNorTouched) {
  TScriptServer server;
  server.Serve("/UkrGrid.gzu", Ok("new grid"));
  TempDir dir;
  WriteFile(dir.File("UkrGrid.gzu"), "old grid");
  TDownloadSettings settings;
  settings.GridEndpoint = server.Base();
  EXPECT_TRUE(FetchMissingFile(dir.File("UkrGrid.gzu"), TFetchSource::Grid, settings));
  EXPECT_TRUE(server.Requests().empty());
  EXPECT_EQ(FolderState(dir.Path()), (Files{{"UkrGrid.gzu", "old grid"}}));
}

TEST(FetchMissingFile, WithoutAnEndpointNothingIsFetched) {
  TempDir dir;
  const TFetchResult missing = FetchMissingFileWithReport(dir.File("UkrGrid.gzu"), TFetchSource::Grid, {});
  EXPECT_FALSE(missing.exists);
  EXPECT_TRUE(missing.requested.empty());
  EXPECT_NE(missing.failure.find("no grid endpoint is set"), std::string::npos) << missing.failure;
  WriteFile(dir.File(kLanguageFile), "there");
  EXPECT_TRUE(FetchMissingFile(dir.File(kLanguageFile), TFetchSource::Download, {}));
}

TEST(FetchMissingFile, AnHttpsEndpointIsRefusedWithAClearReason) {
  TempDir dir;
  TDownloadSettings settings;
  settings.GridEndpoint = "https://example.invalid/grids";
  const TFetchResult result = FetchMissingFileWithReport(dir.File("UkrGrid.gzu"), TFetchSource::Grid, settings);
  EXPECT_FALSE(result.exists);
  EXPECT_NE(result.failure.find("https:// addresses are not supported"), std::string::npos) << result.failure;
  EXPECT_TRUE(FolderState(dir.Path()).empty());
}

TEST(FetchMissingFile, NamesThatAreNotPlainAreEscapedInTheRequest) {
  TScriptServer server;
  server.Serve("/my%20grid%23.gzu", Ok("spaced"));
  TempDir dir;
  TDownloadSettings settings;
  settings.GridEndpoint = server.Base();
  EXPECT_TRUE(FetchMissingFile(dir.File("my grid#.gzu"), TFetchSource::Grid, settings));
  EXPECT_EQ(FolderState(dir.Path()), (Files{{"my grid#.gzu", "spaced"}}));
}

struct UrlCase {
  const char* url;
  bool ok;
  const char* host;
  int port;
  const char* hostHeader;
  const char* path;
};

const UrlCase kUrls[] = {
    {"http://example.org/files/", true, "example.org", 80, "example.org", "/files/"},
    {"HTTP://example.org:8080/files/x", true, "example.org", 8080, "example.org:8080", "/files/x"},
    {"http://example.org", true, "example.org", 80, "example.org", "/"},
    {"http://[::1]:81/a", true, "::1", 81, "[::1]:81", "/a"},
    {"https://example.org/", false, "", 0, "", ""},
    {"ftp://example.org/", false, "", 0, "", ""},
    {"example.org/files", false, "", 0, "", ""},
    {"http://example.org:0/", false, "", 0, "", ""},
    {"http://example.org:65536/", false, "", 0, "", ""},
    {"http://example.org:/", false, "", 0, "", ""},
    {"http://user:secret@example.org/", false, "", 0, "", ""},
    {"http://example.org/a b", false, "", 0, "", ""},
    {"http://example.org/a\r\nX-Injected: 1", false, "", 0, "", ""},
    {"http:///files", false, "", 0, "", ""},
};

TEST(ParseHttpUrl, TakesHostPortAndPathApart) {
  for (const auto& c : kUrls) {
    SCOPED_TRACE(c.url);
    THttpUrl url;
    std::string error;
    ASSERT_EQ(ParseHttpUrl(c.url, url, error), c.ok) << error;
    if (!c.ok) {
      EXPECT_FALSE(error.empty());
      continue;
    }
    EXPECT_EQ(url.host, c.host);
    EXPECT_EQ(url.port, c.port);
    EXPECT_EQ(url.hostHeader, c.hostHeader);
    EXPECT_EQ(url.path, c.path);
  }
  THttpUrl url;
  std::string error;
  EXPECT_FALSE(ParseHttpUrl("http://h/" + std::string(kMaxRequestPathBytes, 'a'), url, error));
}

TEST(LoadDownloadSettings, ReadsTheDownloadSectionWithDefaults) {
  TempDir dir;
  WriteFile(dir.File("pelorin.ini"),
            "[Common parameters]\r\nLeft=5\r\n\r\n[Download]\r\nDownloadEndpoint= http://a.example/files/ \r\n"
            "GridEndpoint=http://b.example:8080/grids\r\nTimeoutSeconds=12\r\nMaxBytes=1000\r\n");
  const TDownloadSettings s = LoadDownloadSettings(dir.File("pelorin.ini"));
  EXPECT_EQ(s.DownloadEndpoint, "http://a.example/files/");
  EXPECT_EQ(s.GridEndpoint, "http://b.example:8080/grids");
  EXPECT_EQ(s.TimeoutSeconds, 12);
  EXPECT_EQ(s.MaxBytes, 1000);

  WriteFile(dir.File("bad.ini"), "[Download]\r\nTimeoutSeconds=-4\r\nMaxBytes=lots\r\n");
  const TDownloadSettings bad = LoadDownloadSettings(dir.File("bad.ini"));
  const TDownloadSettings none = LoadDownloadSettings(dir.File("missing.ini"));
  for (const TDownloadSettings& d : {bad, none}) {
    EXPECT_TRUE(d.DownloadEndpoint.empty());
    EXPECT_TRUE(d.GridEndpoint.empty());
    EXPECT_EQ(d.TimeoutSeconds, TDownloadSettings{}.TimeoutSeconds);
    EXPECT_EQ(d.MaxBytes, TDownloadSettings{}.MaxBytes);
  }
}

}  // namespace
}  // namespace pelorin
