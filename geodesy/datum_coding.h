// Coded catalogue sections: hexadecimal text interleaved with filler characters (no key).
#pragma once

#include <string>
#include <vector>

namespace pelorin {

// Three characters per plain byte: a filler, then the byte as two uppercase hexadecimal digits.
std::string EncodeDatumText(const std::string& plain);
std::string DecodeDatumText(const std::string& code);
// Decoded text (single-byte code page or UTF-8) split into lines at CR, LF or CR LF.
std::vector<std::string> DecodeDatumLines(const std::string& code);

}  // namespace pelorin
