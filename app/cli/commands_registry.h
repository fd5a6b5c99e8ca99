// Commands on the EPSG registry (catalogue add, catalogue search) and the PROJ pipelines of the
// catalogue rows (datums --proj).
#pragma once

#include <string>

#include "app/cli/cli.h"

namespace pelorin::cli {

// "catalogue add ..." and "catalogue search ...": the arguments still begin with the action.
int RunCatalogueRegistry(Args& args);
// "datums --proj [--zone N]", the flag already taken.
int RunDatumsProj(Args& args);

extern const std::string kCatalogueRegistryHelp;
extern const std::string kDatumsProjHelp;

}  // namespace pelorin::cli
