// The GeoTIFF grid reader: libtiff decodes the blocks, this file reads PROJ's grid conventions on
// top (the GeoTIFF position tags and keys, GDAL's metadata and nodata tags) and checks every size
// against the file before allocating.
//
// - libtiff's messages go to this reader only (a handler of its own for each file), never to the
//   standard error; the first error becomes the refusal's detail. The file is read without memory
//   mapping, so a file cut short while it is read fails a read instead of faulting.
// - Images after the first may leave out what does not change: TYPE, the band descriptions and
//   units, positive_value and the GeoTIFF keys are then the first image's. An image that states
//   them is read by its own (a TYPE that differs from the first image's is refused).
// - Reduced-resolution images (overviews) and masks are not grids: they are passed over.
// - A compressed block may decode to at most kMaxCompressionRatio times its stored bytes (deflate
//   reaches about 1000, LZW about 1400 on data that never changes): an image whose blocks could not
//   hold its declared nodes is refused before any node array is allocated.
#include "grids/geotiff_grid.h"

#include <tiffio.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <limits>
#include <new>
#include <optional>
#include <string_view>

#include "support/byte_stream.h"
#include "support/strings.h"

#if TIFFLIB_VERSION < 20221213
#error "libtiff 4.5 or newer is needed (per-file message handlers)"
#endif

namespace pelorin {
namespace {

// Reads the grid images of a GeoTIFF file into float arrays whose first row is the north edge,
// with missing nodes as NaN. ReadGeoTiffGrid opens the file through TTiffFile and walks its
// directories in order, giving each grid image to a new TImageReader, which reads structure,
// metadata, position and nodes in that order because the later stages use what the earlier ones
// stored. TInherited is shared by these readers: the first image fills it and later images fall
// back on it. Failures go through Refuse, which records the reason and returns false up the call
// chain. ProbeGeoTiffGridKind reads the first directory's TYPE and no nodes.
constexpr ttag_t kTagModelPixelScale = 33550;
constexpr ttag_t kTagModelTiepoint = 33922;
constexpr ttag_t kTagGeoKeyDirectory = 34735;
constexpr ttag_t kTagGdalMetadata = 42112;
constexpr ttag_t kTagGdalNodata = 42113;

// The first three constants are GeoKey numbers; those below are the values ReadPosition compares
// with them.
constexpr int kKeyModelType = 1024;
constexpr int kKeyRasterType = 1025;
constexpr int kKeyAngularUnits = 2054;
constexpr int kModelGeographic = 2;
constexpr int kRasterPixelIsArea = 1;
constexpr int kRasterPixelIsPoint = 2;
constexpr int kAngularDegree = 9102;

constexpr int64_t kMaxCompressionRatio = 2048;

constexpr const char* kTypeGeoid = "VERTICAL_OFFSET_GEOGRAPHIC_TO_VERTICAL";
constexpr const char* kTypeHorizontal = "HORIZONTAL_OFFSET";

// Shift grids are kept in arc-seconds, so one radian is multiplied by about 206264.8.
constexpr double kArcSecondsPerRadian = 180.0 * 3600.0 / 3.14159265358979323846;

// The result is always false, so that a caller can record the reason and leave in one return
// statement.
bool Refuse(TGridRefusal& refusal, const char* what, std::string detail) {
  refusal.what = what;
  refusal.detail = std::move(detail);
  return false;
}

// ---------------------------------------------------------------------------------------------
// The TIFF file.

// What libtiff said of the file: its first error. Warnings (unknown tags and the like) are dropped.
struct TTiffMessages {
  std::string error;
};

int OnTiffError(TIFF*, void* user, const char* module, const char* format, va_list args) {
  auto* messages = static_cast<TTiffMessages*>(user);
  // A later error does not replace the first one until TakeError has emptied the string.
  if (messages->error.empty()) {
    // vsnprintf cuts a longer message to 511 characters and always ends it with a null.
    char text[512];
    std::vsnprintf(text, sizeof text, format, args);
    messages->error = module && *module ? std::string(module) + ": " + text : std::string(text);
  }
  return 1;  // handled: libtiff prints nothing
}

// Nothing is stored here, so a warning never makes HasError true and cannot cause a refusal.
int OnTiffWarning(TIFF*, void*, const char*, const char*, va_list) { return 1; }

// Owns the libtiff handle and the messages written through it. libtiff keeps the address of
// messages_ while the file is open, so the object must stay where it is; the deleted copy
// operations also rule out moving it and closing the handle twice.
class TTiffFile {
 public:
  TTiffFile() = default;
  TTiffFile(const TTiffFile&) = delete;
  TTiffFile& operator=(const TTiffFile&) = delete;
  // The destructor body runs before the members are destroyed, so messages_ still exists if
  // TIFFClose reports something.
  ~TTiffFile() {
    if (tif_) TIFFClose(tif_);
  }

  // Opens the file and reads its first image directory; false with the refusal filled in.
  bool Open(const std::string& path, TGridRefusal& refusal) {
    // The signature is read through a stream of its own, so that a file that cannot be opened, one
    // that is no TIFF and a damaged TIFF are refused for different reasons.
    TFileStream file;
    unsigned char magic[4] = {};
    if (!file.OpenRead(path)) return Refuse(refusal, kRefusedUnreadable, path);
    size_ = file.Size();
    const int64_t got = file.Read(magic, sizeof magic);
    file.Close();
    // Little-endian files begin with II and big-endian ones with MM; the number after it is 42 for
    // classic TIFF and 43 for BigTIFF, in the file's own byte order.
    const bool little = magic[0] == 'I' && magic[1] == 'I' && (magic[2] == 42 || magic[2] == 43) && magic[3] == 0;
    const bool big = magic[0] == 'M' && magic[1] == 'M' && magic[2] == 0 && (magic[3] == 42 || magic[3] == 43);
    if (got != static_cast<int64_t>(sizeof magic) || !(little || big)) return Refuse(refusal, kRefusedNotTiff, "");
    TIFFOpenOptions* options = TIFFOpenOptionsAlloc();
    if (!options) return Refuse(refusal, kRefusedMemory, "");
    TIFFOpenOptionsSetErrorHandlerExtR(options, OnTiffError, &messages_);
    TIFFOpenOptionsSetWarningHandlerExtR(options, OnTiffWarning, &messages_);
    tif_ = TIFFOpenExt(path.c_str(), "rm", options);  // "m": no memory mapping
    // libtiff has copied the options by now, so they are freed before the result is tested and
    // neither outcome leaks them.
    TIFFOpenOptionsFree(options);
    if (!tif_) return Refuse(refusal, kRefusedDamaged, TakeError());
    return true;
  }

  TIFF* get() const { return tif_; }
  int64_t Size() const { return size_; }
  // The first error since the last call, and forgets it.
  std::string TakeError() {
    std::string e = std::move(messages_.error);
    // A moved-from string has an unspecified value, so it is cleared explicitly for HasError to
    // turn false.
    messages_.error.clear();
    // The fallback text keeps a refusal's detail from being empty when libtiff failed without a
    // message.
    return e.empty() ? std::string("the TIFF library gives no reason") : e;
  }
  bool HasError() const { return !messages_.error.empty(); }

