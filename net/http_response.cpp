// The response reader of the missing-file download. Where it departs from the classic minimal
// client it follows: a body without Content-Length runs to the close of the connection (not to the
// first bytes that arrive), chunked bodies are decoded, header names are matched whole (a
// "X-Content-Length" is not the length), and a body over the cap is refused rather than kept.
#include "net/http_response.h"

#include <charconv>

#include "support/strings.h"

namespace pelorin {
namespace {

// Turns received bytes into a checked head and a decoded body, through a state that starts at the
// head and ends as done or failed. Feed hands each piece to the head or the body reader, and body
// bytes leave through Deliver, which applies the cap and calls the sink. The pending buffer holds
// an unfinished head first and an unfinished chunk line later, so it must be empty when the body
// starts. The owner calls FinishAtClose when the connection ends, because a body without a length
// or chunks completes there.
constexpr std::string_view kHttpPrefix = "HTTP/1";
// Bounds what is buffered while a chunk line has no LF yet; a CR before the LF counts towards it.
constexpr size_t kMaxChunkLineBytes = 4096;

// Lines of a head, split at LF with a CR before it dropped.
std::vector<std::string> HeadLines(std::string_view head) {
  // "A\r\nB" gives "A" and "B". A final LF adds no empty line, because the loop ends once start
  // reaches the size.
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < head.size()) {
    size_t end = head.find('\n', start);
    if (end == std::string_view::npos) end = head.size();
    std::string_view line = head.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.emplace_back(line);
    start = end + 1;
  }
  return lines;
}

bool ParseDecimal(std::string_view text, int64_t& value) {
  if (text.empty()) return false;
  // The whole text must be digits: "12x" stops early and fails, and a number too large for 64 bits
  // sets ec. The value may already be overwritten when this returns false.
  auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  return ec == std::errc() && ptr == text.data() + text.size() && value >= 0;
}

// Days from 1970-01-01 to a date of the proleptic Gregorian calendar.
int64_t DaysFromCivil(int64_t y, int64_t m, int64_t d) {
  // Years are counted from March, so that a leap day falls at the end of its year; January and
  // February belong to the year before.
  y -= m <= 2;
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const int64_t yoe = y - era * 400;
  const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  // 2015-10-21 gives era 5, yoe 15, doy 234 and doe 5712, so 730485 + 5712 - 719468 = 16729 days.
  // 1970-01-01 comes out as 0.
  return era * 146097 + doe - 719468;
}

// The words are views into the caller's text, which must outlive them. Runs of blanks and tabs
// count as one separator, and blanks at the end add no empty word.
std::vector<std::string_view> Words(std::string_view text) {
  std::vector<std::string_view> words;
  size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
    size_t j = i;
    while (j < text.size() && text[j] != ' ' && text[j] != '\t') ++j;
    if (j > i) words.push_back(text.substr(i, j - i));
    i = j;
  }
  return words;
}

}  // namespace

int64_t ParseHttpDate(std::string_view text) {
  static constexpr std::string_view kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                 "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  // Weekday, day, month, year, time, zone; the zone name is not read.
  const auto words = Words(text);
  // Guards the indexing up to words[4] below. A form with dashes in the date, such as "21-Oct-15",
  // has fewer words and ends here as 0.
  if (words.size() < 5) return 0;
  int64_t day = 0, year = 0, h = 0, m = 0, s = 0;
  int64_t month = 0;
  for (int k = 0; k < 12; ++k)
    if (EqualsNoCase(words[2], kMonths[k])) month = k + 1;
  const std::string_view time = words[4];
  // The length is tested before the colons are indexed, and a month still at 0 means that no name
  // matched.
  if (month == 0 || !ParseDecimal(words[1], day) || !ParseDecimal(words[3], year) || time.size() != 8 ||
      time[2] != ':' || time[5] != ':' || !ParseDecimal(time.substr(0, 2), h) || !ParseDecimal(time.substr(3, 2), m) ||
      !ParseDecimal(time.substr(6, 2), s))
    return 0;
  if (day < 1 || day > 31 || year < 1970 || year > 9999 || h > 23 || m > 59 || s > 60) return 0;
  // For 21 Oct 2015 07:28:00 this is 16729 * 86400 + 25200 + 1680 = 1445412480. A second of 60 is
  // accepted and lands on the start of the next minute.
  return DaysFromCivil(year, month, day) * 86400 + h * 3600 + m * 60 + s;
}

