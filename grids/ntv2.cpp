// NTv2 grid reading: the binary layout (16-byte keyword/value records; ".gzu" is the same bytes as
// one zlib stream) and the ASCII layout (one record a line).
//
// Binary files are little-endian as a rule, but some are written big-endian. The byte order is
// read from the header's first count, NUM_OREC, which is 11 in every NTv2 file: its four bytes
// 00 00 00 0B make the file big-endian (counts, reals and the node records alike); anything else
// is read little-endian.
//
// Damaged and unusual files:
// - Counts (NUM_OREC, NUM_SREC, NUM_FILE, GS_COUNT) that are zero, negative or beyond any grid
//   (more sub-grids than the declared capacity, more nodes than 2^32) are refused with code 3
//   before anything is allocated; so a damaged file never causes a huge allocation. A plain
//   binary file too short for its sub-grid headers is code 3 as well; one too short for its node
//   records is code 5 (it ends inside them). A ".gzu" is inflated once: sub-grids and nodes are
//   stored as their bytes arrive, so its size is never needed in advance.
// - ASCII lines with more than four fields use the first four.
// - An ASCII text record with its keyword and no value (a blank text, as the writer writes a
//   blank SYSTEM_T or UPDATED of a real grid) reads as eight blanks instead of failing, so every
//   written grid loads again.
#include "grids/ntv2.h"

#include <zlib.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>

#include "grids/ntv2_internal.h"
#include "support/byte_stream.h"
#include "support/paths.h"
#include "support/strings.h"
#include "support/text_file.h"

namespace pelorin {
namespace {

using ntv2::Kind;
using ntv2::kRecordsPerHeader;
constexpr int64_t kRecordBytes = 16;
constexpr int64_t kNodeBytes = 16;
constexpr int64_t kSubHeaderBytes = kRecordsPerHeader * kRecordBytes;
// ASCII: a sub-grid takes at least its 11 header lines and one node line.
constexpr int64_t kMinSubFileLines = kRecordsPerHeader + 1;
constexpr size_t kMaxAsciiLine = 255;
// No grid holds more nodes in one sub-grid; a larger count is a damaged header.
constexpr int64_t kMaxNodes = int64_t{1} << 32;
// Nodes stored ahead of their bytes when the source cannot tell its size.
constexpr int64_t kNodeChunk = int64_t{1} << 16;

template <class Rec>
int FindKey(const ntv2::Field<Rec> (&fields)[kRecordsPerHeader], const std::string& keyword) {
  return ntv2::FieldIndex(fields, Trim(keyword));
}

// Factor from the file's unit to arc-seconds; 0 for an unknown unit.
double UnitFactor(const std::string& gsType) {
  if (gsType == "SECONDS ") return 1.0;
  if (gsType == "MINUTES ") return 60.0;
  if (gsType == "DEGREES ") return 3600.0;
  return 0.0;
}

// Limits and spacing from the file's unit to arc-seconds.
void ScaleAngles(TSRec& s, double factor) {
  for (const auto& field : ntv2::kSubFileFields)
    if (field.kind() == Kind::Real) s.*std::get<double TSRec::*>(field.member) *= factor;
}

// Out-of-range values become infinities rather than an undefined conversion.
float ToFloat(long double v) {
  if (std::isnan(v)) return std::numeric_limits<float>::quiet_NaN();
  if (v > std::numeric_limits<float>::max()) return std::numeric_limits<float>::infinity();
  if (v < -std::numeric_limits<float>::max()) return -std::numeric_limits<float>::infinity();
  return static_cast<float>(v);
}

float Scaled(float v, double factor) { return ToFloat(static_cast<long double>(v) * factor); }

// Allocates a sub-grid's two node arrays; false when memory runs out.
bool AllocateNodes(TNTSubFile& sub, int64_t count) {
  try {
    sub.SVals.assign(static_cast<size_t>(count), TNTV2SVal{});
    sub.AVals.assign(static_cast<size_t>(count), TNTV2AVal{});
    return true;
  } catch (const std::bad_alloc&) {
    sub.SVals.clear();
    sub.AVals.clear();
    return false;
  }
}

// ---------------------------------------------------------------------------------------------
// Binary sources: a plain file, or the inflated bytes of a zlib stream over a file.

class ByteSource {
 public:
  virtual ~ByteSource() = default;
  // All n bytes, or false when the source ends first.
  virtual bool ReadExact(void* out, size_t n) = 0;
  // Bytes left; -1 when the source cannot tell (an inflated stream).
  virtual int64_t Remaining() const = 0;
};

class FileSource : public ByteSource {
 public:
  bool Open(const std::string& path) {
    if (!file_.OpenRead(path)) return false;
    size_ = file_.Size();
    return size_ >= 0;
  }
  bool ReadExact(void* out, size_t n) override {
    int64_t got = file_.Read(out, static_cast<int64_t>(n));
    pos_ += std::max<int64_t>(got, 0);
    return got == static_cast<int64_t>(n);
  }
  int64_t Remaining() const override { return size_ - pos_; }