 private:
  TTiffMessages messages_;
  TIFF* tif_ = nullptr;
  // The length in bytes when the file was opened. ReadNodes uses it as the upper limit of what the
  // blocks can have stored.
  int64_t size_ = 0;
};

// A tag's values as libtiff hands them out: with their count for the tags libtiff does not know
// (the GeoTIFF and GDAL tags), without it for those it does. False when the image has no such tag.
bool TagValues(TIFF* tif, ttag_t tag, TIFFDataType& type, const void*& values, uint32_t& count) {
  const TIFFField* field = TIFFFindField(tif, tag, TIFF_ANY);  // TIFFFieldWithTag would report an error
  if (!field) return false;
  type = TIFFFieldDataType(field);
  void* data = nullptr;
  count = 0;
  int got;
  // libtiff hands out these tags without a count. It is measured for text and stays 0 for the
  // rest, so a caller that needs a minimum number of values treats such a tag as too short.
  if (!TIFFFieldPassCount(field)) {
    got = TIFFGetField(tif, tag, &data);
    if (got == 1 && data && type == TIFF_ASCII) count = static_cast<uint32_t>(std::strlen(static_cast<char*>(data)));
  } else if (TIFFFieldReadCount(field) == TIFF_VARIABLE2) {
    got = TIFFGetField(tif, tag, &count, &data);
  } else {
    // libtiff writes a 16-bit count for these tags and a 32-bit one for TIFF_VARIABLE2. The
    // variable must have the matching width, since the call goes through untyped variable
    // arguments.
    uint16_t n = 0;
    got = TIFFGetField(tif, tag, &n, &data);
    count = n;
  }
  if (got != 1 || !data) return false;
  // The values stay libtiff's property: they must be used or copied before the next directory is
  // read or the file is closed, and must not be freed.
  values = data;
  return true;
}

// A tag of numbers stored with the given type; false when absent or stored otherwise.
template <class T>
bool NumberTag(TIFF* tif, ttag_t tag, TIFFDataType wanted, const T*& values, uint32_t& count) {
  TIFFDataType type;
  const void* data = nullptr;
  // The type has to match exactly because the pointer is only cast, not converted: T must be the
  // C++ type of the wanted TIFF type, such as uint16_t for TIFF_SHORT.
  if (!TagValues(tif, tag, type, data, count) || type != wanted) return false;
  values = static_cast<const T*>(data);
  return true;
}

// A text tag; nullopt when absent. A tag stored as something else than text sets wrongType.
std::optional<std::string> AsciiTag(TIFF* tif, ttag_t tag, bool& wrongType) {
  wrongType = false;
  TIFFDataType type;
  const void* data = nullptr;
  uint32_t count = 0;
  if (!TagValues(tif, tag, type, data, count)) return std::nullopt;
  if (type != TIFF_ASCII) {
    wrongType = true;
    return std::nullopt;
  }
  const char* text = static_cast<const char*>(data);
  // The text ends at its first null or after count characters, whichever comes first, so a tag
  // stored without a final null is not read past its end.
  return std::string(text, strnlen(text, count));
}

// ---------------------------------------------------------------------------------------------
// GDAL's metadata: <GDALMetadata><Item name="…" sample="…" role="…">value</Item>…</GDALMetadata>.

struct TMetadataItem {
  std::string name, role, value;
  int sample = -1;  // -1: the whole image
};

// Replaces the five named XML entities and numeric references to ASCII characters. What it does
// not recognise is copied as it stands, so decoding never fails.
std::string DecodeXml(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] != '&') {
      out += s[i];
      continue;
    }
    const size_t end = s.find(';', i);
    // An ampersand without a semicolon in the next ten characters is taken as plain text: it is
    // copied and the scan goes on with the character after it.
    if (end == std::string_view::npos || end - i > 10) {
      out += s[i];
      continue;
    }
    const std::string_view entity = s.substr(i + 1, end - i - 1);
    if (entity == "amp") out += '&';
    else if (entity == "lt") out += '<';
    else if (entity == "gt") out += '>';
    else if (entity == "quot") out += '"';
    else if (entity == "apos") out += '\'';
    else if (entity.size() > 1 && entity[0] == '#') {
      unsigned code = 0;
      const bool hex = entity[1] == 'x' || entity[1] == 'X';
      const std::string_view digits = entity.substr(hex ? 2 : 1);
      const auto r = std::from_chars(digits.data(), digits.data() + digits.size(), code, hex ? 16 : 10);
      // The digits must be used up to the last one. A reference such as &#176; lies above 0x7F and
      // stays in the text as written, while &#65; and &#x41; both become A.
      if (r.ec != std::errc() || r.ptr != digits.data() + digits.size() || code == 0 || code > 0x7F) {
        out.append(s.substr(i, end - i + 1));  // kept as written: only ASCII matters here
      } else {
        out += static_cast<char>(code);
      }
    } else {
      out.append(s.substr(i, end - i + 1));
    }
    // The scan continues after the semicolon, so decoded text is not decoded again: &amp;lt;
    // becomes &lt; and not a less-than sign.
    i = end;
  }
  return out;
}

bool IsXmlSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// The items of the metadata text; false when an item is not well formed.
bool ParseGdalMetadata(std::string_view xml, std::vector<TMetadataItem>& items) {
  // The scan looks for Item elements only and does not check what encloses them. Text without a
  // single item is accepted and leaves the list empty; an error returns false with the items found
  // so far still in it.
  size_t at = 0;
  while ((at = xml.find("<Item", at)) != std::string_view::npos) {
    size_t i = at + 5;
    if (i < xml.size() && !IsXmlSpace(xml[i]) && xml[i] != '>' && xml[i] != '/') {
      at = i;  // <Items…> or the like: not an item
      continue;
    }
    TMetadataItem item;
    bool closed = false;
    // Takes one attribute per pass until the tag ends with > or with />.
    for (;;) {
      while (i < xml.size() && IsXmlSpace(xml[i])) ++i;
      if (i >= xml.size()) return false;
      if (xml[i] == '>') {
        ++i;
        break;
      }
      // A self-closing item has no text; its value stays empty, which the callers treat much like
      // an absent item.
      if (xml[i] == '/' && i + 1 < xml.size() && xml[i + 1] == '>') {
        i += 2;
        closed = true;
        break;
      }
      const size_t eq = xml.find('=', i);
      if (eq == std::string_view::npos) return false;
      const std::string name = Trim(xml.substr(i, eq - i));
      i = eq + 1;
      while (i < xml.size() && IsXmlSpace(xml[i])) ++i;
      if (i >= xml.size() || (xml[i] != '"' && xml[i] != '\'')) return false;
      // The value ends at the same kind of quote that opened it, so the other kind may stand
      // inside. Entities are decoded after the end has been found; an encoded quote therefore
      // cannot close the value early.
      const size_t close = xml.find(xml[i], i + 1);
      if (close == std::string_view::npos) return false;
      const std::string value = DecodeXml(xml.substr(i + 1, close - i - 1));
      i = close + 1;
      if (name == "name") {
        item.name = value;
      } else if (name == "role") {
        item.role = value;
      } else if (name == "sample") {
        int sample = -1;
        const auto r = std::from_chars(value.data(), value.data() + value.size(), sample);
        // The sample must be a whole non-negative number with nothing around it. A written -1 is
        // refused too, as it would otherwise pass for an item of the whole image.
        if (r.ec != std::errc() || r.ptr != value.data() + value.size() || sample < 0) return false;
        item.sample = sample;
      }
    }
    if (!closed) {
      // The text runs to the next closing tag, whatever it contains; the search for the next item
      // starts after that tag (7 characters), so text inside a value is not mistaken for an item.
      const size_t end = xml.find("</Item>", i);
      if (end == std::string_view::npos) return false;
      item.value = Trim(DecodeXml(xml.substr(i, end - i)));
      i = end + 7;
    }
    items.push_back(std::move(item));
    at = i;
  }
  return true;
}

