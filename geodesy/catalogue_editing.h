// Work on the catalogue file itself (the coding tab without its window): find a datum's section,
// show its text, code it into one "Encrypted=" line, and show the decoded text of a coded one.
// Line indices are 0-based positions in the file's list of lines.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "support/delimited_table.h"

namespace pelorin {

// The catalogue file as a table whose only delimiter is "="; an unreadable file gives an empty table.
std::unique_ptr<TStringParams> LoadDatumsTable(const std::string& path);

// Header line and last line of a datum's section; both -1 when the file has no such section.
// A section without lines has first == last (the header).
struct TSectionRange {
  int first = -1;
  int last = -1;
  bool Found() const { return first >= 0; }
  bool Empty() const { return first == last; }
};
// The header is the first line with exactly one field that begins with "[" and whose trimmed
// text is "[" + name + "]"; the section ends before the next line with one field beginning with
// "[", or at the end of the file.
TSectionRange FindDatumSection(TStringParams& table, const std::string& name);
// The first line after the header, up to the last line, whose key (text before the first "="),
// upper-cased, is "ENCRYPTED"; -1 when none.
int FindEncryptedLine(TStringParams& table, int first, int last);

// The View text: the section's lines from its header to its last line, without empty lines and
// lines that begin with ";" after trimming. False when the file has no such section.
bool DatumSectionViewLines(const std::string& path, const std::string& name, std::vector<std::string>& lines);

enum class TCodingResult {
  Coded,         // the file was rewritten with the section coded and the catalogue reloaded
  NotFound,      // no such section: nothing happens
  Empty,         // the section has no lines
  AlreadyCoded,  // the section already holds an ENCRYPTED line
  Declined,      // the confirmation was answered No
  WriteFailed,   // the file could not be replaced; it is unchanged
};
// Codes the section as the Coding button does: refusals for an empty or coded section, then
// `confirm` (false declines), the section's key lines (comments and empty lines left out) joined
// with CR LF and encoded into one "Encrypted=" line directly under the header, which replaces the
// section's lines in the file's bytes (ending as the header line ends, in the file's encoding; every
// other byte stays), the file replaced atomically, and the catalogue reloaded. Asks and shows nothing itself; the question and the
// messages live with the translator (services/catalogue_coding.h), shared by window and CLI.
TCodingResult CodeDatumSection(const std::string& path, const std::string& name, const std::function<bool()>& confirm);

// The decoded key lines of a coded section (the hidden decoded view). False when the section is
// not there or not coded; lines may then be empty, as for a code that decodes to nothing.
bool DecodedDatumSectionLines(const std::string& path, const std::string& name, std::vector<std::string>& lines);

enum class TSectionAppendResult {
  Appended,      // the file was replaced with the section added at its end
  NameTaken,     // the file already holds a section of that name: nothing written
  Unreadable,    // the file exists but could not be read: nothing written
  NotEncodable,  // the text has characters the file's encoding cannot hold: nothing written
  WriteFailed,   // the file could not be replaced; it is unchanged
};
// Adds a new section (its header "[name]" first, then its lines) at the end of the catalogue file,
// after an empty line, in the file's own line ends and encoding (UTF-16 by its byte-order mark,
// Windows-1251 for a file that is not UTF-8, else UTF-8); the rest of the file stays byte for byte.
// A missing file is created. Written atomically; the catalogue is not reloaded here.
TSectionAppendResult AppendDatumSection(const std::string& path, const std::string& name,
                                        const std::vector<std::string>& lines);

}  // namespace pelorin
