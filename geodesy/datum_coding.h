// Coded catalogue sections: hexadecimal text interleaved with filler characters (no key).
#pragma once

#include <string>
#include <vector>

namespace pelorin {

// Three characters per plain byte: a filler, then the byte as two uppercase hexadecimal digits.
// The plain text is Windows-1251 bytes; the code is UTF-8 text as the catalogue holds it in memory.
std::string EncodeDatumText(const std::string& plain);
// Counts characters, not bytes, so fillers outside ASCII take one place each.
std::string DecodeDatumText(const std::string& code);
// Decoded text (Windows-1251) as UTF-8, split into lines at CR, LF or CR LF.
std::vector<std::string> DecodeDatumLines(const std::string& code);

}  // namespace pelorin
