// NTv2 grid writing: the ASCII layout (".gst" east-positive, ".gsa" west-positive) and the binary
// layout (".gsu" east-positive, ".gsb" west-positive), always in arc-seconds ("SECONDS ").
//
// Writing rules:
// - A west-positive file is written consistently: when the convention of the file differs from
//   the convention the grid is held in, each row's nodes are written in reverse order (NTv2 runs
//   from east to west), longitude shifts change sign and both longitude limits are negated. Each
//   node keeps its own pair of shifts; reversing one component without the other, or keeping the
//   signs, would move points the wrong way. Any grid, loaded from any variant, thus writes to any
//   variant and reads back to the same shifts.
// - Texts are padded (or cut) to exactly 8 bytes in the binary layout, so a short text built with
//   CreateSubFile cannot shift the later records.
// - The overview counts are written as 11, 11 and the number of sub-grids actually held, in both
//   layouts, so a grid built in memory with zeroed counts still reads back.
// - Limits that one decimal cannot hold exactly are written with the digits they need (grids
//   whose limits are whole tenths of a second, as real grids are, are written with one decimal).
// - Files are written whole to a temporary file and renamed over the target: a failed write
//   leaves no partial file (code 7).
#include <cmath>
#include <cstring>

#include "grids/ntv2.h"
#include "grids/ntv2_internal.h"
#include "support/number_format.h"
#include "support/paths.h"
#include "support/strings.h"
#include "support/text_file.h"

namespace pelorin {
namespace {

// A sub-grid as it goes into a file of the given convention.
// The node count written is the shift array's; accuracies missing from a hand-built grid are 0.
TNTSubFile InConvention(const TNTSubFile& held, int heldFormat, int fileFormat) {
  TNTSubFile out = held;
  out.AVals.resize(out.SVals.size());
  out.SRec.GS_Count = static_cast<int64_t>(out.SVals.size());
  if (heldFormat == fileFormat) return out;
  out.SRec.E_Long = -held.SRec.E_Long;
  out.SRec.W_Long = -held.SRec.W_Long;
  int64_t rows = 0, cols = 0;
  const bool reorder = ntv2::ShapeFits(held, heldFormat, rows, cols);
  for (size_t k = 0; k < held.SVals.size(); ++k) {
    size_t from = k;
    if (reorder && static_cast<int64_t>(k) < rows * cols) {
      // Column 0 sits at the west edge in one convention and at the east edge in the other.
      const int64_t row = static_cast<int64_t>(k) / cols, col = static_cast<int64_t>(k) % cols;
      from = static_cast<size_t>(row * cols + (cols - 1 - col));
    }
    out.SVals[k] = {held.SVals[from].Lat_S, -held.SVals[from].Long_S};
    out.AVals[k] = from < held.AVals.size() ? held.AVals[from] : TNTV2AVal{};
  }
  return out;
}

// The overview as written: counts 11, 11 and the number of sub-grids held, unit arc-seconds.
TORec WrittenOverview(const TNTV2Grid& g) {
  TORec o = g.ORec;
  o.Num_ORec = ntv2::kRecordsPerHeader;
  o.Num_SRec = ntv2::kRecordsPerHeader;
  o.Num_File = static_cast<int64_t>(g.SubFiles.size());
  o.GS_TYPE = "SECONDS ";
  return o;
}

// One decimal as the layout has it, or the digits needed to keep the limit exact.
std::string Limit(double v) {
  std::string one = FormatFixed(v, 1);
  Extended back;
  if (TryParseNumber(one, back) && static_cast<double>(back) == v) return one;
  for (int decimals = 2; decimals <= 12; ++decimals) {
    std::string s = FormatFixed(v, decimals);
    if (TryParseNumber(s, back) && static_cast<double>(back) == v) return s;
  }
  return FormatLongDouble("%.17Lg", v);
}

// Appended rather than concatenated: g++ 12 warns falsely (-Wrestrict) on " " + string at -O3.
void AppendAccuracy(std::string& line, float v) {
  line.push_back(' ');
  line.append((v == 0.0f || v == -1.0f) ? std::string("0.0") : FormatFixed(v, 8));
}

// One line a record: the keyword padded to 8 characters, a blank, the value; reals as realText
// writes them.
template <class Rec, class RealText>
void AsciiRecords(std::vector<std::string>& L, const ntv2::Field<Rec> (&fields)[ntv2::kRecordsPerHeader], const Rec& r,
                  RealText realText, int order = 0) {
  struct Value {
    RealText& realText;
    std::string operator()(int64_t v) const { return std::to_string(v); }
    std::string operator()(const std::string& v) const { return v.substr(0, 8); }
    std::string operator()(double v) const { return realText(v); }
  } value{realText};
  ntv2::ForEachField(
      fields, r, [&](const auto& field, const auto& v) { L.push_back(ntv2::Exactly8(field.keyword) + " " + value(v)); },
      order);
}

std::vector<std::string> AsciiLines(const TNTV2Grid& g, int heldFormat, int fileFormat) {
  std::vector<std::string> L;
  L.push_back("#OREC record");
  AsciiRecords(L, ntv2::kOverviewFields, WrittenOverview(g), [](double v) { return FormatFixed(v, 3); });
  L.push_back("");
  for (size_t i = 0; i < g.SubFiles.size(); ++i) {
    const TNTSubFile sub = InConvention(g.SubFiles[i], heldFormat, fileFormat);
    L.push_back("#Sub-file " + std::to_string(i + 1));
    AsciiRecords(L, ntv2::kSubFileFields, sub.SRec, Limit, fileFormat);
    L.push_back("");
    L.push_back("#Grid Shifts");
    for (size_t k = 0; k < sub.SVals.size(); ++k) {
      std::string line = FormatFixed(sub.SVals[k].Lat_S, 8);
      line.push_back(' ');
      line.append(FormatFixed(sub.SVals[k].Long_S, 8));
      AppendAccuracy(line, sub.AVals[k].Lat_A);
      AppendAccuracy(line, sub.AVals[k].Long_A);
      L.push_back(std::move(line));
    }
    L.push_back("");
  }
  L.push_back("#End of data");
  L.push_back("END     ");
  return L;
}

class BinaryWriter {
 public:
  explicit BinaryWriter(AtomicFileWriter& w) : w_(w) {}
  void Key(const char* keyword) { Put(ntv2::Exactly8(keyword).data(), 8); }
  void Value(const std::string& v) { Put(ntv2::Exactly8(v).data(), 8); }
  void Value(int64_t v) { Put(&v, 8); }  // little-endian, as this platform
  void Value(double v) { Put(&v, 8); }
  template <class Rec>
  void Records(const ntv2::Field<Rec> (&fields)[ntv2::kRecordsPerHeader], const Rec& r, int order = 0) {
    ntv2::ForEachField(
        fields, r,
        [&](const auto& field, const auto& v) {
          Key(field.keyword);
          Value(v);
        },
        order);
  }
  void Floats(float a, float b, float c, float d) {
    const float v[4] = {a, b, c, d};
    Put(v, sizeof v);
  }
  bool Ok() const { return ok_; }