// Names are compared without regard to case, and the first match wins when an item is repeated.
// The pointer refers into the vector and is valid only while that is unchanged.
const TMetadataItem* FindItem(const std::vector<TMetadataItem>& items, std::string_view name, int sample) {
  for (const auto& item : items)
    if (item.sample == sample && EqualsNoCase(item.name, name)) return &item;
  return nullptr;
}

// Reads the whole trimmed text as one number, independent of the locale: "1.5 m" and "1,5" are
// refused. The words nan and inf do parse, so callers that need a finite value must test for it.
bool ParseReal(std::string_view text, double& v) {
  const std::string t = Trim(text);
  if (t.empty()) return false;
  const char* first = t.data();
  // from_chars does not accept a leading plus sign, so it is skipped by hand.
  if (*first == '+') ++first;
  const auto r = std::from_chars(first, t.data() + t.size(), v);
  return r.ec == std::errc() && r.ptr == t.data() + t.size();
}

// ---------------------------------------------------------------------------------------------
// One image directory.

enum class TSample { kInt16, kUInt16, kInt32, kUInt32, kFloat32, kFloat64 };

struct TSampleType {
  TSample sample;
  int bytes;
  const char* name;
};

// Maps the two TIFF tags to one of the six sample types the reader decodes. Any other pair, such
// as 8-bit integers, returns false and leaves type as it was.
bool SampleTypeOf(uint16_t bits, uint16_t format, TSampleType& type) {
  if (format == SAMPLEFORMAT_INT && bits == 16) type = {TSample::kInt16, 2, "Int16"};
  else if (format == SAMPLEFORMAT_UINT && bits == 16) type = {TSample::kUInt16, 2, "UInt16"};
  else if (format == SAMPLEFORMAT_INT && bits == 32) type = {TSample::kInt32, 4, "Int32"};
  else if (format == SAMPLEFORMAT_UINT && bits == 32) type = {TSample::kUInt32, 4, "UInt32"};
  else if (format == SAMPLEFORMAT_IEEEFP && bits == 32) type = {TSample::kFloat32, 4, "Float32"};
  else if (format == SAMPLEFORMAT_IEEEFP && bits == 64) type = {TSample::kFloat64, 8, "Float64"};
  else return false;
  return true;
}

// The bytes are copied out because p need not be aligned for the type. libtiff has already put
// them into the machine's byte order, and a double holds all six types exactly, so comparing the
// result with nodata loses nothing.
double RawValue(const unsigned char* p, TSample sample) {
  switch (sample) {
    case TSample::kInt16: {
      int16_t v;
      std::memcpy(&v, p, sizeof v);
      return v;
    }
    case TSample::kUInt16: {
      uint16_t v;
      std::memcpy(&v, p, sizeof v);
      return v;
    }
    case TSample::kInt32: {
      int32_t v;
      std::memcpy(&v, p, sizeof v);
      return v;
    }
    case TSample::kUInt32: {
      uint32_t v;
      std::memcpy(&v, p, sizeof v);
      return v;
    }
    case TSample::kFloat32: {
      float v;
      std::memcpy(&v, p, sizeof v);
      return v;
    }
    case TSample::kFloat64: {
      double v;
      std::memcpy(&v, p, sizeof v);
      return v;
    }
  }
  // Reached only with a value outside the enumeration; ReadNodes would store the NaN as a missing
  // node.
  return std::numeric_limits<double>::quiet_NaN();
}

// The nodata value as a sample of the image's type would hold it (a Float32 image compares with
// the float nearest the written value, an integer image with an integer); nullopt when no sample
// can equal it.
std::optional<double> NodataAsSample(double nodata, TSample sample) {
  if (std::isnan(nodata)) return nodata;
  switch (sample) {
    // A file that writes 0.1 holds Float32 samples of about 0.10000000149. Compared with the
    // double 0.1 they would never match, so nodata goes through float as well.
    case TSample::kFloat32: return static_cast<double>(static_cast<float>(nodata));
    case TSample::kFloat64: return nodata;
    // A whole number is kept even if it lies beyond the type's range, since it then simply matches
    // no sample. A fraction such as 0.5 gives nullopt.
    default: return nodata == std::floor(nodata) ? std::optional<double>(nodata) : std::nullopt;
  }
}

// The name serves descriptions and refusal texts only; whether a scheme can be read is decided by
// TIFFIsCODECConfigured.
std::string CompressionName(uint16_t c) {
  switch (c) {
    case COMPRESSION_NONE: return "none";
    case COMPRESSION_LZW: return "LZW";
    case COMPRESSION_ADOBE_DEFLATE:
    case COMPRESSION_DEFLATE: return "deflate";
    case COMPRESSION_PACKBITS: return "PackBits";
    case COMPRESSION_LZMA: return "LZMA";
    case COMPRESSION_ZSTD: return "ZSTD";
    case COMPRESSION_WEBP: return "WebP";
    case COMPRESSION_JPEG: return "JPEG";
    default: return "compression " + std::to_string(c);
  }
}

std::string Real(double v) {
  char buf[64];
  const auto r = std::to_chars(buf, buf + sizeof buf, v);
  // to_chars writes the shortest text that reads back as the same double, 0.25 as "0.25", and adds
  // no final null, so the end comes from r.ptr.
  return std::string(buf, r.ptr);
}

// What the first image says for the images after it.
struct TInherited {
  // False while the first image's metadata and keys are read. ReadPosition sets it once the raster
  // type is known, which is why ReadMetadata and ReadPosition can both use it to tell the first
  // image from the later ones.
  bool set = false;
  std::string type;
  // -1 means that no raster type has been stated yet.
  int rasterType = -1;
  std::vector<TMetadataItem> bandItems;  // its DESCRIPTION, UNITTYPE and positive_value items
};

// One band of the grid: which sample it is and how its raw values become the grid's unit.
struct TBandPlan {
  int sample = 0;
  // Scale and offset act on the raw sample; factor then converts units and, for longitude shifts
  // counted positive to the west, also turns the sign.
  double scale = 1, offset = 0, factor = 1;  // value = (offset + scale * raw) * factor
};

