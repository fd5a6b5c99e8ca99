/*
 * Converts points held in rows of delimited text, replacing the coordinate cells and copying the
 * other bytes of the row. ParseTableLayout first maps columns to coordinates; ConvertTable then
 * prepares the conversion, settles the header and sends the rows through TRowConverter, which
 * splits a row, reads its point, converts it and writes it back. With more than one thread
 * TTableBlockRun lets workers convert blocks while the calling thread reads and emits them in
 * input order. Workers share the prepared conversion and the options, and own their buffers and
 * run state. A row that cannot be converted is copied and counted by its reason.
 */
#include "translation/point_table.h"

#include <cmath>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>

#include "support/number_format.h"
#include "support/text_file.h"
#include "support/text_numbers.h"
#include "translation/parallel_file_run.h"
#include "translation/prepared_conversion.h"

namespace pelorin {

namespace {

std::string Lower(std::string_view s) {
  std::string r(s);
  for (char& c : r)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return r;
}

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view TrimBlanks(std::string_view s) {
  while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
  return s;
}

constexpr std::string_view kMinusSign = "\xE2\x88\x92";  // U+2212

// The hemisphere letter at one end of a geographic cell: +1 for N or E, -1 for S or W, 0 for none;
// the letter taken off. False when the letter names the other axis (an E in the latitude's column).
bool TakeHemisphereLetter(std::string_view& s, bool latitude, int& sign) {
  sign = 0;
  if (s.empty()) return true;
  char letter = 0;
  // The last character is tried before the first, and only capitals count: "50.45 N" and "N 50.45"
  // both leave "50.45". One letter is taken at most.
  if (std::string_view("NSEW").find(s.back()) != std::string_view::npos) {
    letter = s.back();
    s.remove_suffix(1);
  } else if (std::string_view("NSEW").find(s.front()) != std::string_view::npos) {
    letter = s.front();
    s.remove_prefix(1);
  } else {
    return true;
  }
  s = TrimBlanks(s);
  const bool latitudeLetter = letter == 'N' || letter == 'S';
  // The letter is already off s here, so after a false return the caller must not go on with the
  // text.
  if (latitudeLetter != latitude) return false;
  sign = (letter == 'S' || letter == 'W') ? -1 : 1;
  return true;
}

// A plain number cell: blanks around it, a sign (the minus sign U+2212 too), a decimal point or a
// decimal comma. comma: the cell was written with a decimal comma.
bool ReadNumberCell(std::string_view text, Extended& value, bool& comma) {
  text = TrimBlanks(text);
  std::string buffer;
  // ParseNumber gets an ASCII minus in place of U+2212. The view then points into buffer, which is
  // why buffer is declared outside this block.
  if (text.substr(0, kMinusSign.size()) == kMinusSign) {
    buffer = "-";
    buffer += text.substr(kMinusSign.size());
    text = buffer;
  }
  if (text.empty() || text.find_first_of(" \t") != std::string_view::npos) return false;
  int errorPos = 0;
  const Extended v = ParseNumber(text, errorPos);
  if (errorPos != 0 || !std::isfinite(v)) return false;
  // Written only after the checks, so a refused cell leaves value and comma as they were. comma is
  // raised but not cleared: one decimal comma marks the whole row.
  value = v;
  if (text.find(',') != std::string_view::npos) comma = true;
  return true;
}

// The level a mark at s[i] gives an angle's part (0 degrees, 1 minutes, 2 seconds), its length in
// `length`; -1 when none stands there.
int DmsMarkAt(std::string_view s, size_t i, size_t& length) {
  // The order counts: two apostrophes stand before one, or "''" would read as minutes. The colon
  // has its own level, -2, so that the caller can step over it and still treat the number as
  // unmarked.
  static const std::pair<std::string_view, int> kMarks[] = {{"\xC2\xB0", 0}, {"\xC2\xBA", 0},     {"\xB0", 0},
                                                            {"''", 2},       {"\xE2\x80\xB3", 2}, {"\xE2\x80\xB2", 1},
                                                            {"'", 1},        {"\"", 2},           {":", -2}};
  for (const auto& [mark, level] : kMarks)
    if (s.substr(i, mark.size()) == mark) {
      length = mark.size();
      return level;
    }
  return -1;
}

// An angle cell of a degrees-minutes-seconds side: degrees, minutes and seconds with or without the
// signs ° ' " (′ ″, blanks or colons between them), a fraction only in its last part that is not 0
// (50°27.512' or 50.45), minutes and seconds below 60, a sign or a hemisphere letter.
bool ReadDmsCell(std::string_view text, bool latitude, TDMSFormat& angle, bool& comma) {
  text = TrimBlanks(text);
  int letterSign = 0;
  if (!TakeHemisphereLetter(text, latitude, letterSign)) return false;
  bool negative = false;
  if (text.substr(0, kMinusSign.size()) == kMinusSign) {
    negative = true;
    text.remove_prefix(kMinusSign.size());
  } else if (!text.empty() && (text[0] == '-' || text[0] == '+')) {
    negative = text[0] == '-';
    text.remove_prefix(1);
  }
  // A hemisphere letter outranks a written sign: "-50 S" and "50 S" are both south, "-50 N" is
  // north.
  if (letterSign != 0) negative = letterSign < 0;
  Extended parts[3] = {0, 0, 0};
  bool fraction[3] = {false, false, false};
  // The last part filled, -1 before the first. Parts may only go forward from here.
  int level = -1;
  size_t i = 0;
  std::string number;
  while (i < text.size()) {
    if (IsBlank(text[i])) {
      ++i;
      continue;
    }
    // A part starts with a digit, point or comma. A sign inside the angle ("50 -27"), a second
    // letter or a stray mark refuses the cell.
    if (!(text[i] >= '0' && text[i] <= '9') && text[i] != '.' && text[i] != ',') return false;
    number.clear();
    bool point = false, digits = false;
    for (; i < text.size(); ++i) {
      const char c = text[i];
      if (c >= '0' && c <= '9') {
        number += c;
        digits = true;
      } else if ((c == '.' || c == ',') && !point) {
        if (c == ',') comma = true;
        number += '.';
        point = true;
      } else {
        break;
      }
    }
    if (!digits) return false;
    size_t markLength = 0;
    // The mark must follow its number directly. After a blank, as in "50 °", it meets the digit
    // test above and the cell is refused.
    int markLevel = DmsMarkAt(text, i, markLength);
    if (markLevel == -2) markLevel = -1;  // a colon only separates
    if (markLength > 0) i += markLength;
    // An unmarked number takes the part after the last one: "50 27 1.5" fills levels 0, 1 and 2. A
    // mark may skip a part, so 50°30" leaves the minutes 0, but a repeated or backward mark is
    // refused.
    const int next = markLevel >= 0 ? markLevel : level + 1;
    if (next <= level || next > 2) return false;
    level = next;
    Extended v = 0;
    if (!TryParseNumber(number, v) || !std::isfinite(v)) return false;
    parts[level] = v;
    // Judged by value and not by the written point, so "50.0 27 1" still passes the check below.
    fraction[level] = v != std::trunc(v);
  }
  if (level < 0) return false;
  // A fraction stands for the parts after it: they must be 0.
  for (int k = 0; k < 2; ++k)
    if (fraction[k])
      for (int j = k + 1; j < 3; ++j)
        if (parts[j] != 0) return false;
  // Keeps the cast of the degrees to int32_t within range.
  if (!(parts[0] <= 2147483647.0L)) return false;
  if (parts[1] >= 60 || parts[2] >= 60) return false;
  Extended d = parts[0], m = parts[1], s = parts[2];
  // The fraction moves down one part at a time: 50.4625 gives 27.75 minutes, which then become 27
  // minutes and 45 seconds.
  if (fraction[0]) {
    m = (d - std::trunc(d)) * 60;
    d = std::trunc(d);
  }
  if (m != std::trunc(m)) {
    s = (m - std::trunc(m)) * 60;
    m = std::trunc(m);
  }
  angle.D = static_cast<int32_t>(d);
  angle.M = static_cast<int32_t>(m);
  angle.S = s;
  // All three parts carry the sign. An integer zero has none, so for an angle such as -0°27' only
  // the minutes and seconds can show it.
  if (negative) {
    angle.D = -angle.D;
    angle.M = -angle.M;
    angle.S = -angle.S;
  }
  return true;
}

// An angle as one number, for sides that are not in degrees-minutes-seconds. The letter sets the
// sign whatever sign is written, so "50.45 S" gives -50.45. The number stays in the unit of the
// cell.
bool ReadAngleCell(std::string_view text, bool latitude, Extended& value, bool& comma) {
  text = TrimBlanks(text);
  int sign = 0;
  if (!TakeHemisphereLetter(text, latitude, sign)) return false;
  if (!ReadNumberCell(text, value, comma)) return false;
  if (sign != 0) value = std::copysign(value, static_cast<Extended>(sign));
  return true;
}

// Column names by NameSet and then by place: north or X, east or Y, height. The places are those
// of TTableLayout::column.
const char* const kNames[3][3] = {{"N", "E", "Z"}, {"Lat", "Lon", "H"}, {"X", "Y", "Z"}};

// Types other than geographic and geocentric share the grid names.
int NameSet(uint8_t cType) { return cType == ctGeographic ? 1 : cType == ctGeocentric ? 2 : 0; }

// Gives a new column name the letter case of the old one: for "Lat", the old cell "north" gives
// "lat" and "NORTH" gives "LAT". A single capital such as "N" proves no style, so the name stays
// "Lat", as it does for mixed case.
std::string NameInCase(std::string_view name, std::string_view cell) {
  bool lower = false, upper = false;
  int letters = 0;
  for (const char c : cell) {
    if (c >= 'a' && c <= 'z') lower = true;
    if (c >= 'A' && c <= 'Z') upper = true;
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) ++letters;
  }
  std::string r(name);
  if (lower && !upper) return Lower(r);
  if (upper && !lower && letters > 1)
    for (char& c : r)
      if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return r;
}

// Inner quotes are doubled, which matters for angles: their closing seconds sign is itself a quote
// character.
void AppendQuotedCell(std::string& out, std::string_view text) {
  out += '"';
  for (const char c : text) {
    if (c == '"') out += '"';
    out += c;
  }
  out += '"';
}

// A record that is not valid UTF-8 is taken as Windows-1251. Plain ASCII is valid UTF-8, so such a
// row gets the two-byte degree sign.
bool IsCp1251Record(std::string_view record) { return !IsValidUtf8(record); }

void AppendNumberCell(std::string& out, Extended v, int decimals, bool comma) {
  // Marks where the new number starts, so that points already in out are not turned into commas.
  const size_t from = out.size();
  AppendFixedWidth(out, v, 0, decimals);
  if (comma)
    for (size_t i = from; i < out.size(); ++i)
      if (out[i] == '.') out[i] = ',';
}

// "50°27'01.500000"": the angle rounded to the microsecond before it is split (as the point lines'
// degrees-minutes-seconds fields), in the signs a pasted point is read by.
void AppendDmsCell(std::string& out, const TDMSFormat& angle, bool cp1251, bool comma) {
  constexpr uint64_t kMicro = 1000000, kMinute = 60 * kMicro, kDegree = 60 * kMinute;
  const Extended seconds = angle.D * 3600.0L + angle.M * 60.0L + angle.S;
  // Rounding the whole angle first lets a carry pass through the parts: 50°26'59.9999996" becomes
  // 50°27'00.000000" and not a field of 60 seconds. The half added is cut off by the cast below.
  const Extended scaled = std::fabs(seconds) * kMicro + 0.5L;
  // The limit lies under 2^64, about 1.84e19, so the cast is defined. The negated test also
  // catches NaN.
  if (!(scaled < 1.8e19L)) {  // never a real angle
    AppendNumberCell(out, seconds / 3600.0L, 8, comma);
    return;
  }
  const uint64_t micro = static_cast<uint64_t>(scaled);
  // An angle that rounds to zero gets no minus sign.
  if (seconds < 0 && micro > 0) out += '-';
  out += std::to_string(micro / kDegree);
  out += cp1251 ? "\xB0" : "\xC2\xB0";
  const uint64_t minutes = micro % kDegree / kMinute, rest = micro % kMinute;
  if (minutes < 10) out += '0';
  out += std::to_string(minutes);
  out += '\'';
  if (rest < 10 * kMicro) out += '0';
  out += std::to_string(rest / kMicro);
  out += comma ? ',' : '.';
  const std::string fraction = std::to_string(rest % kMicro);
  // Leading zeros are lost in to_string: 1500 microseconds give "1500" and need two zeros to read
  // 001500.
  out.append(6 - fraction.size(), '0');
  out += fraction;
  out += '"';
}

// The outcome of one row. Only converted rows get new bytes; kept stands for blank lines and
// comments, which are copied and not counted.
enum class RowKind : uint8_t { kept, converted, unreadable, noZone, noResult, noModel };

// Counts a row of `kind` that begins on input line `line`; a copied row's line is kept among the
// first of its kind.
void Count(RowKind kind, int64_t line, TFileConversionResult& r) {
  // Called only on the thread that emits the rows, in input order, so r needs no lock and the
  // lines are added in ascending order.
  switch (kind) {
    case RowKind::kept: break;
    case RowKind::converted: ++r.converted; break;
    case RowKind::unreadable:
      ++r.unreadable;
      r.copiedLines.unreadable.Add(line);
      break;
    case RowKind::noZone:
      ++r.noZone;
      r.copiedLines.noZone.Add(line);
      break;
    case RowKind::noResult:
      ++r.noResult;
      r.copiedLines.noResult.Add(line);
      break;
    case RowKind::noModel:
      ++r.noModel;
      r.copiedLines.noModel.Add(line);
      break;
  }
}

// One row at a time on a prepared conversion; its buffers are reused from row to row.
class TRowConverter {
 public:
  TRowConverter(const TPreparedConversion& conversion, const TTableOptions& options)
      : conversion_(conversion), options_(options) {}

