// Which EPSG projection methods the catalogue's formulas compute, by code and by name, from one
// table: the search list of the registry gives a method's name, a section its code, and both
// must come to the same verdict.
#include <iterator>

#include "registry/registry.h"
#include "support/languages.h"

namespace pelorin::registry {
namespace {

struct TMethodRow {
  const char* code;
  const char* name;  // exactly as the registry names the method
  TMethodVerdict verdict;
};

// Names are matched whole: "Transverse Mercator (South Orientated)" (9808) and "Transverse Mercator
// Zoned Grid System" (9824) are other methods than "Transverse Mercator" (9807).
constexpr TMethodRow kMethods[] = {
    {"9807", "Transverse Mercator", TMethodVerdict::Computed},
    {"9801", "Lambert Conic Conformal (1SP)", TMethodVerdict::Computed},
    {"9802", "Lambert Conic Conformal (2SP)", TMethodVerdict::Computed},
    {"9810", "Polar Stereographic (variant A)", TMethodVerdict::Computed},
    {"9829", "Polar Stereographic (variant B)", TMethodVerdict::Computed},
    {"1024", "Popular Visualisation Pseudo Mercator", TMethodVerdict::Computed},
    {"9809", "Oblique Stereographic", TMethodVerdict::Computed},
    {"9820", "Lambert Azimuthal Equal Area", TMethodVerdict::Computed},
    {"9822", "Albers Equal Area", TMethodVerdict::Computed},
    {"9808", "Transverse Mercator (South Orientated)", TMethodVerdict::Computed},
};

const TMethodRow* RowOfCode(const std::string& code) {
  for (const auto& row : kMethods)
    if (code == row.code) return &row;
  return nullptr;
}

const TMethodRow* RowOfName(const std::string& name) {
  for (const auto& row : kMethods)
    if (name == row.name) return &row;
  return nullptr;
}

}  // namespace

TMethodVerdict MethodVerdictByCode(const std::string& code) {
  const TMethodRow* row = RowOfCode(code);
  return row ? row->verdict : TMethodVerdict::NotComputed;
}

TMethodVerdict MethodVerdictByName(const std::string& name) {
  const TMethodRow* row = RowOfName(name);
  return row ? row->verdict : TMethodVerdict::NotComputed;
}

std::string MethodRefusal(TMethodVerdict verdict, const std::string& name, const std::string& code) {
  switch (verdict) {
    case TMethodVerdict::Computed: return {};
    case TMethodVerdict::NotComputed: break;
  }
  return TranslateText("the catalogue has no projection ~в каталоге нет проекции ~~у каталозі немає проекції ") + name +
         (code.empty() ? "" : " (" + code + ")");
}

std::string MethodRefusalByCode(const std::string& code, const std::string& name) {
  return MethodRefusal(MethodVerdictByCode(code), name, code);
}

std::string MethodRefusalByName(const std::string& name) {
  const TMethodRow* row = RowOfName(name);
  return MethodRefusal(MethodVerdictByName(name), name, row ? row->code : "");
}

}  // namespace pelorin::registry
