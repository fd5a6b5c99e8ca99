// The coding tab's work on the catalogue file: the file is read as a table of "="-delimited
// lines, a section is located by its header line, and coding replaces the section's key lines by
// one "Encrypted=" line. Only those bytes change: the coded line ends as the section's header line
// does, in the file's encoding, and the rest of the file stays byte for byte (its line ends, its
// code page or UTF-16). The file is replaced through a temporary file, so a failed write leaves
// it as it was and is reported; "Datum is coded" is shown only after a whole write. A coded line
// is recognised also when it is indented or its key has blanks before the "=", as the catalogue
// loader reads it.
#include "geodesy/catalogue_editing.h"

#include "geodesy/catalogue.h"
#include "geodesy/catalogue_keys.h"
#include "geodesy/datum_coding.h"
#include "support/strings.h"
#include "support/text_file.h"

namespace pelorin {
namespace {

bool IsSkippedLine(const std::string& line) {
  const std::string t = Trim(line);
  return t.empty() || t[0] == ';';
}

// A line with exactly one field that begins with "[" (the table's notion of a section header).
bool IsTableHeader(TStringParams& table, int index) {
  return table.getFieldCount(index) == 1 && !table.Strings(index).empty() && table.Strings(index)[0] == '[';
}

struct TLocatedSection {
  std::unique_ptr<TStringParams> table;
  TSectionRange range;
};

// Where each line of a file's bytes begins, split as the text reader splits them (CR LF, LF or
// CR end a line; a UTF-16 file by its byte-order mark counts two-byte units), and where its text
// ends (a last odd byte of a UTF-16 file is no unit).
struct TByteLines {
  size_t width = 1;  // bytes a unit
  bool bigEndian = false;
  std::vector<size_t> starts;  // first byte of each line
  size_t end = 0;              // first byte after the last whole unit
  size_t LineEnd(size_t k) const { return k + 1 < starts.size() ? starts[k + 1] : end; }
};

TByteLines SplitByteLines(const std::string& bytes) {
  TByteLines L;
  size_t base = 0;
  if (bytes.size() >= 2 && ((bytes[0] == '\xFF' && bytes[1] == '\xFE') || (bytes[0] == '\xFE' && bytes[1] == '\xFF'))) {
    L.width = 2;
    L.bigEndian = bytes[0] == '\xFE';
    base = 2;
  }
  L.end = base + (bytes.size() - base) / L.width * L.width;
  const auto unit = [&](size_t i) -> unsigned {
    if (L.width == 1) return static_cast<unsigned char>(bytes[i]);
    const unsigned lo = static_cast<unsigned char>(bytes[i + (L.bigEndian ? 1 : 0)]);
    const unsigned hi = static_cast<unsigned char>(bytes[i + (L.bigEndian ? 0 : 1)]);
    return lo | (hi << 8);
  };
  if (base < L.end) L.starts.push_back(base);
  for (size_t i = base; i < L.end;) {
    const unsigned u = unit(i);
    i += L.width;
    if (u == '\r' && i < L.end && unit(i) == '\n') i += L.width;
    if ((u == '\r' || u == '\n') && i < L.end) L.starts.push_back(i);
  }
  return L;
}

// ASCII text in the file's units.
std::string InUnits(const std::string& ascii, const TByteLines& L) {
  if (L.width == 1) return ascii;
  std::string out;
  for (char c : ascii) {
    out += L.bigEndian ? '\0' : c;
    out += L.bigEndian ? c : '\0';
  }
  return out;
}

// The line end of line k (CR LF, LF or CR in the file's units; empty for a last line without one).
std::string LineEndBytes(const std::string& bytes, const TByteLines& L, size_t k) {
  const size_t from = L.starts[k], to = L.LineEnd(k), w = L.width;
  const auto is = [&](size_t i, char c) {
    return i >= from && bytes.compare(i, w, InUnits(std::string(1, c), L)) == 0;
  };
  if (to < from + w) return {};
  if (is(to - w, '\r')) return bytes.substr(to - w, w);
  if (!is(to - w, '\n')) return {};
  const size_t begin = to >= from + 2 * w && is(to - 2 * w, '\r') ? to - 2 * w : to - w;
  return bytes.substr(begin, to - begin);
}

TLocatedSection Locate(const std::string& path, const std::string& name) {
  TLocatedSection s;
  s.table = LoadDatumsTable(path);
  s.range = FindDatumSection(*s.table, name);
  return s;
}

}  // namespace

std::unique_ptr<TStringParams> LoadDatumsTable(const std::string& path) {
  auto table = std::make_unique<TStringParams>();
  table->SetDelimiter(MakeByteSet("="));
  if (FileExists(path)) table->LoadFromFile(path);
  return table;
}

TSectionRange FindDatumSection(TStringParams& table, const std::string& name) {
  const std::string header = "[" + name + "]";
  TSectionRange range;
  for (int i = 0; i < table.Count(); ++i) {
    if (IsTableHeader(table, i) && Trim(table.Strings(i)) == header) {
      range.first = i;
      break;
    }
  }
  if (!range.Found()) return range;
  range.last = table.Count() - 1;
  for (int i = range.first + 1; i < table.Count(); ++i) {
    if (IsTableHeader(table, i)) {
      range.last = i - 1;
      break;
    }
  }
  return range;
}

int FindEncryptedLine(TStringParams& table, int first, int last) {
  if (first < 0) return -1;
  for (int i = first + 1; i <= last && i < table.Count(); ++i) {
    // Besides the key Encrypted (any case), every line the catalogue loader decodes counts (an
    // indented one too), so a coded section is never coded a second time and its key lines never
    // end up in a line the loader would not decode again.
    const char* coded = CatalogueKeyName(TCatalogueKey::Encrypted);
    const std::string t = Trim(table.Strings(i));
    const bool loaderDecodes = StartsWithNoCase(t, coded) && t.find('=') != std::string::npos;
    if (EqualsNoCase(table.getCells(i, 0), coded) || loaderDecodes) return i;
  }
  return -1;
}

bool DatumSectionViewLines(const std::string& path, const std::string& name, std::vector<std::string>& lines) {
  lines.clear();
  TLocatedSection s = Locate(path, name);
  if (!s.range.Found()) return false;
  for (int i = s.range.first; i <= s.range.last; ++i)
    if (!IsSkippedLine(s.table->Strings(i))) lines.push_back(s.table->Strings(i));
  return true;
}

TCodingResult CodeDatumSection(const std::string& path, const std::string& name, const std::function<bool()>& confirm) {
  TLocatedSection s = Locate(path, name);
  TStringParams& table = *s.table;
  const TSectionRange range = s.range;
  if (!range.Found()) return TCodingResult::NotFound;
  if (range.Empty()) return TCodingResult::Empty;
  if (FindEncryptedLine(table, range.first, range.last) >= 0) return TCodingResult::AlreadyCoded;
  if (!confirm || !confirm()) return TCodingResult::Declined;

  // The key lines as they stand (untrimmed), each followed by CR LF.
  std::string plain;
  for (int i = range.first + 1; i <= range.last; ++i) {
    if (IsSkippedLine(table.Strings(i))) continue;
    plain += table.Strings(i);
    plain += "\r\n";
  }
  // Coded bytes are Windows-1251 text, as every copy of the catalogue decodes them.
  const std::string coded = CatalogueKeyLine(TCatalogueKey::Encrypted, EncodeDatumText(Utf8ToCp1251(plain)));

  // The section's lines give way to the coded line in the file's own bytes. A file whose lines
  // cannot be matched with the table's (it changed since) is not written.
  std::string bytes;
  if (!ReadBinaryFile(path, bytes)) return TCodingResult::WriteFailed;
  const TByteLines L = SplitByteLines(bytes);
  if (static_cast<int>(L.starts.size()) != table.Count()) return TCodingResult::WriteFailed;
  const size_t header = static_cast<size_t>(range.first), last = static_cast<size_t>(range.last);
  // The coded line ends as the header does; a section that ends the file without a line end
  // leaves its coded line without one.
  const std::string eol = LineEndBytes(bytes, L, last).empty() ? std::string() : LineEndBytes(bytes, L, header);
  const std::string written =
      bytes.substr(0, L.starts[header + 1]) + InUnits(coded, L) + eol + bytes.substr(L.LineEnd(last));

  const std::string target = CatalogueWriteTarget(path);
  if (target.empty() || !WriteFileAtomic(target, written)) return TCodingResult::WriteFailed;
  LoadDatumCatalogue();
  return TCodingResult::Coded;
}

bool DecodedDatumSectionLines(const std::string& path, const std::string& name, std::vector<std::string>& lines) {
  lines.clear();
  TLocatedSection s = Locate(path, name);
  if (!s.range.Found()) return false;
  const int coded = FindEncryptedLine(*s.table, s.range.first, s.range.last);
  if (coded < 0) return false;
  const std::string& line = s.table->Strings(coded);
  const size_t equals = line.find('=');
  if (equals != std::string::npos) lines = DecodeDatumLines(line.substr(equals + 1));
  return true;
}

TSectionAppendResult AppendDatumSection(const std::string& path, const std::string& name,
                                        const std::vector<std::string>& lines) {
  std::string bytes;
  const bool exists = FileExists(path);
  if (exists && !ReadBinaryFile(path, bytes)) return TSectionAppendResult::Unreadable;
  std::vector<std::string> fileLines;
  if (exists && !ReadTextFileLines(path, fileLines)) return TSectionAppendResult::Unreadable;
  if (CatalogueFileHoldsSection(fileLines, Trim(name))) return TSectionAppendResult::NameTaken;
  std::vector<std::string> added{"", "[" + name + "]"};
  added.insert(added.end(), lines.begin(), lines.end());
  bool ascii = true;
  for (const auto& line : added)
    for (char c : line) ascii = ascii && static_cast<unsigned char>(c) < 0x80;
  if (!ascii) {
    for (const auto& line : added)
      if (!IsValidUtf8(line)) return TSectionAppendResult::NotEncodable;
    const bool utf16 =
        bytes.size() >= 2 && ((bytes[0] == '\xFF' && bytes[1] == '\xFE') || (bytes[0] == '\xFE' && bytes[1] == '\xFF'));
    const bool utf8Bom = bytes.size() >= 3 && bytes.compare(0, 3, "\xEF\xBB\xBF") == 0;
    if (!utf16 && !utf8Bom && !bytes.empty() && !IsValidUtf8(bytes)) {  // a Windows-1251 file
      for (auto& line : added) {
        const std::string cp = Utf8ToCp1251(line);
        if (Cp1251ToUtf8(cp) != line) return TSectionAppendResult::NotEncodable;
        line = cp;
      }
    }
  }
  const std::string target = CatalogueWriteTarget(path);
  if (target.empty() || !WriteFileAtomic(target, WithLinesAppended(bytes, added)))
    return TSectionAppendResult::WriteFailed;
  return TSectionAppendResult::Appended;
}

}  // namespace pelorin