 private:
  TFileStream file_;
  int64_t size_ = 0, pos_ = 0;
};

// Inflates one RFC 1950 stream from a file on demand.
class Inflater {
 public:
  ~Inflater() {
    if (started_) inflateEnd(&z_);
  }
  bool Open(const std::string& path) {
    if (!file_.OpenRead(path)) return false;
    z_ = z_stream{};
    started_ = inflateInit(&z_) == Z_OK;
    return started_;
  }
  // Up to n bytes; fewer at the end of the stream, on damaged data or a read failure.
  size_t Read(unsigned char* out, size_t n) {
    z_.next_out = out;
    z_.avail_out = static_cast<uInt>(n);
    while (z_.avail_out > 0 && !finished_) {
      if (z_.avail_in == 0) {
        int64_t got = file_.Read(in_, sizeof in_);
        if (got <= 0) {
          finished_ = true;
          break;
        }
        z_.next_in = in_;
        z_.avail_in = static_cast<uInt>(got);
      }
      int rc = inflate(&z_, Z_NO_FLUSH);
      if (rc != Z_OK) finished_ = true;  // Z_STREAM_END or an error: nothing more comes
    }
    return n - z_.avail_out;
  }

 private:
  TFileStream file_;
  z_stream z_{};
  bool started_ = false, finished_ = false;
  unsigned char in_[1 << 16];
};

// One pass over the stream: its length is not known until it ends.
class InflateSource : public ByteSource {
 public:
  bool Open(const std::string& path) {
    inflater_ = std::make_unique<Inflater>();
    return inflater_->Open(path);
  }
  bool ReadExact(void* out, size_t n) override { return inflater_->Read(static_cast<unsigned char*>(out), n) == n; }
  int64_t Remaining() const override { return -1; }

 private:
  std::unique_ptr<Inflater> inflater_;
};

class BinaryReader {
 public:
  BinaryReader(ByteSource& src, TNTV2Grid& grid) : src_(src), grid_(grid) {}

  int Run() {
    int rc = ReadOverview();
    if (rc) return rc;
    const double factor = UnitFactor(grid_.ORec.GS_TYPE);
    // Sub-grids are added as they arrive, so a count no file backs allocates nothing.
    for (int64_t k = 0; k < grid_.ORec.Num_File; ++k) {
      try {
        grid_.SubFiles.emplace_back();
      } catch (const std::bad_alloc&) {
        return kGridBadContent;
      }
      if ((rc = ReadSubFile(grid_.SubFiles.back(), factor))) return rc;
    }
    return kGridLoaded;
  }

