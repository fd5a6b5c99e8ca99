// The response reader fed bytes directly: every framing gives the same body however the bytes are
// cut into reads, and malformed or oversized answers are refused.
#include "net/http_response.h"

#include <gtest/gtest.h>

#include <string>

namespace pelorin {
namespace {

// The sink gathers the body as it is delivered, so an outcome keeps the bytes that came through
// before a failure.
struct Outcome {
  bool complete = false;
  bool failed = false;
  std::string body;
  std::string error;
  int code = 0;
};

// Feeds the response in pieces of `piece` bytes (0: all at once), then closes when asked.
Outcome Read(const std::string& response, size_t piece, bool closeAtEnd, int64_t cap = 1 << 20) {
  THttpResponseParser parser(cap);
  Outcome out;
  parser.SetBodySink([&](std::string_view bytes, std::string&) {
    out.body.append(bytes);
    return true;
  });
  // A piece of 0 makes the step the whole length, so the loop runs once. An empty response never
  // enters the loop, so a step of 0 cannot spin.
  const size_t step = piece == 0 ? response.size() : piece;
  // Feeding stops at the first failure. substr clips the last piece: 10 bytes in pieces of 3 go in
  // as 3, 3, 3 and 1.
  for (size_t i = 0; i < response.size() && !parser.Failed(); i += step)
    parser.Feed(std::string_view(response).substr(i, step));
  if (closeAtEnd) parser.FinishAtClose();
  out.complete = parser.Complete();
  out.failed = parser.Failed();
  out.error = parser.Error();
  out.code = parser.ResultCode();
  return out;
}

// closeAtEnd is set only for the answer whose body has no other end than the close.
struct FramingCase {
  const char* name;
  std::string response;
  bool closeAtEnd;
  std::string body;
};

// Chunk sizes are hexadecimal: 5, 6 and A carry 5 + 6 + 10 = 21 body bytes, while the chunk
// extension and the trailer field must stay out of the body, as must the five bytes past the
// length in the first case.
const FramingCase kFramings[] = {
    {"content_length_with_extra_bytes", "HTTP/1.1 200 OK\r\nContent-Length: 5\r\n\r\nhelloEXTRA", false, "hello"},
    {"no_length_runs_to_close", "HTTP/1.0 200 OK\r\nServer: x\r\n\r\nab\r\n\r\ncd", true, "ab\r\n\r\ncd"},
    {"chunked_with_extension_and_trailer",
     "HTTP/1.1 200 OK\r\ntransfer-encoding: Chunked\r\n\r\n5;name=v\r\nhello\r\n6\r\n world\r\n"
     "A\r\n0123456789\r\n0\r\nX-Trailer: 1\r\n\r\n",
     false, "hello world0123456789"},
    {"chunked_wins_over_length",
     "HTTP/1.1 200 OK\r\nContent-Length: 3\r\nTransfer-Encoding: chunked\r\n\r\n4\r\nabcd\r\n0\r\n\r\n", false, "abcd"},
    {"bare_line_feeds", "HTTP/1.1 200 OK\nContent-Length: 3\n\nxyz", false, "xyz"},
    {"lower_case_prefix", "http/1.1 200 OK\r\nContent-Length: 2\r\n\r\nok", false, "ok"},
};

TEST(HttpResponseParser, EveryFramingGivesTheSameBodyHoweverTheBytesAreCut) {
  for (const auto& c : kFramings) {
    // Pieces of 1 cut between a CR and its LF, inside field names and inside chunk-size lines, so
    // the parser has to carry its state from one Feed to the next.
    for (size_t piece : {size_t{0}, size_t{1}, size_t{2}, size_t{3}, size_t{7}}) {
      SCOPED_TRACE(std::string(c.name) + " in pieces of " + std::to_string(piece));
      const Outcome out = Read(c.response, piece, c.closeAtEnd);
      EXPECT_TRUE(out.complete) << out.error;
      EXPECT_EQ(out.body, c.body);
      EXPECT_EQ(out.code, 200);
    }
  }
}

// Only the close can end such a body, so until then the parser reports neither completion nor
// failure.
TEST(HttpResponseParser, ABodyWithoutLengthIsNotCompleteBeforeTheClose) {
  const Outcome out = Read("HTTP/1.0 200 OK\r\n\r\nfirst bytes", 0, false);
  EXPECT_FALSE(out.complete);
  EXPECT_FALSE(out.failed);
}

// errorPart has to occur somewhere in the error text, so the wording around it can change without
// breaking a case.
struct RefusedCase {
  const char* name;
  std::string response;
  bool closeAtEnd;
  int64_t cap;
  const char* errorPart;
};

// Where closeAtEnd is false, the bytes alone must cause the refusal; "<html>" does not even end a
// line. The cap counts the chunks together: 6 + 6 = 12 passes 10 although neither chunk does. An
// announced length of 11 is refused before a body byte is sent.
const RefusedCase kRefused[] = {
    {"not_http", "SSH-2.0-OpenSSH_9\r\n\r\n", false, 1 << 20, "not an HTTP/1"},
    {"not_http_first_byte", "<html>", false, 1 << 20, "not an HTTP/1"},
    {"status_without_code", "HTTP/1.1 OK\r\n\r\n", false, 1 << 20, "status line"},
    {"short_body", "HTTP/1.1 200 OK\r\nContent-Length: 10\r\n\r\nabc", true, 1 << 20, "after 3 of 10 bytes"},
    {"closed_in_head", "HTTP/1.1 200 OK\r\nContent-Le", true, 1 << 20, "before the response head"},
    {"closed_before_last_chunk", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n3\r\nabc\r\n", true, 1 << 20,
     "last chunk"},
    {"bad_chunk_size", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\nzz\r\n", false, 1 << 20, "chunk size"},
    {"chunk_longer_than_size", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n2\r\nabc\r\n", false, 1 << 20,
     "longer than its size"},
    {"unknown_transfer_coding", "HTTP/1.1 200 OK\r\nTransfer-Encoding: gzip, chunked\r\n\r\n", false, 1 << 20, "gzip"},
    {"conflicting_lengths", "HTTP/1.1 200 OK\r\nContent-Length: 3\r\nContent-Length: 4\r\n\r\n", false, 1 << 20,
     "Content-Length"},
    {"negative_length", "HTTP/1.1 200 OK\r\nContent-Length: -3\r\n\r\n", false, 1 << 20, "Content-Length"},
    {"announced_over_cap", "HTTP/1.1 200 OK\r\nContent-Length: 11\r\n\r\n", false, 10, "over the cap of 10"},
    {"unannounced_over_cap", "HTTP/1.0 200 OK\r\n\r\n0123456789A", true, 10, "cap of 10"},
    {"chunked_over_cap", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n6\r\nabcdef\r\n6\r\nghijkl\r\n", false,
     10, "cap of 10"},
};

TEST(HttpResponseParser, MalformedShortAndOversizedAnswersAreRefused) {
  for (const auto& c : kRefused) {
    for (size_t piece : {size_t{0}, size_t{1}}) {
      SCOPED_TRACE(std::string(c.name) + " in pieces of " + std::to_string(piece));
      const Outcome out = Read(c.response, piece, c.closeAtEnd, c.cap);
      EXPECT_TRUE(out.failed);
      EXPECT_FALSE(out.complete);
      EXPECT_NE(out.error.find(c.errorPart), std::string::npos) << out.error;
      // Some body may have reached the sink before the refusal, but never more than the cap.
      EXPECT_LE(out.body.size(), static_cast<size_t>(c.cap));
    }
  }
}

TEST(HttpResponseParser, AHeadThatNeverEndsIsRefusedAtItsLimit) {
  THttpResponseParser parser(1 << 20);
  parser.Feed("HTTP/1.1 200 OK\r\n");
  // Each field is 10 + 1000 + 2 = 1012 bytes and no blank line follows, so the limit must strike
  // within about 101 kB; the loop bound ends the test if it does not.
  const std::string field = "X-Filler: " + std::string(1000, 'a') + "\r\n";
  for (int i = 0; i < 100 && !parser.Failed(); ++i) parser.Feed(field);
  EXPECT_TRUE(parser.Failed());
  EXPECT_NE(parser.Error().find("head is too long"), std::string::npos);
}

// A search for "Content-Length" inside the line would find 99 in the first field. The right field
// is in lower case with spaces around its value, and its 4 bytes complete the body. Header()
// counts the status line as entry 0, hence 4 entries for three fields.
TEST(HttpResponseParser, HeadFieldsAreReadByTheirWholeName) {
  THttpResponseParser parser(1 << 20);
  parser.Feed("HTTP/1.1 200 Fine here\r\nX-Content-Length: 99\r\ncontent-length:  4 \r\n"
              "Last-Modified: Wed, 21 Oct 2015 07:28:00 GMT\r\n\r\nbody");
  EXPECT_TRUE(parser.Complete());
  EXPECT_EQ(parser.ContentLength(), 4);
  EXPECT_EQ(parser.ResultString(), "Fine here");
  EXPECT_EQ(parser.LastModified(), 1445412480);  // date -u -d "Wed, 21 Oct 2015 07:28:00 GMT" +%s
  ASSERT_EQ(parser.Header().size(), 4u);
  EXPECT_EQ(parser.Header()[1], "X-Content-Length: 99");
}

// The result 0 marks a date that cannot be read: an unknown month, missing seconds or no text.
TEST(HttpResponseParser, UnreadableDatesGiveZero) {
  EXPECT_EQ(ParseHttpDate("Thu, 29 Feb 2024 23:59:59 GMT"), 1709251199);  // date -u -d ... +%s
  EXPECT_EQ(ParseHttpDate("Wed, 21 Foo 2015 07:28:00 GMT"), 0);
  EXPECT_EQ(ParseHttpDate("Wed, 21 Oct 2015 7:28 GMT"), 0);
  EXPECT_EQ(ParseHttpDate(""), 0);
}

TEST(HttpResponseParser, AHeadCheckRefusalStopsTheBodyBeforeTheSink) {
  THttpResponseParser parser(1 << 20);
  std::string body;
  parser.SetBodySink([&](std::string_view bytes, std::string&) {
    body.append(bytes);
    return true;
  });
  // The check returns an empty string to accept the head, or the text that becomes Error(). Head
  // and body arrive in one Feed, so the refusal has to take effect within that call.
  parser.SetHeadCheck([](const THttpResponseParser& p) {
    return p.ResultCode() == 200 ? std::string() : "status " + std::to_string(p.ResultCode());
  });
  parser.Feed("HTTP/1.1 404 Not Found\r\nContent-Length: 9\r\n\r\nnot here\n");
  EXPECT_TRUE(parser.Failed());
  EXPECT_EQ(parser.Error(), "status 404");
  EXPECT_TRUE(body.empty());
}

}  // namespace
}  // namespace pelorin
