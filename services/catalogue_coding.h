// The coding tab's question and messages, above the geodetic model so that the window and the
// command line ask and say the same.
#pragma once

#include <string>

#include "geodesy/catalogue_editing.h"

namespace pelorin {

// CodeDatumSection with the confirmation "Coding datum?" asked through the message sink.
TCodingResult CodeDatumSection(const std::string& path, const std::string& name);
// The message for a result (multi-language; a write failure names the file); empty for NotFound
// and Declined, which say nothing.
std::string CodingResultText(TCodingResult result, const std::string& path);

}  // namespace pelorin
