// A list of text lines read as records of fields split at delimiter characters (the main window
// reads the datum catalogue through one, with "=" as the delimiter, to find sections and keys).
#pragma once

#include <bitset>
#include <cstdint>
#include <string>
#include <vector>

namespace pelorin {

// A set of 8-bit characters.
using TByteSet = std::bitset<256>;
TByteSet MakeByteSet(const std::string& chars);

class TStringParams {
 public:
  // Delimiter: the blank only; no quote characters, no filter; IgnoreEmpty on; FixedColumns off.
  TStringParams();

  // The underlying list of lines (0-based).
  int Count() const { return static_cast<int>(lines_.size()); }
  const std::string& Strings(int index) const { return lines_.at(static_cast<size_t>(index)); }
  const std::vector<std::string>& Lines() const { return lines_; }
  void Add(const std::string& line);
  void Insert(int index, const std::string& line);
  void Delete(int index);
  void Clear();
  void SetLines(std::vector<std::string> lines);

  const TByteSet& Delimiter() const { return FDelimiter; }
  // Replaces the delimiter set and forgets the cached row.
  void SetDelimiter(const TByteSet& set);
  const TByteSet& AntiDelimiter() const { return FADelimiter; }
  void SetAntiDelimiter(const TByteSet& set);
  const TByteSet& Filter() const { return FFilter; }
  void SetFilter(const TByteSet& set) { FFilter = set; }
  bool IgnoreEmpty() const { return FIgnoreEmpty; }
  void SetIgnoreEmpty(bool on);
  // Stored only: fields are always found by delimiters, whatever it says.
  bool FixedColumns() const { return FFixedColumns; }
  void SetFixedColumns(bool on) { FFixedColumns = on; }

  // Replaces the lines by those of a text file (encodings as every text file); false when the
  // file cannot be read (the list is then empty).
  bool LoadFromFile(const std::string& FileName);

  // Fields of row Index (0-based); 0 for a row outside the list. At most 249 fields are found.
  int getFieldCount(int Index);
  // Field Field (0-based) of row Rec; empty when either does not exist. Quote characters stay in
  // the cell; filter characters are removed.
  std::string getCells(int Rec, int Field);

 private:
  void Invalidate() { Current = -1; }

  std::vector<std::string> lines_;
  TByteSet FDelimiter;
  TByteSet FADelimiter;
  TByteSet FFilter;
  bool FIgnoreEmpty = true;
  bool FFixedColumns = false;
  int Current = -1;
  int MFC = 0;
  // Entry 0: the number of entries that follow; then 1-based character positions of the field
  // boundaries of the cached row (32-bit, so lines longer than 65535 characters stay correct).
  std::vector<uint32_t> Positions;
};

}  // namespace pelorin