  // The row's result bytes (with the line end) into `out`.
  RowKind Convert(const TDelimitedRecord& record, TConversionRun& run, std::string& out) {
    out.clear();
    const RowKind kind = ConvertRow(record, run, out);
    // Anything but a converted row goes out with its source bytes, so no row is lost or half
    // rewritten.
    if (kind != RowKind::converted) out.assign(record.bytes);
    // A record without a line end, such as an unfinished last line, gets none even when the
    // options ask for one.
    out += options_.lineEnd.empty() || record.lineEnd.empty() ? record.lineEnd : options_.lineEnd;
    return kind;
  }

 private:
  RowKind ConvertRow(const TDelimitedRecord& record, TConversionRun& run, std::string& out) {
    const std::string_view bytes = record.bytes;
    if (TrimBlanks(bytes).empty()) return RowKind::kept;
    // A ";" comment, where ";" is not the delimiter (there it begins a row with an empty first cell).
    if (options_.delimiter != TTableDelimiter::Semicolon && TrimBlanks(bytes)[0] == ';') return RowKind::kept;
    // Tested after the comment rule, so a comment with an open quote is kept and not counted as
    // unreadable.
    if (record.unclosedQuote) return RowKind::unreadable;
    SplitRecordCells(bytes, options_.delimiter, cells_);
    const TTableLayout& layout = options_.layout;
    // ReadTableRowPoint indexes the cells by layout column without a range check and relies on
    // this test.
    if (cells_.size() < layout.CellsNeeded()) return RowKind::unreadable;
    texts_.resize(cells_.size());
    // A view returned by CellText may rest on its scratch string. Each cell therefore has its own,
    // and the vector gets its size before the first view is taken, since growing could move the
    // strings.
    scratch_.resize(cells_.size());
    for (size_t k = 0; k < cells_.size(); ++k) texts_[k] = CellText(bytes, cells_[k], scratch_[k]);
    TGeoPoint p;
    bool comma = false;
    if (!ReadTableRowPoint(conversion_.Source(), layout, texts_, p, comma)) return RowKind::unreadable;
    conversion_.ConvertPoint(p, run, point_, false);
    const TConvertedPoint& point = point_;
    // Sorts the point's error into the counts. Text that cannot be read and a point outside the
    // projection both count as unreadable; codes not named here fall under noResult.
    switch (point.error) {
      case errNone: break;
      case errPointText:
      case errOutsideProjection: return RowKind::unreadable;
      case errNoZone: return RowKind::noZone;
      case errNoModel: return RowKind::noModel;
      default: return RowKind::noResult;
    }
    WriteRow(bytes, point, comma, out);
    return RowKind::converted;
  }

