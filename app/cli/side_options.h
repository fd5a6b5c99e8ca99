// The coordinate-system options of one side, shared by the convert and estimate commands.
#pragma once

#include <string>

#include "app/cli/cli.h"
#include "translation/point_translator.h"

namespace pelorin::cli {

// --settings FILE (or the defaults of a missing settings file), then --from-… / --to-… overrides
// for the conversion sides. Settings values that were replaced are named on standard error. Returns
// the settings file's path (empty without --settings).
std::string ApplyConversionSides(Args& args, TPointTranslator& translator);
// The same options for the estimation sides (--from … acts on the Helmert source side).
void ApplyEstimationSides(Args& args, TPointTranslator& translator);

// The help lines of the side options; the defaults differ between the commands.
struct TSideDefaultsHelp {
  const char* datum;     // "row 2 (both sides)"
  const char* fromZone;  // the help lines of --from-zone and --to-zone
  const char* toZone;
  const char* toSep;   // what --to-sep does in this command
  const char* height;  // the help lines of --from-height
};
std::string SideOptionsHelp(const TSideDefaultsHelp& defaults);

}  // namespace pelorin::cli
