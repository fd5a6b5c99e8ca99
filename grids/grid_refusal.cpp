/*
 * Translates only the kind of fault; the detail is appended in parentheses exactly as the reader
 * wrote it.
 */
#include "grids/grid_refusal.h"

#include "support/languages.h"

namespace pelorin {

std::string RefusalText(const TGridRefusal& refusal) {
  if (!refusal.Refused()) return {};
  std::string text = TranslateText(refusal.what);
  if (!refusal.detail.empty()) text += " (" + refusal.detail + ")";
  return text;
}

}  // namespace pelorin