  // Walks the cells from left to right with `at` as the end of what is already copied. Before a
  // replaced cell the bytes from `at` are copied unchanged, so delimiters, names and descriptions
  // keep their exact form.
  void WriteRow(std::string_view bytes, const TConvertedPoint& point, bool comma, std::string& out) {
    const TPreparedSide& d = conversion_.Dest();
    const TTableLayout& layout = options_.layout;
    const bool dms = d.cType == ctGeographic && d.fAngle == afDMS;
    // Of the coordinate cells only the degree sign is outside ASCII, so the encoding matters just
    // for degrees-minutes-seconds.
    const bool cp1251 = dms && IsCp1251Record(bytes);
    // The destination's numbers by their place: north coordinate or X, east coordinate or Y, height.
    Extended values[3] = {point.dest.X, point.dest.Y, point.dest.Z};
    // dest follows the side's coordinate order, while the places are always north, then east. This
    // is the reverse of the exchange at the end of ReadTableRowPoint.
    if (d.cType == ctGrid && d.cOrder != coNorthEast) std::swap(values[0], values[1]);
    const int decimals = d.cType == ctGeographic ? (d.fAngle == afRadians ? 11 : 8) : 3;
    const int heightDecimals = d.cType == ctGeographic && !dms ? 8 : 3;
    size_t at = 0;
    size_t next = 0;  // the next inserted cell of the layout
    const std::vector<TInsertedCell>& inserted = layout.inserted;
    for (size_t k = 0; k < cells_.size(); ++k) {
      // `before` counts source cells, so inserted columns do not shift the index. Several
      // insertions at one cell come out in their list order.
      for (; next < inserted.size() && inserted[next].before == static_cast<int>(k); ++next) {
        out.append(bytes.substr(at, cells_[k].begin - at));
        at = cells_[k].begin;
        AppendAccuracyCell(out, inserted[next], point.accuracy, comma);
        out += DelimiterChar(options_.delimiter);
      }
      // Cells with no place, such as names and kept columns, are skipped here and go out with the
      // next copied stretch.
      int place = -1;
      for (int c = 0; c < 3; ++c)
        if (layout.column[c] == static_cast<int>(k)) place = c;
      if (place < 0) continue;
      out.append(bytes.substr(at, cells_[k].begin - at));
      cell_.clear();
      if (dms && place < 2) AppendDmsCell(cell_, place == 0 ? point.destDms.B : point.destDms.L, cp1251, comma);
      else if (dms) AppendNumberCell(cell_, point.destDms.H, 3, comma);
      else AppendNumberCell(cell_, values[place], place < 2 ? decimals : heightDecimals, comma);
      // A quoted cell is replaced together with its quotes, so they are written anew around the
      // new text.
      if (cells_[k].quoted) AppendQuotedCell(out, cell_);
      else AppendCell(out, cell_, options_.delimiter);
      at = cells_[k].end;
    }
    out.append(bytes.substr(at));
    // After the row's last cell.
    for (; next < inserted.size(); ++next) {
      // Here the delimiter comes first, because the new cell follows the row's last one; in the
      // loop above it came after the inserted cell.
      out += DelimiterChar(options_.delimiter);
      AppendAccuracyCell(out, inserted[next], point.accuracy, comma);
    }
  }

