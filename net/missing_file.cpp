// The missing-file fetch: the body is streamed to a temporary file beside the target and renamed
// over it only when complete with status 200 (a failed, short, over-cap or cancelled download
// leaves nothing that looks like the file and never touches an existing one); an empty body counts
// as a failure, so the next folder is still tried; base URLs are joined with exactly one "/"
// whether or not they end with one.
#include "net/missing_file.h"

#include <filesystem>

#include "net/http_client.h"
#include "support/ini_file.h"
#include "support/languages.h"
#include "support/paths.h"
#include "support/strings.h"
#include "support/text_file.h"
#include "support/user_number_format.h"

namespace pelorin {
namespace {

// Finds a missing file by building candidate URLs from the configured endpoint and trying them in
// order until one download succeeds. DownloadToFile does the transfer: the client pushes body
// bytes into a sink that writes through an AtomicFileWriter, and the commit comes last. File names
// are percent-encoded on the way into a URL and decoded when DownloadToFolder takes a name out of
// one. Failures travel back as text, while the final answer of a fetch comes from looking at the
// disk.
bool IsUnreserved(unsigned char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
         c == '_' || c == '~';
}

// A file name as one segment of a URL path.
std::string EncodeSegment(const std::string& name) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  // The unsigned type keeps bytes above 127 positive, so both table indexes stay within 0 to 15. A
  // blank (0x20) becomes "%20", and a "/" becomes "%2F" and cannot split the segment.
  for (unsigned char c : name) {
    if (IsUnreserved(c)) {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
  return out;
}

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  // Marks a character that is not a hexadecimal digit; DecodeSegment tests for it before doing
  // arithmetic.
  return -1;
}

std::string DecodeSegment(const std::string& segment) {
  std::string out;
  for (size_t i = 0; i < segment.size(); ++i) {
    // An incomplete or malformed escape such as "%4" or "%zz" is copied as it stands. "%20" gives
    // 2 * 16 + 0 = 32, a blank.
    if (segment[i] == '%' && i + 2 < segment.size() && HexValue(segment[i + 1]) >= 0 && HexValue(segment[i + 2]) >= 0) {
      out += static_cast<char>(HexValue(segment[i + 1]) * 16 + HexValue(segment[i + 2]));
      i += 2;
    } else {
      out += segment[i];
    }
  }
  return out;
}

// base + "/" + rest with exactly one "/" between them.
std::string JoinUrl(std::string base, const std::string& rest) {
  while (!base.empty() && base.back() == '/') base.pop_back();
  return base + "/" + rest;
}

}  // namespace

TDownloadSettings LoadDownloadSettings(const std::string& iniPath) {
  TDownloadSettings settings;
  DecimalSeparatorScope guard('.');
  TIniFile ini;
  ini.Load(iniPath);
  settings.DownloadEndpoint = Trim(ini.ReadString(kDownloadSection, kDownloadEndpointKey, ""));
  settings.GridEndpoint = Trim(ini.ReadString(kDownloadSection, kGridEndpointKey, ""));
  const int64_t timeout = ini.ReadInteger(kDownloadSection, kTimeoutSecondsKey, settings.TimeoutSeconds);
  // The cut to the maximum is made in 64 bits, before the cast, so a huge value in the file cannot
  // wrap when narrowed to int.
  if (timeout > 0) settings.TimeoutSeconds = static_cast<int>(std::min<int64_t>(timeout, kMaxTimeoutSeconds));
  const int64_t maxBytes = ini.ReadInteger(kDownloadSection, kMaxBytesKey, settings.MaxBytes);
  if (maxBytes > 0) settings.MaxBytes = maxBytes;
  return settings;
}

bool DownloadToFile(const std::string& url, const std::string& targetPath, const TDownloadSettings& settings,
                    const TFetchObserver& observer, std::string* error) {
  // The sink below holds references to writer and opened, so they are declared before the client
  // and outlive it.
  AtomicFileWriter writer;
  bool opened = false;
  THTTPClient client;
  // Clamped again because a caller may fill the settings without LoadDownloadSettings.
  client.SetTimeout(std::chrono::seconds(std::clamp(settings.TimeoutSeconds, 1, kMaxTimeoutSeconds)));
  client.SetMaxBytes(settings.MaxBytes);
  client.SetProgressListener(observer.onStatus);
  client.SetCancelQuery(observer.cancelRequested);
  // Opened at the first body byte, which only a status 200 answer delivers.
  client.SetBodySink([&](std::string_view bytes, std::string& sinkError) {
    // Opens once: later pieces see opened as true. If Open fails it stays false, and returning
    // false stops the download.
    if (!opened && !(opened = writer.Open(targetPath))) {
      sinkError = "cannot create a file in the folder of " + targetPath + ": " + writer.FailureReason();
      return false;
    }
    if (writer.Write(bytes)) return true;
    sinkError = "cannot write beside " + targetPath + ": " + writer.FailureReason();
    return false;
  });
  std::string reason;
  // Blocks until the transfer ends, with the sink running meanwhile. Commit is reached only when
  // GET succeeded and the sink opened the file.
  bool ok = client.GET(url);
  if (!ok) reason = client.Error();
  else if (!opened) ok = false, reason = "the server sent an empty file";
  else if (!writer.Commit()) ok = false, reason = "cannot write " + targetPath + ": " + writer.FailureReason();
  if (!ok && error) *error = url + ": " + reason;
  return ok;  // an uncommitted writer removes its temporary file
}

bool DownloadToFolder(const std::string& url, const std::string& folder, const TDownloadSettings& settings,
                      const TFetchObserver& observer, std::string* error) {
  // Without a "/" rfind gives npos, and adding 1 wraps to 0, so the whole text is taken as the
  // name.
  const std::string name = DecodeSegment(url.substr(url.rfind('/') + 1));
  // Checked after decoding, since "%2F" or "%2E%2E" shows its meaning only then; the name must
  // stay a single entry of the folder.
  if (name.empty() || name == "." || name == ".." || name.find('/') != std::string::npos ||
      name.find('\0') != std::string::npos) {
    if (error) *error = url + ": the address names no file";
    return false;
  }
  return DownloadToFile(url, JoinPath(folder, name), settings, observer, error);
}

TFetchResult FetchMissingFileWithReport(const std::string& path, TFetchSource source, const TDownloadSettings& settings,
                                        const TFetchObserver& observer) {
  TFetchResult result;
  // An existing file is left alone, whatever its content, and no URL is requested.
  if (FileExists(path)) {
    result.exists = true;
    return result;
  }
  const std::filesystem::path file(path);
  const std::string name = file.filename().string();
  const std::string& endpoint = source == TFetchSource::Grid ? settings.GridEndpoint : settings.DownloadEndpoint;
  if (name.empty()) {
    result.failure = path + " names no file";
  } else if (endpoint.empty()) {
    result.failure =
        path + " is missing and no " + (source == TFetchSource::Grid ? "grid" : "download") + " endpoint is set";
  } else {
    std::vector<std::string> urls;
    if (source == TFetchSource::Grid) {
      urls.push_back(JoinUrl(endpoint, EncodeSegment(name)));
    } else {
      const char* language = LanguageState().RussianInterface ? "update/rus/" : "update/eng/";
      urls.push_back(JoinUrl(endpoint, language + EncodeSegment(name)));
      // Tried second, when the language folder did not deliver the file.
      urls.push_back(JoinUrl(endpoint, "update/bin/" + EncodeSegment(name)));
    }
    for (const std::string& url : urls) {
      std::string reason;
      result.requested.push_back(url);
      if (DownloadToFile(url, path, settings, observer, &reason)) break;
      // Reasons of several attempts are joined with "; ".
      result.failure += (result.failure.empty() ? "" : "; ") + reason;
      // A cancel also makes DownloadToFile fail, and without this test the loop would go on to the
      // next URL.
      if (observer.cancelRequested && observer.cancelRequested()) break;
    }
  }
  // The disk decides, so a file that something else created meanwhile counts too, and the reasons
  // of earlier attempts are dropped.
  result.exists = FileExists(path);
  if (result.exists) result.failure.clear();
  return result;
}

bool FetchMissingFile(const std::string& path, TFetchSource source, const TDownloadSettings& settings) {
  return FetchMissingFileWithReport(path, source, settings).exists;
}

}  // namespace pelorin