 private:
  bool Bytes8(std::string& s) {
    char b[8];
    if (!src_.ReadExact(b, 8)) return false;
    s = UpperAscii(std::string_view(b, 8));
    return true;
  }
  // A count: a 32-bit integer in the value's first four bytes (little-endian files have always
  // been read as a 64-bit value, and are still). The first count decides the byte order.
  bool CountValue(int64_t& v) {
    unsigned char b[8];
    if (!src_.ReadExact(b, sizeof b)) return false;
    if (!orderKnown_) {
      orderKnown_ = true;
      bigEndian_ = b[0] == 0 && b[1] == 0 && b[2] == 0 && b[3] == kRecordsPerHeader;
    }
    if (bigEndian_) {
      const uint32_t u = uint32_t{b[0]} << 24 | uint32_t{b[1]} << 16 | uint32_t{b[2]} << 8 | uint32_t{b[3]};
      v = static_cast<int32_t>(u);
    } else {
      std::memcpy(&v, b, sizeof v);  // little-endian, as this platform
    }
    return true;
  }
  bool RealValue(double& v) {
    unsigned char b[sizeof(double)];
    if (!src_.ReadExact(b, sizeof b)) return false;
    if (bigEndian_) std::reverse(b, b + sizeof b);
    std::memcpy(&v, b, sizeof v);
    return true;
  }
  // A node record: four floats.
  bool NodeValues(float (&v)[4]) {
    unsigned char b[sizeof v];
    if (!src_.ReadExact(b, sizeof b)) return false;
    if (bigEndian_)
      for (size_t k = 0; k < sizeof b; k += sizeof(float)) std::reverse(b + k, b + k + sizeof(float));
    std::memcpy(v, b, sizeof v);
    return true;
  }

  // One record against a key set: its index, or -1 with rc set.
  template <class Rec>
  int Record(const ntv2::Field<Rec> (&keys)[kRecordsPerHeader], int64_t& count, std::string& text, double& real,
             int& rc) {
    std::string keyword;
    if (!Bytes8(keyword)) return rc = kGridTruncated, -1;
    int index = FindKey(keys, keyword);
    if (index < 0) return rc = kGridBadContent, -1;
    bool ok = true;
    switch (keys[index].kind()) {
      case Kind::Count: ok = CountValue(count); break;
      case Kind::Text: ok = Bytes8(text); break;
      case Kind::Real: ok = RealValue(real); break;
    }
    if (!ok) return rc = kGridTruncated, -1;
    return index;
  }

  // Records up to and including the one at index `last`; code 3 unless that makes exactly the
  // header's 11 records.
  template <class Rec>
  int ReadHeader(const ntv2::Field<Rec> (&fields)[kRecordsPerHeader], Rec& r, int last) {
    int records = 0, index = -1, rc = 0;
    while (index != last) {
      int64_t count = 0;
      std::string text;
      double real = 0;
      index = Record(fields, count, text, real, rc);
      if (index < 0) return rc;
      ntv2::SetField(fields[index], r, count, text, real);
      ++records;
    }
    return records == kRecordsPerHeader ? kGridLoaded : kGridBadContent;
  }

  int ReadOverview() {
    TORec& o = grid_.ORec;
    if (int rc = ReadHeader(ntv2::kOverviewFields, o, ntv2::kMinorTIndex)) return rc;
    if (UnitFactor(o.GS_TYPE) == 0) return kGridBadContent;
    if (o.Num_ORec <= 0 || o.Num_SRec <= 0 || o.Num_File <= 0 || o.Num_File > kNTv2Capacity) return kGridBadContent;
    const int64_t left = src_.Remaining();
    if (left >= 0 && o.Num_File > left / kSubHeaderBytes) return kGridBadContent;
    grid_.SubFiles.reserve(static_cast<size_t>(std::min<int64_t>(o.Num_File, 64)));
    return kGridLoaded;
  }