 private:
  void Put(const void* p, size_t n) {
    if (ok_) ok_ = w_.Write(std::string_view(static_cast<const char*>(p), n));
  }
  AtomicFileWriter& w_;
  bool ok_ = true;
};

void WriteBinary(BinaryWriter& b, const TNTV2Grid& g, int heldFormat, int fileFormat) {
  b.Records(ntv2::kOverviewFields, WrittenOverview(g));
  for (const auto& held : g.SubFiles) {
    if (!b.Ok()) return;
    const TNTSubFile sub = InConvention(held, heldFormat, fileFormat);
    b.Records(ntv2::kSubFileFields, sub.SRec, fileFormat);
    for (size_t k = 0; k < sub.SVals.size() && b.Ok(); ++k)
      b.Floats(sub.SVals[k].Lat_S, sub.SVals[k].Long_S, sub.AVals[k].Lat_A, sub.AVals[k].Long_A);
  }
  b.Key("END");
}

}  // namespace

int TGeoGrid::SaveToASCII(const std::string& gfName) {
  if (gfName.empty()) return kGridSaveEmptyName;
  const std::string ext = LowerExtension(gfName);
  int fileFormat;
  if (ext == ".gst") fileFormat = ggfEastPositive;
  else if (ext == ".gsa") fileFormat = ggfWestPositive;
  else return kGridSaveBadExtension;
  if (!WriteTextLinesAtomic(gfName, AsciiLines(gGrid, ggFormat, fileFormat))) return kGridSaveWriteFailed;
  ggfName = gfName;
  return kGridSaved;
}

int TGeoGrid::SaveToBinary(const std::string& gfName) {
  if (gfName.empty()) return kGridSaveEmptyName;
  const std::string ext = LowerExtension(gfName);
  int fileFormat;
  if (ext == ".gsu") fileFormat = ggfEastPositive;
  else if (ext == ".gsb") fileFormat = ggfWestPositive;
  else return kGridSaveBadExtension;
  AtomicFileWriter file;
  if (!file.Open(gfName)) return kGridSaveCreateFailed;
  BinaryWriter writer(file);
  WriteBinary(writer, gGrid, ggFormat, fileFormat);
  if (!writer.Ok() || !file.Commit()) return kGridSaveWriteFailed;
  return kGridSaved;
}

}  // namespace pelorin