  // The point's horizontal or vertical accuracy as a cell (empty for a vertical figure where
  // heights do not go through a geoid), with a decimal comma where the row's coordinates had one.
  void AppendAccuracyCell(std::string& out, const TInsertedCell& cell, const TPointAccuracy& accuracy, bool comma) {
    // The caller writes the delimiter in any case, so an empty figure still holds its column and
    // the rows keep the same number of cells.
    if (cell.vertical && !accuracy.vertical) return;
    cell_ = cell.vertical ? AccuracyFigure(accuracy.verticalKnown, accuracy.verticalMetres)
                          : AccuracyFigure(accuracy.horizontalKnown, accuracy.horizontal);
    if (comma)
      for (char& c : cell_)
        if (c == '.') c = ',';
    AppendCell(out, cell_, options_.delimiter);
  }

  // Both are references: the conversion and the options must outlive the converter.
  const TPreparedConversion& conversion_;
  const TTableOptions& options_;
  std::vector<TCellSpan> cells_;
  // Views into the current record and scratch_, valid only until the next row.
  std::vector<std::string_view> texts_;
  std::vector<std::string> scratch_;
  TConvertedPoint point_;  // reused from row to row
  std::string cell_;
};

// A block of rows on its way through the threads. The calling thread fills records, count and
// linesCut, a worker fills text, ends, kinds and notes, and `done`, set under the run's mutex,
// hands it back. Until then the calling thread must not touch the results.
struct TBlock {
  std::vector<TDelimitedRecord> records;
  size_t count = 0;
  std::string text;
  // End of each row in text: rows of 10 and 12 bytes give 10 and 22, so row 1 is bytes 10 to 21.
  std::vector<size_t> ends;
  std::vector<RowKind> kinds;
  TRunNotes notes;
  int64_t linesCut = 0;
  bool done = false;
};

// The notes are cleared first because the worker's run lives on from block to block. Without that,
// notes of earlier blocks would be merged into the result again.
void ConvertBlock(TRowConverter& converter, TConversionRun& run, TBlock& b) {
  run.notes = {};
  b.text.clear();
  b.ends.clear();
  b.kinds.clear();
  std::string out;
  for (size_t i = 0; i < b.count; ++i) {
    b.kinds.push_back(converter.Convert(b.records[i], run, out));
    b.text += out;
    b.ends.push_back(b.text.size());
  }
  b.notes = run.notes;
}

// Returns false only when no record was left. A short last block still returns true, and the end
// shows at the next call.
bool ReadBlock(TDelimitedRecordReader& source, TBlock& b, size_t size) {
  b.count = 0;
  b.done = false;
  b.linesCut = 0;
  if (b.records.size() < size) b.records.resize(size);
  while (b.count < size && source.Read(b.records[b.count])) b.linesCut += b.records[b.count++].cut;
  return b.count > 0;
}

// Blocks of rows on workers, written in input order. A row carries nothing to the next, so every
// block's result is what one thread writes.
class TTableBlockRun {
 public:
  TTableBlockRun(const TPointTranslator& translator, const TPreparedConversion& conversion,
                 const TTableOptions& options)
      : options_(options) {
    const int workers = options.threads < 1 ? 1 : options.threads;
    for (int i = 0; i < workers; ++i)
      workers_.push_back(std::make_unique<TWorker>(TWorker{TRowConverter(conversion, options), translator.NewRun()}));
    // The threads start after workers_ is complete, as they index it without a lock. Starting them
    // in the body also means that the mutex, the queue and stop_, declared after threads_, are
    // already built.
    for (size_t i = 0; i < workers_.size(); ++i) threads_.emplace_back([this, i] { Work(*workers_[i]); });
  }
  ~TTableBlockRun() {
    {
      // Set under the lock so that a worker cannot miss it between testing the condition and going
      // to sleep. Workers finish the block in hand; the blocks themselves live until after the
      // joins.
      std::lock_guard lock(mutex_);
      stop_ = true;
    }
    workReady_.notify_all();
    for (auto& th : threads_) th.join();
  }