// Reads the directory that is current in the file's handle; the caller moves from one directory to
// the next. The reader keeps references to the file, the inherited values and the refusal, so
// these must outlive it, and the file must be open before it is built.
class TImageReader {
 public:
  TImageReader(TTiffFile& file, TGeoTiffGridKind kind, TInherited& inherited, TGridRefusal& refusal)
      : file_(file), tif_(file.get()), kind_(kind), inherited_(inherited), refusal_(refusal) {}

  // The current directory as an image; false with the refusal filled in.
  bool Read(int index, TGeoTiffImage& image, TGridImageDescription& description, TGridFileDescription& fileDesc) {
    index_ = index;
    // The order matters: the metadata stage needs the sample count and type found here, the
    // position stage needs the row and column counts, and the node stage needs the block layout,
    // the band plans, nodata and the row direction.
    if (!ReadStructure(description)) return false;
    if (!ReadMetadata(image, description, fileDesc)) return false;
    if (!ReadPosition(image, description)) return false;
    return ReadNodes(image);
  }

 private:
  // The first image gets no prefix and index 1 gives "image 2: ". The index counts grid images, so
  // overviews passed over before it are not included.
  std::string Where() const { return index_ == 0 ? std::string() : "image " + std::to_string(index_ + 1) + ": "; }
  bool Fail(const char* what, const std::string& detail) { return Refuse(refusal_, what, Where() + detail); }

  bool ReadStructure(TGridImageDescription& d) {
    uint32_t width = 0, length = 0;
    if (TIFFGetField(tif_, TIFFTAG_IMAGEWIDTH, &width) != 1 || TIFFGetField(tif_, TIFFTAG_IMAGELENGTH, &length) != 1)
      return Fail(kRefusedDamaged, "no image width or length");
    rows_ = length;
    cols_ = width;
    // Interpolation works in a cell between two rows and two columns, so a single row or column is
    // of no use as a grid.
    if (rows_ < 2 || cols_ < 2)
      return Fail(kRefusedHeader, std::to_string(cols_) + " x " + std::to_string(rows_) + " nodes: a grid needs 2 x 2");
    if (rows_ * cols_ > kGeoTiffMaxNodes)
      return Fail(kRefusedOversized, std::to_string(cols_) + " x " + std::to_string(rows_) + " nodes");
    uint16_t bits = 0, format = 0, spp = 0, planar = 0, compression = 0, predictor = 0;
    // Tags that are absent take the TIFF defaults: 1 bit, unsigned, one sample, contiguous,
    // uncompressed. An image that does not state its bit depth is therefore refused as 1-bit.
    TIFFGetFieldDefaulted(tif_, TIFFTAG_BITSPERSAMPLE, &bits);
    TIFFGetFieldDefaulted(tif_, TIFFTAG_SAMPLEFORMAT, &format);
    TIFFGetFieldDefaulted(tif_, TIFFTAG_SAMPLESPERPIXEL, &spp);
    TIFFGetFieldDefaulted(tif_, TIFFTAG_PLANARCONFIG, &planar);
    TIFFGetFieldDefaulted(tif_, TIFFTAG_COMPRESSION, &compression);
    if (!SampleTypeOf(bits, format, sampleType_))
      return Fail(kRefusedLayout, std::to_string(bits) + "-bit samples of format " + std::to_string(format) +
                                      " (Int16, UInt16, Int32, UInt32, Float32, Float64 are read)");
    samples_ = spp;
    if (samples_ < 1) return Fail(kRefusedDamaged, "no samples per pixel");
    separate_ = planar == PLANARCONFIG_SEPARATE;
    // Asking before anything is decoded lets the refusal name the missing codec instead of
    // reporting a failed read as damage.
    if (!TIFFIsCODECConfigured(compression))
      return Fail(kRefusedLayout, CompressionName(compression) + " is not built into the TIFF library");
    compressed_ = compression != COMPRESSION_NONE;
    d.sampleType = sampleType_.name;
    d.compression = CompressionName(compression);
    // The predictor belongs to certain codecs and is asked for only in a compressed image. The
    // value 1 means none, so it is not mentioned.
    if (compressed_ && TIFFGetField(tif_, TIFFTAG_PREDICTOR, &predictor) == 1 && predictor > 1)
      d.compression += ", predictor " + std::to_string(predictor);
    d.planes = samples_ == 1 ? "one band" : separate_ ? "separate" : "contiguous";
    tiled_ = TIFFIsTiled(tif_) != 0;
    if (tiled_) {
      uint32_t tw = 0, tl = 0;
      if (TIFFGetField(tif_, TIFFTAG_TILEWIDTH, &tw) != 1 || TIFFGetField(tif_, TIFFTAG_TILELENGTH, &tl) != 1 ||
          tw == 0 || tl == 0)
        return Fail(kRefusedDamaged, "no tile size");
      blockWidth_ = tw;
      blockRows_ = tl;
      d.blocks = "tiles " + std::to_string(tw) + " x " + std::to_string(tl);
    } else {
      uint32_t rps = 0;
      TIFFGetFieldDefaulted(tif_, TIFFTAG_ROWSPERSTRIP, &rps);
      if (rps == 0) return Fail(kRefusedDamaged, "no rows per strip");
      // A strip is treated as a block as wide as the image, so that ReadNodes can handle strips
      // and tiles with the same arithmetic.
      blockWidth_ = cols_;
      // Without the tag libtiff gives the largest 32-bit number, meaning a single strip. The
      // minimum brings it down to the image's height: 721 rows make one strip of 721.
      blockRows_ = std::min<int64_t>(rps, rows_);
      d.blocks = "strips of " + std::to_string(blockRows_) + (blockRows_ == 1 ? " row" : " rows");
    }
    return true;
  }

  // Items of this image for a sample, else the first image's band items of the same name.
  const TMetadataItem* BandItem(std::string_view name, int sample, bool own) const {
    // The choice of list is made once for the whole image and the two are not mixed: an image that
    // states only UNITTYPE does not get the first image's DESCRIPTION items.
    if (own) return FindItem(items_, name, sample);
    return FindItem(inherited_.bandItems, name, sample);
  }