THttpResponseParser::THttpResponseParser(int64_t maxBodyBytes) : maxBodyBytes_(maxBodyBytes) {}

void THttpResponseParser::Fail(std::string reason) {
  // The first reason is kept, and a response that is already complete cannot turn into a failed
  // one.
  if (state_ == State::Failed || state_ == State::Done) return;
  state_ = State::Failed;
  error_ = std::move(reason);
  pending_.clear();
}

bool THttpResponseParser::Feed(std::string_view bytes) {
  // One call can cross from head to body, because FeedHead passes on the bytes after the empty
  // line itself.
  if (state_ == State::Head) FeedHead(bytes);
  else if (state_ == State::Body) FeedBody(bytes);
  return !Failed();
}

// Keeps head bytes until the empty line, then reads the head and feeds what follows it as body.
void THttpResponseParser::FeedHead(std::string_view bytes) {
  // The empty line may be split between two pieces, so the search steps back three bytes, one less
  // than the longest terminator. Earlier bytes were searched before and are not scanned again.
  const size_t searchFrom = pending_.size() >= 3 ? pending_.size() - 3 : 0;
  pending_.append(bytes);
  // Compares as much of the prefix as has arrived: "HTT" still passes, while "<ht" fails at once
  // instead of waiting for an empty line.
  const size_t prefix = std::min(pending_.size(), kHttpPrefix.size());
  if (!EqualsNoCase(kHttpPrefix.substr(0, prefix), std::string_view(pending_).substr(0, prefix)))
    return Fail("the answer is not an HTTP/1 response");
  size_t end = pending_.find("\r\n\r\n", searchFrom);
  size_t bodyStart = end == std::string::npos ? std::string::npos : end + 4;
  const size_t bareEnd = pending_.find("\n\n", searchFrom);
  // Whichever terminator comes first ends the head, so a "\r\n\r\n" inside the body cannot move
  // the end of a head that uses bare LFs.
  if (bareEnd != std::string::npos && (end == std::string::npos || bareEnd < end)) {
    end = bareEnd;
    bodyStart = bareEnd + 2;
  }
  // Once the end is found the limit applies to the head alone, since body bytes that came in the
  // same piece are in the buffer too.
  if (end == std::string::npos ? pending_.size() > kMaxHeadBytes : end > kMaxHeadBytes)
    return Fail("the response head is too long");
  if (end == std::string::npos) return;
  // This must be a copy: pending_ is cleared below and then reused by the chunk reader while these
  // bytes are being read.
  const std::string rest = pending_.substr(bodyStart);
  if (!ParseHead(std::string_view(pending_).substr(0, end))) return;
  pending_.clear();
  StartBody();
  // StartBody may already have finished or refused the response, and then the remaining bytes are
  // dropped.
  if (state_ == State::Body && !rest.empty()) FeedBody(rest);
}

bool THttpResponseParser::ParseHead(std::string_view head) {
  header_ = HeadLines(head);
  if (header_.empty() || !ParseStatusLine(header_[0])) {
    Fail("the response has no readable status line");
    return false;
  }
  for (size_t i = 1; i < header_.size(); ++i)
    if (!ParseHeaderLine(header_[i])) return false;
  // Runs after the fields are parsed, so the check can read the status, length and date, and
  // before any body byte reaches the sink.
  if (headCheck_) {
    std::string refusal = headCheck_(*this);
    if (!refusal.empty()) {
      Fail(std::move(refusal));
      return false;
    }
  }
  return true;
}

