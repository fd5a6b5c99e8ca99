// The window's typed point between two zones and its file run over a source that fails part-way.
#pragma once

int RunZoneAndReadFaultTests(int argc, char** argv);
