// Catalogue commands: list the rows, create regional systems.
#include <cstdio>

#include "app/cli/cli.h"
#include "app/cli/commands_registry.h"
#include "geodesy/catalogue.h"
#include "support/languages.h"
#include "support/number_format.h"
#include "support/text_file.h"

namespace pelorin::cli {
namespace {

// Up to 17 significant digits, without trailing zeros: 0.5 is printed as 0.5.
std::string Real(long double v) { return FormatLongDouble("%.17Lg", v); }
std::string Bool(bool b) { return b ? "1" : "0"; }

// DatumFields must list its values in this same order and number, as nothing but position ties a
// value to its heading. The array also sets the width of a refused row, so a new column needs an
// entry in both places.
constexpr const char* kDatumColumns[] = {
    "row", "Name", "a", "inverse_f", "projection", "Scale", "FE", "FN", "PM", "CM", "PP", "SP1", "SP2", "AZ", "KZ",
    "ZoneSizeD", "CurZone", "DX", "DY", "DZ", "RX", "RY", "RZ", "HelmertScale", "H2000", "GeoidName", "GridName",
    "GridReverse", "TieTrans", "TransType", "Polynomial", "TieCount", "revTieCount", "ShiftZ", "X0", "Y0", "A11", "A12",
    "A21", "A22", "ResInd", "MaxRes", "ShiftsUse", "uC", "EPSGCode",
    // Where the Helmert set and the bounds come from; empty fields where the row states none.
    "HelmertEPSG", "HelmertName", "HelmertAccuracy", "AreaOfUse", "AreaName"};

// "W S E N" in degrees, as the AreaOfUse key gives it.
std::string AreaText(const TAreaOfUse& a) {
  // The order is west, south, east, north, with single blanks inside what stays one tab-separated
  // field.
  return Real(a.west) + " " + Real(a.south) + " " + Real(a.east) + " " + Real(a.north);
}

// Rotations back to arc-seconds and the scale to ppm, as the file gives them.
long double ToArcSec(long double rad) { return rad * 3600.0L * 180.0L / 3.141592653589793238462643383279502884L; }

// Undoes the units held in memory: a rotation in radians is printed in arc-seconds, and an
// HC.Scale of 0.000002 as about 2. A HelmertAccuracy of 0 is a stated value and is printed; only a
// negative one gives an empty field.
std::vector<std::string> DatumFields(int index, const TEllipsoidParams& r) {
  const auto& t = r.TieToAfter;
  return {std::to_string(index),
          r.Name,
          Real(r.a),
          Real(r.inverse_f),
          std::to_string(r.projection),
          Real(r.Scale),
          Real(r.FE),
          Real(r.FN),
          Real(r.PM),
          Real(r.CM),
          Real(r.PP),
          Real(r.SP1),
          Real(r.SP2),
          Bool(r.AZ),
          Bool(r.KZ),
          Real(r.ZoneSizeD),
          std::to_string(r.CurZone),
          Real(r.HC.DX),
          Real(r.HC.DY),
          Real(r.HC.DZ),
          Real(ToArcSec(r.HC.RX)),
          Real(ToArcSec(r.HC.RY)),
          Real(ToArcSec(r.HC.RZ)),
          Real(r.HC.Scale * 1000000.0L),
          Bool(r.H2000),
          r.GeoidName,
          r.GridName,
          Bool(r.GridReverse),
          Bool(r.TieTrans),
          std::to_string(r.TransType),
          Bool(r.Polynomial),
          std::to_string(r.TieCount),
          std::to_string(r.revTieCount),
          Real(r.ShiftZ),
          Real(t.X0),
          Real(t.Y0),
          Real(t.A11),
          Real(t.A12),
          Real(t.A21),
          Real(t.A22),
          std::to_string(r.ResInd),
          Real(r.MaxRes),
          Bool(r.ShiftsUse),
          Real(r.uC),
          r.EPSGCode,
          r.HelmertEPSG,
          r.HelmertName,
          r.HelmertAccuracy >= 0 ? Real(r.HelmertAccuracy) : std::string(),
          r.Area.given ? AreaText(r.Area) : std::string(),
          r.AreaName};
}

void PrintJoined(const std::vector<std::string>& fields) {
  std::string line;
  for (size_t k = 0; k < fields.size(); ++k) {
    // The tab goes before every field but the first, so empty fields keep their places: "a", "",
    // "c" gives two tabs between a and c.
    if (k) line += '\t';
    line += fields[k];
  }
  std::printf("%s\n", line.c_str());
}

int RunDatums(Args& args) {
  // Handed over before Positionals runs, because --zone is still among the arguments and would be
  // rejected here as an unknown option.
  if (args.Flag("--proj")) return RunDatumsProj(args);
  // Called for its check alone: a leftover option ends the command before the header is printed.
  args.Positionals();
  std::vector<std::string> header(std::begin(kDatumColumns), std::end(kDatumColumns));
  // Makes the first heading "#row", which tells the header apart from the data lines, whose first
  // field is a number.
  header[0] = "#" + header[0];
  PrintJoined(header);
  // A refused row keeps its number and name; its values are no datum and stay empty (the loading
  // named the reason on standard error).
  for (int k = 1; k <= DatumCount(); ++k) {
    if (Datum(k).Refusal.empty()) {
      PrintJoined(DatumFields(k, Datum(k)));
      continue;
    }
    // Starts as one empty string per column, so a refused row has as many tabs as a full one and
    // later columns stay aligned.
    std::vector<std::string> fields(std::size(kDatumColumns));
    fields[0] = std::to_string(k);
    fields[1] = Datum(k).Name;
    PrintJoined(fields);
  }
  // One refused row is enough for exit code 1, though the list has been printed to its end by
  // then.
  return RefusedDatumCount() > 0 ? kExitFailure : kExitOk;
}

int RunRegional(Args& args) {
  auto pos = args.Positionals();
  if (pos.size() != 1) throw UsageError{"regional needs one NAME"};
  // Clears what an earlier write may have left, so a failure found below belongs to this creation.
  ClearLastWriteFailure();
  int row = FindOrCreateRegionalDatum(pos[0]);
  if (row == 0) {
    // A catalogue that could not be written is named with the system's reason.
    const std::string written =
        LastWriteFailure().empty() ? std::string() : ": " + CannotWriteText(CatalogueWriteTarget(CatalogueFilePath()));
    std::fprintf(stderr, "%s%s\n", TranslateText("Datum not created~Датум не создан~~Датум не створено").c_str(),
                 written.c_str());
    return kExitFailure;
  }
  // The row number goes to standard output even when the row turns out refused; the refusal then
  // follows on standard error with exit code 1. A script therefore has to check the exit code and
  // not just the number.
  std::printf("%d\n", row);
  const std::string refusal = RefusedDatumMessage(row);
  if (refusal.empty()) return kExitOk;
  std::fprintf(stderr, "%s\n", refusal.c_str());
  return kExitFailure;
}

// Constructing this object is what registers the command: RunDatums is reached through Registry()
// and not called by name here. The second argument becomes the command's help text.
Registrar datums({"datums", "datums [--proj [--zone N]]",
                  "list the catalogue rows, tab-separated; --proj: the PROJ pipeline of each row", RunDatums},
                 DatumsProjHelp());
// Given no help argument, so the Registrar stores an empty help text for this command.
Registrar regional({"regional", "regional NAME", "find or create a regional system (MSK-01 … MSK-85)", RunRegional});

}  // namespace
}  // namespace pelorin::cli