  // Checks the kind of grid, then turns band descriptions, units, scale and offset into bands_ and
  // the nodata text into nodata_. In the first image it also stores what later images may leave
  // out.
  bool ReadMetadata(TGeoTiffImage& image, TGridImageDescription& d, TGridFileDescription& fileDesc) {
    bool wrongType = false;
    // Metadata may be absent altogether: the first image then fails for want of a TYPE, a later
    // one goes by the inherited items.
    const std::optional<std::string> xml = AsciiTag(tif_, kTagGdalMetadata, wrongType);
    if (wrongType) return Fail(kRefusedDamaged, "GDAL_METADATA is not text");
    items_.clear();
    if (xml && !ParseGdalMetadata(*xml, items_)) return Fail(kRefusedDamaged, "GDAL_METADATA is not well formed");

    const TMetadataItem* type = FindItem(items_, "TYPE", -1);
    std::string typeText = type ? type->value : std::string();
    // The first image must state a TYPE, a later one may leave it out or repeat it exactly. An
    // empty TYPE counts as absent.
    if (!inherited_.set) {
      if (typeText.empty()) return Fail(kRefusedNotProjGrid, "no TYPE item in GDAL_METADATA");
    } else if (typeText.empty()) {
      typeText = inherited_.type;
    } else if (typeText != inherited_.type) {
      return Fail(kRefusedOtherKind, "TYPE " + typeText + " after TYPE " + inherited_.type);
    }
    const char* wantedType = kind_ == TGeoTiffGridKind::kGeoid ? kTypeGeoid : kTypeHorizontal;
    if (typeText != wantedType) {
      std::string detail = "TYPE " + typeText;
      if (typeText == kTypeGeoid) detail += ": geoid heights, not horizontal shifts";
      else if (typeText == kTypeHorizontal) detail += ": horizontal shifts, not geoid heights";
      else detail += std::string(", not ") + wantedType;
      return Fail(kRefusedOtherKind, detail);
    }
    if (const TMetadataItem* n = FindItem(items_, "grid_name", -1)) image.name = d.name = n->value;
    if (const TMetadataItem* p = FindItem(items_, "parent_grid_name", -1)) image.parent = d.parent = p->value;
    if (!inherited_.set) {
      fileDesc.type = typeText;
      if (const TMetadataItem* m = FindItem(items_, "recommended_interpolation_method", -1))
        fileDesc.recommendedInterpolation = m->value;
    }

    // Band roles: this image's descriptions when it has any, else the first image's.
    bool ownBands = false;
    for (const auto& item : items_)
      if (item.sample >= 0 && (EqualsNoCase(item.name, "DESCRIPTION") || EqualsNoCase(item.name, "UNITTYPE")))
        ownBands = true;
    // The first image has nothing to fall back on, so its own items are used even when no band is
    // described.
    if (!inherited_.set) ownBands = true;
    // Finds the lowest sample with this description, or -1. The item's name is matched without
    // regard to case, its value exactly.
    auto sampleOf = [&](std::string_view description) {
      for (int s = 0; s < samples_; ++s)
        if (const TMetadataItem* item = BandItem("DESCRIPTION", s, ownBands); item && item->value == description)
          return s;
      return -1;
    };
    bool anyDescription = false;
    for (int s = 0; s < samples_; ++s) anyDescription = anyDescription || BandItem("DESCRIPTION", s, ownBands);

    bands_.clear();
    if (kind_ == TGeoTiffGridKind::kGeoid) {
      int s = sampleOf("geoid_undulation");
      // With no band described at all, the first one is taken as the undulation. If some are
      // described and none is geoid_undulation, the image is refused instead of guessed at.
      if (s < 0 && !anyDescription) s = 0;
      if (s < 0) return Fail(kRefusedNotProjGrid, "no band geoid_undulation");
      double factor = 1;
      std::string unit = "metre";
      if (const TMetadataItem* u = BandItem("UNITTYPE", s, ownBands); u && !u->value.empty()) unit = u->value;
      // The factor brings undulations to metres: 100 in feet becomes 30.48, and a US survey foot
      // is 1200/3937 m, slightly more than 0.3048.
      if (EqualsNoCase(unit, "metre") || EqualsNoCase(unit, "meter") || EqualsNoCase(unit, "metres")) factor = 1;
      else if (EqualsNoCase(unit, "US survey foot")) factor = 1200.0 / 3937.0;
      else if (EqualsNoCase(unit, "foot")) factor = 0.3048;
      else return Fail(kRefusedUnit, "UNITTYPE " + unit + " (metre, US survey foot or foot)");
      // The description keeps the unit as the file writes it, although the nodes themselves are
      // converted to metres.
      if (!inherited_.set) fileDesc.unit = unit;
      bands_.push_back({s, 1, 0, factor});
    } else {
      int lat = sampleOf("latitude_offset"), lon = sampleOf("longitude_offset");
      // The order latitude, then longitude is assumed only when no band is described and there are
      // at least two. A partly described image must name both.
      if (lat < 0 && lon < 0 && !anyDescription && samples_ >= 2) lat = 0, lon = 1;
      if (lat < 0 || lon < 0)
        return Fail(kRefusedNotProjGrid, samples_ < 2 ? "one band: a shift grid needs two"
                                                      : "no bands latitude_offset and longitude_offset");
      std::string unit;
      // Both offsets must share a unit, arc-second where none is stated. The first pass has
      // nothing to compare with because unit is still empty.
      for (int s : {lat, lon}) {
        std::string u = "arc-second";
        if (const TMetadataItem* item = BandItem("UNITTYPE", s, ownBands); item && !item->value.empty())
          u = item->value;
        if (!unit.empty() && !EqualsNoCase(u, unit))
          return Fail(kRefusedUnit, "latitude offsets in " + unit + ", longitude offsets in " + u);
        unit = u;
      }
      double factor;
      if (!AngularFactor(unit, factor))
        return Fail(kRefusedUnit, "UNITTYPE " + unit + " (arc-second, degree or radian)");
      std::string positive = "east";
      // The sign convention is looked for first on the longitude band and then on the whole image,
      // in this image's items or in the first image's according to ownBands. If neither has it,
      // the offsets count as positive east.
      const TMetadataItem* p = BandItem("positive_value", lon, ownBands);
      if (!p) p = ownBands ? FindItem(items_, "positive_value", -1) : nullptr;
      if (!p && !ownBands) p = FindItem(inherited_.bandItems, "positive_value", -1);
      if (p) positive = LowerAscii(p->value);
      // This can fail only when an item was found, as the default is east; so p is not null in the
      // message.
      if (positive != "east" && positive != "west")
        return Fail(kRefusedNotProjGrid, "positive_value " + p->value + " (east or west)");
      if (!inherited_.set) {
        fileDesc.unit = unit;
        fileDesc.positive = positive;
      }
      bands_.push_back({lat, 1, 0, factor});
      // Offsets come out positive to the east: with "west", a raw 1.5 arc-seconds is stored as
      // -1.5.
      bands_.push_back({lon, 1, 0, positive == "west" ? -factor : factor});
      // Accuracies are kept when they are angles (they then go into an NTv2 file as they should).
      const int latAcc = sampleOf("latitude_offset_accuracy"), lonAcc = sampleOf("longitude_offset_accuracy");
      // bands_ ends up with two or four entries, in the order latitude, longitude, latitude
      // accuracy, longitude accuracy. Accuracies in a unit that is no angle, such as metres, are
      // left out without refusing the grid. They keep their sign even where west is positive,
      // being sizes and not directions.
      if (latAcc >= 0 && lonAcc >= 0) {
        double fLat = 0, fLon = 0;
        const TMetadataItem* uLat = BandItem("UNITTYPE", latAcc, ownBands);
        const TMetadataItem* uLon = BandItem("UNITTYPE", lonAcc, ownBands);
        if (AngularFactor(uLat ? uLat->value : "arc-second", fLat) &&
            AngularFactor(uLon ? uLon->value : "arc-second", fLon)) {
          bands_.push_back({latAcc, 1, 0, fLat});
          bands_.push_back({lonAcc, 1, 0, fLon});
        }
      }
    }
    // Scale and offset belong to the image's own encoding.
    std::string scales, offsets;
    for (size_t k = 0; k < bands_.size(); ++k) {
      TBandPlan& b = bands_[k];
      // Only this image's own items are searched, without the first image's; where an item is
      // absent the plan keeps scale 1 and offset 0.
      if (const TMetadataItem* s = FindItem(items_, "SCALE", b.sample); s && !ParseReal(s->value, b.scale))
        return Fail(kRefusedDamaged, "SCALE " + s->value);
      if (const TMetadataItem* o = FindItem(items_, "OFFSET", b.sample); o && !ParseReal(o->value, b.offset))
        return Fail(kRefusedDamaged, "OFFSET " + o->value);
      // ParseReal lets nan and inf through, so they are stopped here. A scale of zero would turn
      // all nodes of the band into the same value.
      if (!std::isfinite(b.scale) || !std::isfinite(b.offset) || b.scale == 0)
        return Fail(kRefusedHeader, "SCALE " + Real(b.scale) + " OFFSET " + Real(b.offset));
      // Only the two main bands appear in the description; accuracies are read but not listed
      // there.
      if (k < 2) {
        scales += (k ? " " : "") + Real(b.scale);
        offsets += (k ? " " : "") + Real(b.offset);
      }
    }
    d.scale = scales;
    d.offset = offsets;

    const std::optional<std::string> nodata = AsciiTag(tif_, kTagGdalNodata, wrongType);
    if (wrongType) return Fail(kRefusedDamaged, "GDAL_NODATA is not text");
    nodata_.reset();
    // A blank nodata text counts as no nodata value at all.
    if (nodata && !Trim(*nodata).empty()) {
      double v;
      if (!ParseReal(*nodata, v)) return Fail(kRefusedDamaged, "GDAL_NODATA " + *nodata);
      // The value is matched to the raw sample type because ReadNodes compares it before scale and
      // offset are applied.
      nodata_ = NodataAsSample(v, sampleType_.sample);
      d.nodata = Trim(*nodata);
    }

    if (!inherited_.set) {
      // This runs before ReadPosition marks the inherited values as set. SCALE and OFFSET items
      // bound to a sample are stored as well, but nothing looks them up in this list.
      inherited_.type = typeText;
      for (const auto& item : items_)
        if (item.sample >= 0 || EqualsNoCase(item.name, "positive_value")) inherited_.bandItems.push_back(item);
    }
    return true;
  }

