/*
 * Holds one command's arguments, the map of registered commands, and the helpers that turn option
 * text into catalogue rows, zones and lists of numbers. Flag and Option erase what they match, so
 * Positionals has to come after the last option is taken: any dashed word still left counts as
 * unknown. Datum text goes through FindDatumRow to a row number and then through
 * RequireUsableDatum, and a fault on that path is thrown as UsageError. ForEachNumberLine instead
 * reports a bad line, carries on and shows the failure in its exit code.
 */
#include "app/cli/cli.h"

#include <algorithm>
#include <cstdlib>

#include "geodesy/catalogue.h"
#include "geodesy/datum.h"
#include "units/records.h"
#include "support/strings.h"
#include "support/text_file.h"

namespace pelorin::cli {

// Removes the first match only, so a flag given twice leaves a copy that Positionals rejects.
bool Args::Flag(const std::string& name) {
  for (size_t i = 0; i < args_.size(); ++i)
    if (args_[i] == name) {
      args_.erase(args_.begin() + static_cast<long>(i));
      return true;
    }
  return false;
}

bool Args::Option(const std::string& name, std::string& value) {
  for (size_t i = 0; i < args_.size(); ++i) {
    if (args_[i] == name) {
      // The next argument is taken as the value even if it starts with dashes; only the end of the
      // list counts as a missing value.
      if (i + 1 >= args_.size()) throw UsageError{name + " needs a value"};
      value = args_[i + 1];
      args_.erase(args_.begin() + static_cast<long>(i), args_.begin() + static_cast<long>(i) + 2);
      return true;
    }
    // The "=" is part of the prefix compared, so asking for --from does not match --from-zone=5.
    // "--zone=" does match --zone and gives an empty value with true.
    if (args_[i].rfind(name + "=", 0) == 0) {
      value = args_[i].substr(name.size() + 1);
      args_.erase(args_.begin() + static_cast<long>(i));
      return true;
    }
  }
  return false;
}

// Each Option call erases its match, which ends the loop and keeps the values in command-line
// order.
std::vector<std::string> Args::Repeated(const std::string& name) {
  std::vector<std::string> values;
  std::string v;
  while (Option(name, v)) values.push_back(v);
  return values;
}

// A lone "-" or "--" passes as a positional. The list is copied out, not emptied.
std::vector<std::string> Args::Positionals() {
  for (const auto& a : args_)
    if (a.size() > 2 && a.rfind("--", 0) == 0) throw UsageError{"unknown option " + a};
  return args_;
}

std::map<std::string, Command>& Registry() {
  // Built on the first call, so Registrar objects in other source files can use it during static
  // initialization in whatever order those files start.
  static std::map<std::string, Command> registry;
  return registry;
}

Registrar::Registrar(Command c, std::string help) {
  c.help = std::move(help);
  // std::move is only a cast here: the key is looked up from c.name before the assignment moves
  // the command. A second command of the same name replaces the first.
  Registry()[c.name] = std::move(c);
}

int ForEachNumberLine(std::FILE* in, size_t minCount, size_t maxCount,
                      const std::function<void(const std::vector<long double>&)>& onPoint) {
  TextLineReader reader;
  reader.Attach(in);
  std::string line;
  int status = kExitOk;
  size_t lineNumber = 0;
  std::vector<long double> values;
  while (reader.ReadLine(line)) {
    ++lineNumber;
    std::string t = Trim(line);
    // Skipped lines are already counted, so the reported numbers match the file.
    if (t.empty() || t[0] == ';') continue;
    values.clear();
    bool ok = true;
    size_t i = 0;
    while (i < t.size() && ok) {
      while (i < t.size() && (t[i] == ' ' || t[i] == '\t')) ++i;
      if (i >= t.size()) break;
      size_t j = i;
      while (j < t.size() && t[j] != ' ' && t[j] != '\t') ++j;
      std::string piece = t.substr(i, j - i);
      // Decimal numbers with a point; the comma retry of the point texts does not apply here.
      long double v = 0;
      // "12,5" fails here without being parsed. The value pushed after a failure never reaches
      // onPoint, because the line is dropped below.
      ok = piece.find(',') == std::string::npos && TryParseNumber(piece, v);
      values.push_back(v);
      i = j;
    }
    // Both bounds are inclusive: with 2 and 3, a line of four numbers is reported like an
    // unreadable one.
    if (!ok || values.size() < minCount || values.size() > maxCount) {
      std::fprintf(stderr, "line %zu: cannot read \"%s\"\n", lineNumber, t.c_str());
      status = kExitFailure;
      continue;
    }
    // The vector is reused for the next line, so a callback that keeps the numbers must copy them.
    onPoint(values);
  }
  return status;
}

namespace {

const char* const kSeeDatums = "; pelorin-cli datums lists the catalogue";

std::vector<int> RowsWhere(const std::function<bool(const TEllipsoidParams&)>& fits) {
  std::vector<int> rows;
  // Rows count from 1, which leaves 0 free to mean "no row".
  for (int k = 1; k <= DatumCount(); ++k)
    if (fits(Datum(k))) rows.push_back(k);
  return rows;
}

}  // namespace

namespace {

[[noreturn]] void ThrowSeveralRows(const std::string& option, const std::string& text, const std::vector<int>& rows) {
  std::string list;
  for (int r : rows) list += (list.empty() ? "" : ", ") + std::to_string(r) + " \"" + Datum(r).Name + "\"";
  throw UsageError{option + ": \"" + text + "\" fits rows " + list + "; give the row number"};
}

// A name the catalogue gives to several rows names none of them: the first would be taken in
// silence, and the others could never be meant by name.
int FindDatumRow(const std::string& option, const std::string& text) {
  // Exact names are tried before a looser match, so an ambiguous exact name is refused before
  // FindDatumByNameOrRow could settle on one row.
  const std::vector<int> exact = FindDatumRows(text);
  if (exact.size() > 1) ThrowSeveralRows(option, text, exact);
  if (exact.size() == 1) return exact[0];
  if (int row = FindDatumByNameOrRow(text)) return row;
  std::vector<int> rows;
  if (StartsWithNoCase(text, "EPSG:")) {
    // Codes compare as numbers: EPSG:02180 finds a row whose key says 2180, and the other way round.
    const auto digits = [](const std::string& code) {
      const std::string t = Trim(code);
      const bool number = !t.empty() && t.find_first_not_of("0123456789") == std::string::npos;
      // "02180" is cut at index 1 to "2180". For "000" the search finds nothing, and the min falls
      // back to the last index, leaving "0" instead of an empty code.
      return number ? t.substr(std::min(t.find_first_not_of('0'), t.size() - 1)) : t;
    };
    const std::string code = digits(text.substr(5));
    // An empty code, from "EPSG:" alone, must fit nothing; otherwise it would match the rows that
    // have no EPSGCode.
    rows = RowsWhere([&](const TEllipsoidParams& r) { return !code.empty() && digits(r.EPSGCode) == code; });
    if (rows.empty()) throw UsageError{option + ": no catalogue row has EPSG code " + code + kSeeDatums};
  } else {
    rows = RowsWhere([&](const TEllipsoidParams& r) { return EqualsNoCase(r.Name, text); });
    if (rows.empty()) throw UsageError{option + ": unknown datum \"" + text + "\"" + kSeeDatums};
  }
  if (rows.size() == 1) return rows[0];
  ThrowSeveralRows(option, text, rows);
}

}  // namespace

int ResolveDatum(const std::string& option, const std::string& text) {
  const int row = FindDatumRow(option, text);
  RequireUsableDatum(option, row);
  return row;
}

void RequireUsableDatum(const std::string& where, int row) {
  const std::string refusal = RefusedDatumMessage(row);
  if (!refusal.empty()) throw UsageError{where + ": " + refusal};
}

int RequireDatumRow(Args& args, const std::string& option) {
  std::string name;
  if (!args.Option(option, name)) throw UsageError{option + " is required"};
  const int row = ResolveDatum(option, name);
  // These commands project or shift geographic points: a row without an ellipsoid has none.
  const std::string planeOnly = PlaneOnlyRowMessage(row);
  if (!planeOnly.empty()) throw UsageError{option + ": " + planeOnly};
  return row;
}

int RequireZoneOfDatum(const std::string& option, const std::string& text, const TEllipsoid& datum) {
  int64_t zone = 0;
  const int count = datum.ZoneCount();
  // The range is checked on the 64-bit value, so the narrowing at the end cannot change it. With a
  // zone count of 0 every number is refused.
  if (!TryParseInteger(text, zone) || zone < 1 || zone > count)
    throw UsageError{option + " takes a zone of the datum, 1 to " + std::to_string(count)};
  if (datum.FixZone() && zone != datum.FixedZone())
    throw UsageError{option + ": the datum fixes zone " + std::to_string(datum.FixedZone())};
  return static_cast<int>(zone);
}

}  // namespace pelorin::cli