  int ReadSubFile(TNTSubFile& sub, double factor) {
    TSRec& s = sub.SRec;
    if (int rc = ReadHeader(ntv2::kSubFileFields, s, ntv2::kGsCountIndex)) return rc;
    if (s.GS_Count <= 0 || s.GS_Count > kMaxNodes) return kGridBadContent;
    ScaleAngles(s, factor);
    return ReadNodes(sub, s.GS_Count, factor);
  }

  // A file that ends inside the node records is a short read (code 5), found before allocating
  // when the size is known; otherwise the arrays grow as the nodes arrive.
  int ReadNodes(TNTSubFile& sub, int64_t count, double factor) {
    const int64_t left = src_.Remaining();
    if (left >= 0 && count > left / kNodeBytes) return kGridTruncated;
    try {
      const size_t ahead = static_cast<size_t>(left >= 0 ? count : std::min(count, kNodeChunk));
      sub.SVals.clear();
      sub.AVals.clear();
      sub.SVals.reserve(ahead);
      sub.AVals.reserve(ahead);
      for (int64_t k = 0; k < count; ++k) {
        float v[4];
        if (!NodeValues(v)) return kGridTruncated;
        sub.SVals.push_back({Scaled(v[0], factor), Scaled(v[1], factor)});
        sub.AVals.push_back({Scaled(v[2], factor), Scaled(v[3], factor)});
      }
      sub.SVals.shrink_to_fit();
      sub.AVals.shrink_to_fit();
    } catch (const std::bad_alloc&) {
      return kGridBadContent;
    }
    return kGridLoaded;
  }

  ByteSource& src_;
  TNTV2Grid& grid_;
  bool orderKnown_ = false, bigEndian_ = false;
};

// ---------------------------------------------------------------------------------------------
// ASCII layout.

class AsciiReader {
 public:
  AsciiReader(const std::vector<std::string>& lines, TNTV2Grid& grid) : lines_(lines), grid_(grid) {}

  int Run() {
    int rc = ReadOverview();
    if (rc) return rc;
    const double factor = UnitFactor(grid_.ORec.GS_TYPE);
    for (auto& sub : grid_.SubFiles)
      if ((rc = ReadSubFile(sub, factor))) return rc;
    return kGridLoaded;
  }

 private:
  // The fields of the next line that holds anything before its comment; false past the last line.
  bool NextRecord(std::vector<std::string>& fields) {
    while (++cursor_ < lines_.size()) {
      std::string line = UpperAscii(CutToCharacters(lines_[cursor_], kMaxAsciiLine));
      size_t hash = line.find('#');
      if (hash != std::string::npos) line.erase(hash);
      if (line.empty()) continue;
      fields.clear();
      size_t i = 0;
      // Runs of spaces separate; tabs do not. Fields after the fourth are not used.
      while (i < line.size() && fields.size() < 4) {
        while (i < line.size() && line[i] == ' ') ++i;
        if (i >= line.size()) break;
        size_t j = line.find(' ', i);
        if (j == std::string::npos) j = line.size();
        fields.push_back(line.substr(i, j - i));
        i = j;
      }
      return true;
    }
    return false;
  }
  int64_t LinesLeft() const { return static_cast<int64_t>(lines_.size()) - static_cast<int64_t>(cursor_ + 1); }

  // One header record; the key index or -1 with rc set. NUM_FILE allocates the sub-grid table.
  template <class Rec>
  int Record(const ntv2::Field<Rec> (&keys)[kRecordsPerHeader], int64_t& count, std::string& text, double& real,
             int& rc) {
    rc = kGridBadContent;
    std::vector<std::string> f;
    if (!NextRecord(f) || f.empty()) return -1;
    int index = FindKey(keys, f[0].substr(0, 8));
    if (index < 0) return -1;
    const Kind kind = keys[index].kind();
    if (f.size() < 2) {
      if (kind != Kind::Text) return -1;
      f.push_back("");  // a blank text
    }
    switch (kind) {
      case Kind::Count:
        if (!TryParseInteger(f[1], count) || count <= 0) return -1;
        break;
      case Kind::Text: text = ntv2::Exactly8(f[1]); break;
      case Kind::Real: {
        Extended v;
        if (!TryParseNumber(f[1], v)) return -1;
        real = static_cast<double>(v);
        break;
      }
    }
    rc = kGridLoaded;
    return index;
  }