// "HTTP/1.1 200 OK": the code after the first blank, the reason phrase after the next.
bool THttpResponseParser::ParseStatusLine(const std::string& line) {
  const size_t blank = line.find(' ');
  if (blank == std::string::npos) return false;
  // In "HTTP/1.1 200 OK" the blanks are at 8 and 12, so the code is the three characters from 9.
  // Without a second blank the code runs to the end and the reason phrase is empty.
  const size_t codeEnd = line.find(' ', blank + 1);
  const std::string_view code =
      std::string_view(line).substr(blank + 1, codeEnd == std::string::npos ? std::string::npos : codeEnd - blank - 1);
  int64_t value = 0;
  if (code.size() != 3 || !ParseDecimal(code, value)) return false;
  resultCode_ = static_cast<int>(value);
  resultString_ = codeEnd == std::string::npos ? std::string() : line.substr(codeEnd + 1);
  return true;
}

bool THttpResponseParser::ParseHeaderLine(const std::string& line) {
  const size_t colon = line.find(':');
  if (colon == std::string::npos) return true;  // not a field; nothing in it matters here
  const std::string name = Trim(std::string_view(line).substr(0, colon));
  const std::string value = Trim(std::string_view(line).substr(colon + 1));
  if (EqualsNoCase(name, "Content-Length")) {
    int64_t length = 0;
    // A repeated Content-Length passes when it gives the same number; two different lengths would
    // leave the end of the body undecided.
    if (!ParseDecimal(value, length) || (contentLength_ >= 0 && contentLength_ != length)) {
      Fail("the response gives an unreadable Content-Length");
      return false;
    }
    contentLength_ = length;
  } else if (EqualsNoCase(name, "Transfer-Encoding")) {
    if (!EqualsNoCase(value, "chunked")) {
      Fail("the response uses the transfer coding \"" + value + "\", which is not supported");
      return false;
    }
    chunked_ = true;
  } else if (EqualsNoCase(name, "Last-Modified")) {
    // An unreadable date becomes 0, the same as no date, and does not fail the response.
    lastModified_ = ParseHttpDate(value);
  }
  return true;
}

void THttpResponseParser::StartBody() {
  // A chunked body is framed by its chunks, whatever Content-Length says.
  if (!chunked_ && contentLength_ > maxBodyBytes_) {
    Fail("the file is " + std::to_string(contentLength_) + " bytes, over the cap of " + std::to_string(maxBodyBytes_) +
         " bytes");
    return;
  }
  // An announced length of 0 must finish here, because no body byte will arrive to trigger the
  // check in FeedBody.
  state_ = (!chunked_ && contentLength_ == 0) ? State::Done : State::Body;
}

bool THttpResponseParser::Deliver(std::string_view bytes) {
  if (bytes.empty()) return true;
  // Compares with the room left rather than adding first, so the sum cannot overflow. A body of
  // exactly the cap passes.
  if (static_cast<int64_t>(bytes.size()) > maxBodyBytes_ - bodyBytes_) {
    Fail("the file is larger than the cap of " + std::to_string(maxBodyBytes_) + " bytes");
    return false;
  }
  bodyBytes_ += static_cast<int64_t>(bytes.size());
  std::string sinkError;
  if (sink_ && !sink_(bytes, sinkError)) {
    Fail(sinkError.empty() ? "the file cannot be written" : sinkError);
    return false;
  }
  return true;
}

void THttpResponseParser::FeedBody(std::string_view bytes) {
  if (chunked_) {
    FeedChunked(bytes);
    return;
  }
  if (contentLength_ >= 0) {
    const int64_t left = contentLength_ - bodyBytes_;
    // Bytes past the announced length are cut off: with length 10, 8 already delivered and 5
    // arriving, 2 go to the sink and the body is done.
    if (static_cast<int64_t>(bytes.size()) > left) bytes = bytes.substr(0, static_cast<size_t>(left));
    if (Deliver(bytes) && bodyBytes_ == contentLength_) state_ = State::Done;
    return;
  }
  Deliver(bytes);  // runs to the close of the connection
}