  // Returns false only when emit fails. A cancelled run returns true with result.cancelled set, so
  // the caller can tell the two apart.
  bool Run(TDelimitedRecordReader& source, const TLineSink& emit, TFileConversionResult& result) {
    // Bounds memory when reading is faster than converting or writing: 8 workers allow 32 blocks
    // at once.
    const size_t maxInFlight = workers_.size() * 4;
    bool atEnd = false;
    while (true) {
      while (!atEnd && inFlight_.size() < maxInFlight) {
        std::unique_ptr<TBlock> block = std::make_unique<TBlock>();
        if (!ReadBlock(source, *block, options_.blockRecords)) {
          atEnd = true;
          break;
        }
        TBlock* raw = block.get();
        inFlight_.push_back(std::move(block));
        {
          std::lock_guard lock(mutex_);
          todo_.push_back(raw);
        }
        workReady_.notify_one();
      }
      // Nothing in flight after the filling loop means that the source has ended and the blocks
      // read have been written.
      if (inFlight_.empty()) return true;
      // Asked before each block is written. The bytes are those read so far, which run ahead of
      // the rows written.
      if (options_.progress && !options_.progress(source.BytesConsumed())) {
        result.cancelled = true;
        return true;
      }
      std::unique_ptr<TBlock> b = std::move(inFlight_.front());
      inFlight_.pop_front();
      {
        std::unique_lock lock(mutex_);
        // Waits for the oldest block, not for the first one finished, which keeps the output in
        // input order. A later block's signal wakes the wait, but the condition sends it back to
        // sleep.
        blockDone_.wait(lock, [&] { return b->done; });
      }
      size_t from = 0;
      for (size_t i = 0; i < b->ends.size(); ++i) {
        Count(b->kinds[i], b->records[i].line, result);
        if (!emit(std::string_view(b->text).substr(from, b->ends[i] - from))) return false;
        from = b->ends[i];
      }
      result.notes.Merge(b->notes);
      // The cut lines were counted while reading, apart from the worker's notes, and are added
      // only for blocks that are written.
      result.notes.linesCut += b->linesCut;
    }
  }

 private:
  // What a worker must not share: the converter's row buffers and the run's state.
  struct TWorker {
    TRowConverter converter;
    TConversionRun run;
  };

  void Work(TWorker& worker) {
    while (true) {
      TBlock* b = nullptr;
      {
        std::unique_lock lock(mutex_);
        workReady_.wait(lock, [&] { return stop_ || !todo_.empty(); });
        // stop_ is tested before the queue, so blocks still waiting after a cancel or a failed
        // write are dropped unconverted.
        if (stop_) return;
        b = todo_.front();
        todo_.pop_front();
      }
      ConvertBlock(worker.converter, worker.run, *b);
      {
        // Passing `done` through the mutex also makes the block's results visible to the thread
        // that waits for them.
        std::lock_guard lock(mutex_);
        b->done = true;
      }
      blockDone_.notify_all();
    }
  }

