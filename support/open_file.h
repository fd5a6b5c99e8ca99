// Opening a file for reading in binary mode, the one way every reader of the core does it.
#pragma once

#include <cstdio>
#include <string>

namespace pelorin {

// The file at path opened "rb"; nullptr when it cannot be opened or names a folder (which fopen
// opens on this platform, and whose reads then fail in ways a reader would take for an empty file).
// The caller closes it.
std::FILE* OpenFileForReading(const std::string& path);

}  // namespace pelorin