void THttpResponseParser::FeedChunked(std::string_view bytes) {
  std::string line;
  // "5\r\nhello\r\n0\r\n\r\n" goes through Size (5), Data, DataEnd, Size (0) and Trailer to Done.
  // The states are members, so a piece may end anywhere in this sequence.
  while (state_ == State::Body && !bytes.empty()) {
    switch (chunkState_) {
      case ChunkState::Size:
        if (!TakeChunkLine(bytes, line)) return;
        if (!ParseChunkSize(line)) return;
        chunkState_ = chunkLeft_ == 0 ? ChunkState::Trailer : ChunkState::Data;
        break;
      case ChunkState::Data: {
        // A chunk may span several pieces, so this takes the smaller of what the chunk still needs
        // and what is here.
        const size_t n = static_cast<size_t>(std::min<int64_t>(chunkLeft_, static_cast<int64_t>(bytes.size())));
        if (!Deliver(bytes.substr(0, n))) return;
        bytes.remove_prefix(n);
        chunkLeft_ -= static_cast<int64_t>(n);
        if (chunkLeft_ == 0) chunkState_ = ChunkState::DataEnd;
        break;
      }
      case ChunkState::DataEnd:
        if (!TakeChunkLine(bytes, line)) return;
        if (!line.empty()) return Fail("a chunk of the response is longer than its size says");
        chunkState_ = ChunkState::Size;
        break;
      case ChunkState::Trailer:
        if (!TakeChunkLine(bytes, line)) return;
        // Trailer fields are read and discarded; the empty line after them ends the response.
        if (line.empty()) state_ = State::Done;
        break;
    }
  }
}

// One line of the chunk framing, which may arrive in pieces; false while its end is still missing.
bool THttpResponseParser::TakeChunkLine(std::string_view& bytes, std::string& line) {
  const size_t lf = bytes.find('\n');
  // Pieces "1" and "a\r\n" join to "1a". The bytes are consumed even when the line is unfinished,
  // so the caller must not feed them again.
  pending_.append(bytes.substr(0, lf == std::string_view::npos ? bytes.size() : lf));
  bytes.remove_prefix(lf == std::string_view::npos ? bytes.size() : lf + 1);
  if (pending_.size() > kMaxChunkLineBytes) {
    Fail("a chunk line of the response is too long");
    return false;
  }
  if (lf == std::string_view::npos) return false;
  if (!pending_.empty() && pending_.back() == '\r') pending_.pop_back();
  // The swap leaves the caller's previous line in pending_, hence the clear that follows.
  line.swap(pending_);
  pending_.clear();
  return true;
}

// Hexadecimal size, optionally followed by ";extension".
bool THttpResponseParser::ParseChunkSize(const std::string& line) {
  std::string_view digits = std::string_view(line).substr(0, line.find(';'));
  while (!digits.empty() && (digits.back() == ' ' || digits.back() == '\t')) digits.remove_suffix(1);
  uint64_t size = 0;
  auto [ptr, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), size, 16);
  // Fifteen hexadecimal digits are 60 bits and fit the signed counter; a sixteenth could make it
  // negative. "1a;x=1" gives 26, and "0x1a" fails because parsing stops at the x.
  if (digits.empty() || digits.size() > 15 || ec != std::errc() || ptr != digits.data() + digits.size()) {
    Fail("the response has an unreadable chunk size");
    return false;
  }
  chunkLeft_ = static_cast<int64_t>(size);
  return true;
}

void THttpResponseParser::FinishAtClose() {
  if (state_ == State::Done || state_ == State::Failed) return;
  if (state_ == State::Head) return Fail("the connection closed before the response head was complete");
  // Tested before the length, since a chunked response may carry a Content-Length that does not
  // frame it.
  if (chunked_) return Fail("the connection closed before the last chunk");
  if (contentLength_ >= 0)
    return Fail("the connection closed after " + std::to_string(bodyBytes_) + " of " + std::to_string(contentLength_) +
                " bytes");
  state_ = State::Done;
}

}  // namespace pelorin