  const TTableOptions& options_;
  std::vector<std::unique_ptr<TWorker>> workers_;
  std::vector<std::thread> threads_;
  std::deque<std::unique_ptr<TBlock>> inFlight_;
  std::mutex mutex_;
  std::condition_variable workReady_, blockDone_;
  std::deque<TBlock*> todo_;
  bool stop_ = false;
};

// Whether a row holds no coordinate in any of its coordinate columns (a header).
bool NoCoordinateCells(const TPreparedSide& side, const TTableOptions& options, std::string_view record) {
  // One readable coordinate is enough to make the record a row. Columns that the record is too
  // short for are passed over.
  std::vector<TCellSpan> cells;
  SplitRecordCells(record, options.delimiter, cells);
  std::string scratch;
  for (int c = 0; c < 3; ++c) {
    const int k = options.layout.column[c];
    if (k < 0 || static_cast<size_t>(k) >= cells.size()) continue;
    const std::string_view text = CellText(record, cells[static_cast<size_t>(k)], scratch);
    bool comma = false;
    Extended v = 0;
    TDMSFormat a;
    if (side.cType == ctGeographic && side.fAngle == afDMS && c < 2 ? ReadDmsCell(text, c == 0, a, comma)
                                                                    : ReadAngleCell(text, c == 0, v, comma))
      return false;
  }
  return true;
}

}  // namespace

// Works in two steps: the text becomes a list of columns, then each column gets its source cell.
// On failure error holds the message and layout may be partly filled, so it must not be used.
bool ParseTableLayout(std::string_view columnList, TTableLayout& layout, std::string& error) {
  layout = TTableLayout{};
  struct TPreset {
    std::string_view name;
    std::vector<TTableColumn> columns;
    bool description;
  };
  using C = TTableColumn;
  static const TPreset kPresets[] = {{"PNEZD", {C::Name, C::First, C::Second, C::Third}, true},
                                     {"PENZD", {C::Name, C::Second, C::First, C::Third}, true},
                                     {"PNEZ", {C::Name, C::First, C::Second, C::Third}, false},
                                     {"PENZ", {C::Name, C::Second, C::First, C::Third}, false},
                                     {"NEZ", {C::First, C::Second, C::Third}, false},
                                     {"ENZ", {C::Second, C::First, C::Third}, false}};
  // Presets match only in capitals. They set no letter mark, so TableLayoutFitsSide lets them pass
  // for geocentric sides too.
  for (const TPreset& p : kPresets)
    if (columnList == p.name) {
      layout.columns = p.columns;
      layout.description = p.description;
    }
  if (layout.columns.empty()) {
    size_t from = 0;
    while (true) {
      const size_t comma = columnList.find(',', from);
      // Without a further comma substr takes the rest. An empty name, as in "n,,e", matches no
      // column and ends in the error below.
      const std::string name =
          Lower(TrimBlanks(columnList.substr(from, comma == std::string_view::npos ? comma : comma - from)));
      // Records which family a letter belongs to, so that "n,y" is refused. z belongs to both and
      // leaves it 0.
      char letters = 0;
      if (name == "name") layout.columns.push_back(C::Name);
      else if (name == "-") layout.columns.push_back(C::Keep);
      else if (name == "n") layout.columns.push_back(C::First), letters = 'n';
      else if (name == "e") layout.columns.push_back(C::Second), letters = 'n';
      else if (name == "x") layout.columns.push_back(C::First), letters = 'x';
      else if (name == "y") layout.columns.push_back(C::Second), letters = 'x';
      else if (name == "z") layout.columns.push_back(C::Third);
      else if (name == "acc") layout.columns.push_back(C::Accuracy);
      else if (name == "vacc") layout.columns.push_back(C::VerticalAccuracy);
      else {
        error = "--columns: \"" + name +
                "\" is no column (name, n, e, z, x, y, -, acc, vacc, or a preset PNEZD PENZD PNEZ PENZ NEZ ENZ)";
        return false;
      }
      if (letters != 0) {
        if (layout.letters != 0 && layout.letters != letters) {
          error = "--columns: n and e (grid, geographic) and x and y (geocentric) do not go together";
          return false;
        }
        layout.letters = letters;
      }
      if (comma == std::string_view::npos) break;
      from = comma + 1;
    }
  }
  // Accuracy columns are not in the source and do not advance the count: "name,n,e,acc,z" gives
  // name 0, n 1, e 2 and z 3, with acc inserted before cell 3.
  int input = 0;  // the input cell of the column
  for (size_t k = 0; k < layout.columns.size(); ++k) {
    const C c = layout.columns[k];
    if (c == C::Accuracy || c == C::VerticalAccuracy) {
      for (const TInsertedCell& cell : layout.inserted)
        if (cell.vertical == (c == C::VerticalAccuracy)) {
          error = "--columns names a column twice";
          return false;
        }
      layout.inserted.push_back({input, c == C::VerticalAccuracy});
      continue;
    }
    const int at = input++;
    // A kept column has no slot and may therefore be repeated; the others may appear once.
    int* slot = c == C::Name     ? &layout.nameColumn
                : c == C::First  ? &layout.column[0]
                : c == C::Second ? &layout.column[1]
                : c == C::Third  ? &layout.column[2]
                                 : nullptr;
    if (!slot) continue;
    if (*slot >= 0) {
      error = "--columns names a column twice";
      return false;
    }
    *slot = at;
  }
  // The height is not required here, since that depends on the side; TableLayoutFitsSide decides
  // it.
  if (layout.column[0] < 0 || layout.column[1] < 0) {
    error = "--columns needs both plane coordinates (n and e, or x and y)";
    return false;
  }
  return true;
}

