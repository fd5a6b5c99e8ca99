// The HTTP response parser: any bytes fed in pieces whose sizes come from the input, with a small
// body cap, then the close of the connection; and the same bytes read as an HTTP date.
#include <string>

#include "fuzz/fuzz_support.h"
#include "net/http_response.h"

using namespace pelorin;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::InputBytes in(data, size);
  const size_t piece = 1 + in.Byte();
  const bool refuseHead = in.Byte() & 1;
  const std::string_view bytes = in.Rest();
  THttpResponseParser parser(64 * 1024);
  int64_t delivered = 0;
  parser.SetBodySink([&delivered](std::string_view body, std::string&) {
    delivered += static_cast<int64_t>(body.size());
    return true;
  });
  if (refuseHead)
    parser.SetHeadCheck([](const THttpResponseParser& p) { return p.ResultCode() == 200 ? "" : "refused"; });
  for (size_t at = 0; at < bytes.size() && !parser.Failed(); at += piece) parser.Feed(bytes.substr(at, piece));
  parser.FinishAtClose();
  if (delivered > 64 * 1024) __builtin_trap();  // the cap is the parser's promise
  ParseHttpDate(bytes);
  return 0;
}
