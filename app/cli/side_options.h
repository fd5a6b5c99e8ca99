// The coordinate-system options of one side, shared by the convert and estimate commands.
#pragma once

#include "app/cli/cli.h"
#include "translation/point_translator.h"

namespace pelorin::cli {

// --settings FILE (or the defaults of a missing settings file), then --from-… / --to-… overrides
// for the conversion sides.
void ApplyConversionSides(Args& args, TPointTranslator& translator);
// The same options for the estimation sides (--from … acts on the Helmert source side).
void ApplyEstimationSides(Args& args, TPointTranslator& translator);

}  // namespace pelorin::cli
