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

// The options in full, for "catalogue --help" and "datums --help" (functions, since the commands
// register themselves while other files' globals may not be built yet).
std::string CatalogueRegistryHelp();
std::string DatumsProjHelp();

}  // namespace pelorin::cli