  // The header's 11 records, in any order; after each, onRecord(index, count) may refuse it.
  template <class Rec, class OnRecord>
  int ReadHeader(const ntv2::Field<Rec> (&fields)[kRecordsPerHeader], Rec& r, OnRecord onRecord) {
    for (int k = 0; k < kRecordsPerHeader; ++k) {
      int64_t count = 0;
      std::string text;
      double real = 0;
      int rc;
      int index = Record(fields, count, text, real, rc);
      if (index < 0) return rc;
      ntv2::SetField(fields[index], r, count, text, real);
      if ((rc = onRecord(index, count))) return rc;
    }
    return kGridLoaded;
  }

  int ReadOverview() {
    TORec& o = grid_.ORec;
    const int rc = ReadHeader(ntv2::kOverviewFields, o, [&](int index, int64_t count) {
      if (index != ntv2::kNumFileIndex) return kGridLoaded;
      if (count > LinesLeft() / kMinSubFileLines) return kGridBadContent;
      try {
        grid_.SubFiles.assign(static_cast<size_t>(count), TNTSubFile{});
      } catch (const std::bad_alloc&) {
        return kGridBadContent;
      }
      return kGridLoaded;
    });
    if (rc) return rc;
    if (UnitFactor(o.GS_TYPE) == 0 || grid_.SubFiles.empty()) return kGridBadContent;
    return kGridLoaded;
  }

  int ReadSubFile(TNTSubFile& sub, double factor) {
    TSRec& s = sub.SRec;
    if (int rc = ReadHeader(ntv2::kSubFileFields, s, [](int, int64_t) { return kGridLoaded; })) return rc;
    if (s.GS_Count <= 0 || s.GS_Count > LinesLeft()) return kGridBadContent;
    ScaleAngles(s, factor);
    if (!AllocateNodes(sub, s.GS_Count)) return kGridBadContent;
    std::vector<std::string> f;
    for (int64_t k = 0; k < s.GS_Count; ++k) {
      if (!NextRecord(f) || f.size() < 4) return kGridBadContent;
      Extended v[4];
      for (int m = 0; m < 4; ++m)
        if (!TryParseNumber(f[static_cast<size_t>(m)], v[m])) return kGridBadContent;
      auto node = [&](int m) { return Scaled(ToFloat(v[m]), factor); };
      sub.SVals[static_cast<size_t>(k)] = {node(0), node(1)};
      sub.AVals[static_cast<size_t>(k)] = {node(2), node(3)};
    }
    return kGridLoaded;
  }