  // Gives the factor from the unit to arc-seconds, 3600 for degrees. For any other unit it returns
  // false and leaves factor unset.
  static bool AngularFactor(const std::string& unit, double& factor) {
    if (EqualsNoCase(unit, "arc-second") || EqualsNoCase(unit, "arc-seconds")) factor = 1;
    else if (EqualsNoCase(unit, "degree") || EqualsNoCase(unit, "degrees")) factor = 3600;
    else if (EqualsNoCase(unit, "radian") || EqualsNoCase(unit, "radians")) factor = kArcSecondsPerRadian;
    else return false;
    return true;
  }

  bool ReadPosition(TGeoTiffImage& image, TGridImageDescription& d) {
    // The GeoTIFF keys: the model must be geographic in degrees, the raster type known.
    const uint16_t* keys = nullptr;
    uint32_t keyCount = 0;
    // A later image starts from the first image's raster type, which stands unless its own keys
    // state another.
    int rasterType = inherited_.set ? inherited_.rasterType : -1;
    if (NumberTag(tif_, kTagGeoKeyDirectory, TIFF_SHORT, keys, keyCount)) {
      // The directory begins with four shorts, of which the first is the version and the fourth
      // the number of keys; then come four shorts for each key. Three keys thus need 4 + 4 * 3 =
      // 16 shorts. The length test comes first because the other two read keys[0] and keys[3].
      if (keyCount < 4 || keys[0] != 1 || keyCount < 4 + 4 * uint32_t{keys[3]})
        return Fail(kRefusedDamaged, "GeoKeyDirectoryTag is not well formed");
      for (uint32_t k = 0; k < keys[3]; ++k) {
        const uint16_t* key = keys + 4 + 4 * k;
        if (key[0] != kKeyModelType && key[0] != kKeyRasterType && key[0] != kKeyAngularUnits) continue;
        // In an entry, the second short says where the value is stored and the third how many
        // there are. Zero and one mean that the fourth short is the value itself.
        if (key[1] != 0 || key[2] != 1)
          return Fail(kRefusedDamaged, "GeoKey " + std::to_string(key[0]) + " is not a short");
        // The model type and the angular unit are checked where they are stated; leaving them out
        // is accepted, unlike the raster type.
        if (key[0] == kKeyModelType && key[3] != kModelGeographic)
          return Fail(kRefusedLayout, "GTModelTypeGeoKey " + std::to_string(key[3]) +
                                          (key[3] == 1   ? ": a projected grid"
                                           : key[3] == 3 ? ": a geocentric grid"
                                                         : "") +
                                          " (geographic grids are read)");
        if (key[0] == kKeyAngularUnits && key[3] != kAngularDegree)
          return Fail(kRefusedUnit, "GeogAngularUnitsGeoKey " + std::to_string(key[3]) + " (degrees are read)");
        if (key[0] == kKeyRasterType) rasterType = key[3];
      }
    } else if (TIFFFindField(tif_, kTagGeoKeyDirectory, TIFF_ANY) && !inherited_.set) {
      return Fail(kRefusedDamaged, "GeoKeyDirectoryTag is not a list of shorts");
    }
    if (rasterType != kRasterPixelIsArea && rasterType != kRasterPixelIsPoint)
      return Fail(kRefusedNotProjGrid, rasterType < 0
                                           ? "no GTRasterTypeGeoKey: the tie point may be a node or a cell corner"
                                           : "GTRasterTypeGeoKey " + std::to_string(rasterType));
    if (!inherited_.set) inherited_.rasterType = rasterType;
    // From here on images count as later ones, so this must not happen before the first image's
    // metadata has been taken over.
    inherited_.set = true;
    const bool area = rasterType == kRasterPixelIsArea;
    d.pixelIs = area ? "area" : "point";

    const double* tie = nullptr;
    const double* scale = nullptr;
    uint32_t tieCount = 0, scaleCount = 0;
    // A tie point is six doubles: column, row and height in the raster, then longitude, latitude
    // and height on the ground.
    if (!NumberTag(tif_, kTagModelTiepoint, TIFF_DOUBLE, tie, tieCount) || tieCount < 6)
      return Fail(kRefusedNotProjGrid, "no ModelTiepointTag");
    if (tieCount != 6) return Fail(kRefusedLayout, std::to_string(tieCount / 6) + " tie points (one is read)");
    if (!NumberTag(tif_, kTagModelPixelScale, TIFF_DOUBLE, scale, scaleCount) || scaleCount < 2)
      return Fail(kRefusedNotProjGrid, "no ModelPixelScaleTag");
    const double sx = scale[0], sy = scale[1];
    for (int k = 0; k < 6; ++k)
      if (!std::isfinite(tie[k])) return Fail(kRefusedHeader, "a tie point that is not a number");
    // Columns must run eastwards. A negative latitude scale is allowed and means that the rows run
    // from south to north.
    if (!std::isfinite(sx) || !std::isfinite(sy) || !(sx > 0) || sy == 0)
      return Fail(kRefusedHeader, "pixel scale " + Real(sx) + " " + Real(sy));
    // Node (row 0, column 0) is raster point (0, 0), or (0.5, 0.5) where the tie point is a corner.
    const double at = area ? 0.5 : 0.0;
    // Example for pixels that are areas: the corner (0, 0) tied to 180.125 W, 90.125 N with steps
    // of 0.25 puts the first node half a step further in, at 180 W, 90 N.
    const double west = tie[3] + (at - tie[0]) * sx;
    const double first = tie[4] - (at - tie[1]) * sy;  // the latitude of row 0
    southUp_ = sy < 0;
    image.rows = rows_;
    image.cols = cols_;
    image.west = west;
    image.lonStep = sx;
    image.latStep = std::fabs(sy);
    // When row 0 is the southern one, the north edge lies at the last row: 721 rows from -90 in
    // steps of 0.25 give -90 + 720 * 0.25 = 90.
    image.north = southUp_ ? first + (rows_ - 1) * image.latStep : first;
    // The latitude limits allow 1e-9 degree for rounding. Longitudes may run well past 180 on
    // either side, so grids from 0 to 360 or across the 180th meridian pass.
    const double south = image.north - (rows_ - 1) * image.latStep, east = west + (cols_ - 1) * sx;
    if (!std::isfinite(south) || !std::isfinite(east) || image.north > 90 + 1e-9 || south < -90 - 1e-9 || west < -540 ||
        east > 540)
      return Fail(kRefusedHeader, "nodes from " + Real(south) + " to " + Real(image.north) + " degrees of latitude, " +
                                      Real(west) + " to " + Real(east) + " of longitude");
    return true;
  }

