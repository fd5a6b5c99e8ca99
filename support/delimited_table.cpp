// Delimited text table: a list of lines whose fields are found by a scan that records the
// positions of the delimiters (outside quotes) of one row at a time and cuts cells between them.
// Positions are 32-bit (a coded catalogue line easily exceeds 65535 characters), and every change
// of the lines forgets the cached row, so a cell is never cut at the positions of a line that has
// been changed or removed.
#include "support/delimited_table.h"

#include "support/text_file.h"

namespace pelorin {
namespace {
// The scan stops once entry 0 of the positions reaches this, so a line holds at most 249 fields.
constexpr uint32_t kPositionLimit = 250;
}  // namespace

TByteSet MakeByteSet(const std::string& chars) {
  TByteSet set;
  for (unsigned char c : chars) set.set(c);
  return set;
}

TStringParams::TStringParams() : FDelimiter(MakeByteSet(" ")) {}

void TStringParams::Add(const std::string& line) {
  lines_.push_back(line);
  Invalidate();
}

void TStringParams::Insert(int index, const std::string& line) {
  if (index < 0 || index > Count()) return;
  lines_.insert(lines_.begin() + index, line);
  Invalidate();
}

void TStringParams::Delete(int index) {
  if (index < 0 || index >= Count()) return;
  lines_.erase(lines_.begin() + index);
  Invalidate();
}

void TStringParams::Clear() {
  lines_.clear();
  Invalidate();
}

void TStringParams::SetLines(std::vector<std::string> lines) {
  lines_ = std::move(lines);
  Invalidate();
}

void TStringParams::SetDelimiter(const TByteSet& set) {
  FDelimiter = set;
  Invalidate();
}

void TStringParams::SetAntiDelimiter(const TByteSet& set) {
  FADelimiter = set;
  Invalidate();
}

void TStringParams::SetIgnoreEmpty(bool on) {
  FIgnoreEmpty = on;
  Invalidate();
}

bool TStringParams::LoadFromFile(const std::string& FileName) {
  std::vector<std::string> lines;
  const bool ok = ReadTextFileLines(FileName, lines);
  SetLines(ok ? std::move(lines) : std::vector<std::string>{});
  return ok;
}

int TStringParams::getFieldCount(int Index) {
  if (Index < 0 || Index >= Count()) return 0;
  if (Index == Current) return MFC;
  Current = Index;
  const std::string& line = lines_[static_cast<size_t>(Index)];
  Positions.assign({1, 1});
  int n = 0;            // recorded boundaries
  uint32_t c = 0;       // characters since the last boundary
  bool quoted = false;  // inside quote characters
  for (size_t k = 0; k < line.size(); ++k) {
    const unsigned char ch = static_cast<unsigned char>(line[k]);
    if (quoted || !FDelimiter.test(ch)) {
      ++c;
      if (FADelimiter.test(ch)) quoted = !quoted;
      continue;
    }
    if (!FIgnoreEmpty || c > 0) {
      ++n;
      Positions.push_back(static_cast<uint32_t>(k + 1));
      ++Positions[0];
    }
    c = 0;
    quoted = false;
    if (Positions[0] >= kPositionLimit) break;
  }
  Positions.push_back(static_cast<uint32_t>(line.size() + 1));
  ++Positions[0];
  if (c > 0) ++n;
  MFC = n;
  return n;
}

std::string TStringParams::getCells(int Rec, int Field) {
  if (Rec < 0 || Rec >= Count() || Field < 0 || Field >= getFieldCount(Rec)) return {};
  const std::string& line = lines_[static_cast<size_t>(Rec)];
  const size_t f = static_cast<size_t>(Field);
  // 1-based positions: the cell starts after the delimiter that opens it and ends before the next one.
  size_t start = Positions[f + 1] + (Field > 0 ? 1 : 0);
  const size_t end = Positions[f + 2];
  std::string cell;
  for (size_t p = start; p < end && p <= line.size(); ++p) {
    const unsigned char ch = static_cast<unsigned char>(line[p - 1]);
    if (!FFilter.test(ch)) cell += static_cast<char>(ch);
  }
  return cell;
}

}  // namespace pelorin