// The checks that ParseTableLayout cannot make because they need the coordinate type. Call it with
// a layout that has parsed; on false, error holds the message.
bool TableLayoutFitsSide(const TTableLayout& layout, uint8_t cType, bool heightNeeded, std::string& error) {
  if (layout.letters == 'x' && cType != ctGeocentric) {
    error = "--columns: x and y are geocentric columns; the side reads n and e";
    return false;
  }
  if (layout.letters == 'n' && cType == ctGeocentric) {
    error = "--columns: the side is geocentric: its columns are x, y and z";
    return false;
  }
  if (layout.column[2] < 0 && (heightNeeded || cType == ctGeocentric)) {
    error = "--columns needs a z column for geocentric coordinates";
    return false;
  }
  return true;
}

// Needs a parsed layout and at least CellsNeeded() cells. decimalComma is only ever raised, so the
// caller must clear it for each row. After false, point may be partly filled.
bool ReadTableRowPoint(const TPreparedSide& side, const TTableLayout& layout,
                       const std::vector<std::string_view>& cells, TGeoPoint& point, bool& decimalComma) {
  point = TGeoPoint{};
  point.cType = side.cType;
  if (layout.nameColumn >= 0) point.Name.assign(TrimBlanks(cells[static_cast<size_t>(layout.nameColumn)]));
  const auto cell = [&](int c) { return cells[static_cast<size_t>(layout.column[c])]; };
  // Held by place: north or X, east or Y, height. With "e,n" the cells 500 and 100 give v = {100,
  // 500}; a side that is not north-east gets them exchanged below. A missing height column leaves
  // 0.
  Extended v[3] = {0, 0, 0};
  const bool geographic = side.cType == ctGeographic;
  if (geographic && side.fAngle == afDMS) {
    if (!ReadDmsCell(cell(0), true, point.dmsP.B, decimalComma) ||
        !ReadDmsCell(cell(1), false, point.dmsP.L, decimalComma))
      return false;
    if (layout.column[2] >= 0 && !ReadNumberCell(cell(2), point.dmsP.H, decimalComma)) return false;
    return true;
  }
  for (int c = 0; c < 3; ++c) {
    if (layout.column[c] < 0) continue;
    const bool ok = geographic && c < 2 ? ReadAngleCell(cell(c), c == 0, v[c], decimalComma)
                                        : ReadNumberCell(cell(c), v[c], decimalComma);
    if (!ok) return false;
  }
  // In the side's order: latitude first; a grid in its coordinate order; geocentric X, Y, Z.
  if (side.cType == ctGrid && side.cOrder != coNorthEast) point.P3 = {v[1], v[0], v[2]};
  else point.P3 = {v[0], v[1], v[2]};
  return true;
}

// Reads one record by the rules of TRowConverter::ConvertRow but converts nothing, so a change to
// those rules belongs in both. False with row set means an unreadable row; false with row clear
// means a blank line or a comment.
bool ReadTableRecordPoint(const TPreparedSide& side, const TTableOptions& options, const TDelimitedRecord& record,
                          bool& row, TGeoPoint& point) {
  const std::string_view bytes = record.bytes;
  row = !TrimBlanks(bytes).empty() && !(options.delimiter != TTableDelimiter::Semicolon && TrimBlanks(bytes)[0] == ';');
  if (!row || record.unclosedQuote) return false;
  std::vector<TCellSpan> cells;
  SplitRecordCells(bytes, options.delimiter, cells);
  if (cells.size() < options.layout.CellsNeeded()) return false;
  std::vector<std::string> scratch(cells.size());
  std::vector<std::string_view> texts(cells.size());
  for (size_t k = 0; k < cells.size(); ++k) texts[k] = CellText(bytes, cells[k], scratch[k]);
  bool comma = false;
  return ReadTableRowPoint(side, options.layout, texts, point, comma);
}

// The test by which ConvertTable guesses a header when the options do not state one.
bool TableRecordIsHeader(const TPreparedSide& side, const TTableOptions& options, const TDelimitedRecord& record) {
  return !TrimBlanks(record.bytes).empty() && !record.unclosedQuote && NoCoordinateCells(side, options, record.bytes);
}

// Makes the same walk over the cells as WriteRow, so new column names stand where the rows get
// their new cells. Names change only between kinds of coordinates: for grid to geographic, "n,e"
// becomes "n,e" in new names of its own set, Lat and Lon, with the old letter case followed.
std::string TableHeaderForDestination(std::string_view record, const TTableOptions& options, uint8_t sourceType,
                                      uint8_t destType) {
  const std::vector<TInsertedCell>& inserted = options.layout.inserted;
  if (NameSet(sourceType) == NameSet(destType) && inserted.empty()) return std::string(record);
  std::vector<TCellSpan> cells;
  SplitRecordCells(record, options.delimiter, cells);
  std::string out, scratch;
  size_t at = 0, next = 0;
  const auto insertedName = [&](const TInsertedCell& cell) { return cell.vertical ? "vacc" : "acc"; };
  for (size_t k = 0; k < cells.size(); ++k) {
    for (; next < inserted.size() && inserted[next].before == static_cast<int>(k); ++next) {
      out.append(record.substr(at, cells[k].begin - at));
      at = cells[k].begin;
      out += insertedName(inserted[next]);
      out += DelimiterChar(options.delimiter);
    }
    // With the same name set the old names stay and only the accuracy columns are added.
    if (NameSet(sourceType) == NameSet(destType)) continue;
    int place = -1;
    for (int c = 0; c < 3; ++c)
      if (options.layout.column[c] == static_cast<int>(k)) place = c;
    if (place < 0) continue;
    out.append(record.substr(at, cells[k].begin - at));
    const std::string name = NameInCase(kNames[NameSet(destType)][place], CellText(record, cells[k], scratch));
    if (cells[k].quoted) out += "\"" + name + "\"";
    else out += name;
    at = cells[k].end;
  }
  out.append(record.substr(at));
  // Reached when an insertion lies behind the last cell of the header, as also happens with a
  // header shorter than the rows.
  for (; next < inserted.size(); ++next) {
    out += DelimiterChar(options.delimiter);
    out += insertedName(inserted[next]);
  }
  return out;
}

