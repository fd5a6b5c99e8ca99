// The EPSG button beside a datum list: search, choose, the new row selected and converting.
#pragma once

int RunRegistryDialogTests(int argc, char** argv);