  // Checks the block table and the stored sizes first, then allocates, then decodes each needed
  // block once and spreads its samples over the bands.
  bool ReadNodes(TGeoTiffImage& image) {
    // Rounded up, as the last block may be only partly filled: 1440 columns in tiles of 256 need 6
    // across.
    const int64_t across = (cols_ + blockWidth_ - 1) / blockWidth_;
    const int64_t down = (rows_ + blockRows_ - 1) / blockRows_;
    const int64_t planes = separate_ ? samples_ : 1;
    const int64_t perNode = separate_ ? 1 : samples_;
    const int64_t blocks =
        tiled_ ? static_cast<int64_t>(TIFFNumberOfTiles(tif_)) : static_cast<int64_t>(TIFFNumberOfStrips(tif_));
    // The counts read below are indexed by plane and block, so the file must have exactly as many
    // blocks as that indexing assumes.
    if (blocks != across * down * planes)
      return Fail(kRefusedDamaged,
                  std::to_string(blocks) + " blocks where the image needs " + std::to_string(across * down * planes));
    const int64_t blockValues = blockWidth_ * blockRows_ * perNode;
    if (blockValues > (int64_t{1} << 40) / sampleType_.bytes) return Fail(kRefusedOversized, "blocks too large");
    const int64_t blockBytes = blockValues * sampleType_.bytes;
    // The blocks that hold the bands read, against what their stored bytes could decode to.
    const uint64_t* counts = nullptr;
    if (TIFFGetField(tif_, tiled_ ? TIFFTAG_TILEBYTECOUNTS : TIFFTAG_STRIPBYTECOUNTS, &counts) != 1 || !counts)
      return Fail(kRefusedDamaged, "no block byte counts");
    std::vector<int> planesRead;
    // Bands stored together share plane 0, which is then read once; with separate planes only
    // those that hold a wanted band are read.
    for (const TBandPlan& b : bands_) {
      const int p = separate_ ? b.sample : 0;
      if (std::find(planesRead.begin(), planesRead.end(), p) == planesRead.end()) planesRead.push_back(p);
    }
    int64_t stored = 0;
    // A count larger than the file is cut to the file's size before it is added, and so is the
    // total: blocks cannot hold more than the file does, even if several point at the same bytes.
    for (int p : planesRead)
      for (int64_t k = 0; k < across * down; ++k)
        stored += static_cast<int64_t>(
            std::min<uint64_t>(counts[p * across * down + k], static_cast<uint64_t>(file_.Size())));
    stored = std::min(stored, file_.Size());
    // Compressed images are measured by whole blocks, padding included, and uncompressed ones by
    // their nodes alone, because the last strip may be stored short.
    const int64_t needed = static_cast<int64_t>(planesRead.size()) * across * down * blockBytes;
    const int64_t neededMinimum = static_cast<int64_t>(planesRead.size()) * rows_ * cols_ * perNode * sampleType_.bytes;
    // One compressed 256 x 256 Float32 tile decodes to 262144 bytes; divided by 2048 this asks for
    // at least 128 stored bytes.
    if (compressed_ ? needed / kMaxCompressionRatio > stored : neededMinimum > stored)
      return Fail(kRefusedOversized, std::to_string(cols_) + " x " + std::to_string(rows_) + " nodes in " +
                                         std::to_string(stored) + " stored bytes");

    std::vector<unsigned char> block;
    // The size test has passed, yet memory may still run out; that becomes a refusal like the
    // others instead of an exception for the caller.
    try {
      image.bands.assign(bands_.size(), {});
      for (auto& band : image.bands) band.assign(static_cast<size_t>(rows_ * cols_), 0.0f);
      block.resize(static_cast<size_t>(blockBytes));
    } catch (const std::bad_alloc&) {
      image.bands.clear();
      return Fail(kRefusedMemory, std::to_string(cols_) + " x " + std::to_string(rows_) + " nodes");
    }
    const float missing = std::numeric_limits<float>::quiet_NaN();
    for (int p : planesRead) {
      for (int64_t by = 0; by < down; ++by) {
        for (int64_t bx = 0; bx < across; ++bx) {
          const uint32_t x = static_cast<uint32_t>(bx * blockWidth_), y = static_cast<uint32_t>(by * blockRows_);
          // The last blocks reach beyond the image: with 721 rows in blocks of 256, the third has
          // 721 - 512 = 209 rows to copy.
          const int64_t rowsHere = std::min(blockRows_, rows_ - by * blockRows_);
          const int64_t colsHere = std::min(blockWidth_, cols_ - bx * blockWidth_);
          tmsize_t got;
          int64_t need;
          if (tiled_) {
            got = TIFFReadEncodedTile(tif_, TIFFComputeTile(tif_, x, y, 0, static_cast<uint16_t>(p)), block.data(),
                                      static_cast<tmsize_t>(blockBytes));
            // A tile always decodes to its full size, padding included, whereas the last strip
            // holds only the rows that are left.
            need = blockBytes;
          } else {
            got = TIFFReadEncodedStrip(tif_, TIFFComputeStrip(tif_, y, static_cast<uint16_t>(p)), block.data(),
                                       static_cast<tmsize_t>(blockBytes));
            need = rowsHere * blockWidth_ * perNode * sampleType_.bytes;
          }
          // libtiff returns -1 on failure, but a block that decodes to fewer bytes than needed is
          // damage too: the buffer would still hold values of the block before it.
          if (got < 0 || got < need) {
            const std::string what = tiled_ ? "tile at row " + std::to_string(y) + ", column " + std::to_string(x)
                                            : "strip at row " + std::to_string(y);
            return Fail(kRefusedDamaged, what + (file_.HasError() ? ": " + file_.TakeError() : ": it ends early"));
          }
          for (size_t b = 0; b < bands_.size(); ++b) {
            const TBandPlan& plan = bands_[b];
            if ((separate_ ? plan.sample : 0) != p) continue;
            // Where samples are interleaved, a band begins at its own sample number inside the
            // node; in a separate plane it begins at 0.
            const int64_t within = separate_ ? 0 : plan.sample;
            std::vector<float>& out = image.bands[b];
            for (int64_t r = 0; r < rowsHere; ++r) {
              const int64_t row = y + r;
              // Rows stored from the south are turned over: of 721 rows, row 0 of the file goes to
              // row 720.
              const int64_t outRow = southUp_ ? rows_ - 1 - row : row;
              // The source row starts at a multiple of the full block width, not of colsHere,
              // because a tile at the east edge keeps its padding columns.
              const unsigned char* src = block.data() + (r * blockWidth_ * perNode + within) * sampleType_.bytes;
              float* dst = out.data() + outRow * cols_ + x;
              for (int64_t c = 0; c < colsHere; ++c, src += perNode * sampleType_.bytes) {
                const double raw = RawValue(src, sampleType_.sample);
                // Missing nodes are recognised in the raw value, before scaling. NaN counts as
                // missing even if the file declares no nodata.
                if (std::isnan(raw) || (nodata_ && (raw == *nodata_ || (std::isnan(*nodata_) && std::isnan(raw))))) {
                  dst[c] = missing;
                  continue;
                }
                // With scale 0.01, offset 0 and a unit of feet, raw 250 gives 2.5 feet and so
                // 0.762 m.
                const double v = (plan.offset + plan.scale * raw) * plan.factor;
                // A result beyond the range of float is stored as missing; converting it would be
                // undefined. The interpolation recognises missing nodes by their not being finite.
                dst[c] = std::isfinite(v) && std::fabs(v) <= std::numeric_limits<float>::max() ? static_cast<float>(v)
                                                                                               : missing;
              }
            }
          }
        }
      }
    }
    return true;
  }