// The order of the steps matters. The accuracy columns must be in the layout before the header is
// written, and EnableAccuracy must run before the first row is converted, because the workers
// later read the shared conversion without a lock.
TFileConversionResult ConvertTable(TPointTranslator& translator, TDelimitedRecordReader& source, const TLineSink& emit,
                                   const TTableOptions& asked, TTableRunInfo& info) {
  TFileConversionResult result;
  const std::unique_ptr<TPreparedConversion> conversion = translator.PrepareConversion();
  // The accuracy asked for without an acc column: one after the named columns, and the vertical
  // figure after it where heights go through a geoid.
  TTableOptions options = asked;
  if (options.accuracy && !options.layout.NamesAccuracy()) {
    const int after = static_cast<int>(options.layout.CellsNeeded());
    // Both cells get the same position and come out in list order, so the vertical figure follows
    // the horizontal one.
    options.layout.inserted.push_back({after, false});
    if (conversion->HeightsThroughGeoid()) options.layout.inserted.push_back({after, true});
  }
  if (options.layout.NamesAccuracy()) conversion->EnableAccuracy();
  TConversionRun run = translator.NewRun();
  // The first record: the header, or a row. The byte-order mark goes before it.
  TDelimitedRecord first;
  std::string head;
  bool haveFirst = source.Read(first);
  info.utf16 = source.Utf16();
  // Taken even when there is no record, so a source holding just a byte-order mark still yields
  // one.
  head = source.ByteOrderMark();
  bool firstWritten = false;
  if (haveFirst) {
    // A header stated in the options is taken as given. The guess is made only without it and is
    // reported in info.
    bool header = options.header;
    if (!header && !TrimBlanks(first.bytes).empty() && !first.unclosedQuote &&
        NoCoordinateCells(conversion->Source(), options, first.bytes)) {
      header = true;
      info.headerGuessed = true;
    }
    if (header) {
      head += TableHeaderForDestination(first.bytes, options, conversion->Source().cType, conversion->Dest().cType);
      head += options.lineEnd.empty() || first.lineEnd.empty() ? first.lineEnd : options.lineEnd;
      firstWritten = true;
      result.notes.linesCut += first.cut;
    }
  }
  if (!head.empty() && !emit(head)) result.resultWritten = false;
  // The first record is already taken from the source, so if it is a row it is converted here,
  // ahead of the loop or the workers.
  if (haveFirst && !firstWritten && result.resultWritten) {
    TRowConverter converter(*conversion, options);
    std::string out;
    const RowKind kind = converter.Convert(first, run, out);
    Count(kind, first.line, result);
    result.notes.linesCut += first.cut;
    if (!emit(out)) result.resultWritten = false;
  }
  if (haveFirst && result.resultWritten) {
    if (options.threads <= 1) {
      TRowConverter converter(*conversion, options);
      TDelimitedRecord record;
      std::string out;
      int64_t sinceReport = 0;
      while (source.Read(record)) {
        // Asks once per blockRecords records; with 100 that is at the 100th, the 200th and so on.
        // On a cancel the record just read is not written.
        if (options.progress && ++sinceReport == static_cast<int64_t>(options.blockRecords)) {
          sinceReport = 0;
          if (!options.progress(source.BytesConsumed())) {
            result.cancelled = true;
            break;
          }
        }
        const RowKind kind = converter.Convert(record, run, out);
        Count(kind, record.line, result);
        result.notes.linesCut += record.cut;
        if (!emit(out)) {
          result.resultWritten = false;
          break;
        }
      }
    } else {
      // Leaving this branch joins the workers, so none is still using the conversion or the
      // options when the run is closed below.
      TTableBlockRun blocks(translator, *conversion, options);
      if (!blocks.Run(source, emit, result)) result.resultWritten = false;
      result.threads = options.threads;
    }
  }
  // Holds the notes of rows converted on this thread. Those of the blocks were merged in Run, so
  // nothing is counted twice.
  result.notes.Merge(run.notes);
  // UTF-16 input is reported as a source not read, like a read error.
  if (source.ReadError() || info.utf16) result.sourceRead = false;
  // Reached after a cancel or a failed write as well, so the translator always gets its run back.
  translator.EndRun(run);
  return result;
}

// ConvertTable runs inside WriteResultFile, which supplies the sink for the bytes; info is filled
// through the reference during that call.
TFileConversionResult ConvertTableToFile(TPointTranslator& translator, TDelimitedRecordReader& source,
                                         const std::string& resultPath, const TTableOptions& options,
                                         TTableRunInfo& info) {
  return WriteResultFile(resultPath, "",
                         [&](const TLineSink& sink) { return ConvertTable(translator, source, sink, options, info); });
}

}  // namespace pelorin