  const std::vector<std::string>& lines_;
  TNTV2Grid& grid_;
  size_t cursor_ = static_cast<size_t>(-1);
};

struct Variant {
  const char* extension;
  int format;
  int type;
  bool compressed;
};
constexpr Variant kVariants[] = {
    {".gsb", ggfWestPositive, ggtBinary, false},  {".gsu", ggfEastPositive, ggtBinary, false},
    {".gzu", ggfEastPositive, ggtBinary, true},   {".gsa", ggfWestPositive, ggtASCII, false},
    {".gst", ggfEastPositive, ggtASCII, false},   {".tif", ggfEastPositive, ggtGeoTiff, false},
    {".tiff", ggfEastPositive, ggtGeoTiff, false}};

const Variant* VariantOf(const std::string& path) {
  const std::string ext = LowerExtension(path);
  for (const auto& v : kVariants)
    if (ext == v.extension) return &v;
  return nullptr;
}

}  // namespace

std::string GridLoadResultText(int code) {
  switch (code) {
    case kGridLoaded: return "0 loaded";
    case kGridBadExtension: return "1 the extension is not .gsb, .gsu, .gzu, .gsa, .gst, .tif or .tiff";
    case kGridRefused: return "2 the file is refused";
    case kGridBadContent: return "3 the grid's records are damaged (keyword, record count, unit, count or number)";
    case kGridCannotRead: return "4 the file cannot be opened or read";
    case kGridTruncated: return "5 the file ends inside a record";
    default: return std::to_string(code) + " unknown result";
  }
}

std::string GridSaveResultText(int code) {
  switch (code) {
    case kGridSaved: return "0 written";
    case kGridSaveEmptyName: return "6 no file name";
    case kGridSaveWriteFailed: return "7 writing the file failed";
    case kGridSaveBadExtension: return "8 the extension does not fit this layout";
    case kGridSaveCreateFailed: return "9 the file cannot be created";
    default: return std::to_string(code) + " unknown result";
  }
}

TGeoGrid::TGeoGrid() = default;

void TGeoGrid::SetFileName(const std::string& path) {
  ggErr = Load(path);
  if (ggErr != kGridLoaded) {
    ClearGrid();
    return;
  }
  ggfName = path;
  NoteStatedAccuracies();
  tableGeneration_ = NewTableGeneration();
}

int TGeoGrid::Load(const std::string& path) {
  ClearGrid();
  refusal_.Clear();
  description_ = TGridFileDescription{};
  if (LowerExtension(path) == ".gtx") {
    refusal_ = {kRefusedOtherKind, "GTX: geoid heights, not horizontal shifts"};
    return kGridRefused;
  }
  const Variant* v = VariantOf(path);
  if (!v) return kGridBadExtension;
  ggFormat = v->format;
  ggType = v->type;
  if (v->type == ggtGeoTiff) {
    if (!FileExists(path)) return kGridCannotRead;
    return ntv2::LoadGeoTiffShiftGrid(path, gGrid, description_, refusal_);
  }
  if (v->type == ggtASCII) {
    std::vector<std::string> lines;
    if (!FileExists(path) || !ReadTextFileLines(path, lines)) return kGridCannotRead;
    return AsciiReader(lines, gGrid).Run();
  }
  std::unique_ptr<ByteSource> source;
  if (v->compressed) {
    auto s = std::make_unique<InflateSource>();
    if (!s->Open(path)) return kGridCannotRead;
    source = std::move(s);
  } else {
    auto s = std::make_unique<FileSource>();
    if (!s->Open(path)) return kGridCannotRead;
    source = std::move(s);
  }
  return BinaryReader(*source, gGrid).Run();
}

void TGeoGrid::CreateSubFiles() {
  int64_t n = gGrid.ORec.Num_File;
  if (n < 0 || n > kNTv2Capacity) return;
  gGrid.SubFiles.assign(static_cast<size_t>(n), TNTSubFile{});
  accuracyStated_.clear();
  tableGeneration_ = NewTableGeneration();
}

void TGeoGrid::CreateSubFile(int64_t sInd, const TSRec& SRec) {
  TNTSubFile* sub = getSubFile(sInd);
  if (!sub || SRec.GS_Count < 0 || SRec.GS_Count > kNTv2Capacity) return;
  sub->SRec = SRec;
  AllocateNodes(*sub, SRec.GS_Count);
}

TNTSubFile* TGeoGrid::getSubFile(int64_t sInd) {
  tableGeneration_ = NewTableGeneration();  // the caller may change the sub-grid through the pointer
  if (sInd < 1 || sInd > SubFileCount()) return nullptr;
  return &gGrid.SubFiles[static_cast<size_t>(sInd - 1)];
}

void TGeoGrid::ClearGrid() {
  gGrid = TNTV2Grid{};
  accuracyStated_.clear();
  ggfName.clear();
  tableGeneration_ = NewTableGeneration();
}

}  // namespace pelorin