  TTiffFile& file_;
  TIFF* tif_;
  TGeoTiffGridKind kind_;
  TInherited& inherited_;
  TGridRefusal& refusal_;
  int index_ = 0;
  int64_t rows_ = 0, cols_ = 0;
  TSampleType sampleType_{};
  int samples_ = 1;
  bool separate_ = false, tiled_ = false, compressed_ = false, southUp_ = false;
  int64_t blockWidth_ = 0, blockRows_ = 0;
  std::vector<TMetadataItem> items_;
  std::vector<TBandPlan> bands_;
  // Empty when the image states no nodata value or when no sample of its type could equal the
  // stated one.
  std::optional<double> nodata_;
};

// Overviews and masks of a file are no grids.
bool IsGridImage(TIFF* tif) {
  uint32_t subfileType = 0;
  // An image without the tag is an ordinary one and counts as a grid.
  if (TIFFGetField(tif, TIFFTAG_SUBFILETYPE, &subfileType) != 1) return true;
  return (subfileType & (FILETYPE_REDUCEDIMAGE | FILETYPE_MASK)) == 0;
}

}  // namespace

// On success the images stand in file order and there is at least one, so callers may use front().
// Whatever grid held before is discarded at the start, even if the file is then refused.
bool ReadGeoTiffGrid(const std::string& path, TGeoTiffGridKind wanted, TGeoTiffGrid& grid, TGridRefusal& refusal) {
  grid = TGeoTiffGrid{};
  grid.kind = wanted;
  grid.description.storage = "geotiff";
  refusal.Clear();
  TTiffFile file;
  if (!file.Open(path, refusal)) return false;
  // Lives across the whole walk, unlike the reader, which is made anew so that no image sees
  // another's leftover fields.
  TInherited inherited;
  int64_t directories = 0;
  do {
    // Directories that are passed over count as well, so the limit bounds the walk itself and not
    // just the number of grids.
    if (++directories > kGeoTiffMaxImages)
      return Refuse(refusal, kRefusedOversized, "more than " + std::to_string(kGeoTiffMaxImages) + " images");
    // In a do-while loop continue goes to the condition, so the next directory is still read.
    if (!IsGridImage(file.get())) continue;
    TGeoTiffImage image;
    TGridImageDescription description;
    TImageReader reader(file, wanted, inherited, refusal);
    // The index is the number of grids read so far: the first grid has index 0 even when an
    // overview precedes it.
    if (!reader.Read(static_cast<int>(grid.images.size()), image, description, grid.description)) {
      grid.images.clear();
      return false;
    }
    try {
      grid.images.push_back(std::move(image));
      grid.description.images.push_back(std::move(description));
    } catch (const std::bad_alloc&) {
      grid.images.clear();
      return Refuse(refusal, kRefusedMemory, "");
    }
    file.TakeError();  // what libtiff said of blocks that were read whole anyway
  } while (TIFFReadDirectory(file.get()));
  // TIFFReadDirectory returns 0 both after the last directory and on a damaged one. Messages about
  // the nodes were dropped at the end of each pass, so one that is left over tells that the walk
  // broke off.
  if (file.HasError()) {
    grid.images.clear();
    return Refuse(refusal, kRefusedDamaged, file.TakeError());
  }
  if (grid.images.empty()) return Refuse(refusal, kRefusedNotProjGrid, "no grid image");
  return true;
}

// Tells the kind from the first directory alone, without checking that the rest of the file can be
// read. On refusal kind keeps its former value.
bool ProbeGeoTiffGridKind(const std::string& path, TGeoTiffGridKind& kind, TGridRefusal& refusal) {
  refusal.Clear();
  TTiffFile file;
  if (!file.Open(path, refusal)) return false;
  bool wrongType = false;
  const std::optional<std::string> xml = AsciiTag(file.get(), kTagGdalMetadata, wrongType);
  std::vector<TMetadataItem> items;
  // An absent tag, one that is not text and one that is not well formed all lead to the same
  // refusal here, while ReadMetadata tells them apart.
  if (!xml || !ParseGdalMetadata(*xml, items))
    return Refuse(refusal, kRefusedNotProjGrid, "no TYPE item in GDAL_METADATA");
  const TMetadataItem* type = FindItem(items, "TYPE", -1);
  if (!type) return Refuse(refusal, kRefusedNotProjGrid, "no TYPE item in GDAL_METADATA");
  if (type->value == kTypeGeoid) kind = TGeoTiffGridKind::kGeoid;
  else if (type->value == kTypeHorizontal) kind = TGeoTiffGridKind::kHorizontalShift;
  else return Refuse(refusal, kRefusedOtherKind, "TYPE " + type->value);
  return true;
}

}  // namespace pelorin
