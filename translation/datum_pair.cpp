#include "translation/datum_pair.h"

#include "geodesy/catalogue.h"
#include "geodesy/datum.h"
#include "translation/point_translator.h"
#include "translation/prepared_conversion.h"

namespace pelorin {
namespace {

constexpr const char* kNationalGrid = "UkrGrid.gzu";

bool IsOld(const TEllipsoid& d) { return d.isCS63() || d.iscs42(); }
bool IsNational(const TEllipsoid& d) { return d.isMSK() || d.isUCS2000() || d.IsUTM(); }
// A national grid that did not load does not count as the datum's grid.
bool HasGrid(const TEllipsoid& d) {
  return !d.GridName().empty() && (d.GridPresent() || d.GridName() != kNationalGrid);
}

}  // namespace

bool PrepareDatumPair(TPointTranslator& translator) {
  translator.MarkPairPrepared();
  return translator.PrepareConversion()->PairReady();
}

bool GridNeeded(const TEllipsoid* D1, const TEllipsoid* D2) {
  if (!D1 || !D2) return false;
  const TEllipsoid& a = *D1;
  const TEllipsoid& b = *D2;
  if (IsOld(a) && !HasGrid(a) && b.H2000() && !a.H2000() && !a.IsUTM()) return true;
  if (IsOld(b) && !HasGrid(b) && a.H2000() && !b.H2000() && !b.IsUTM()) return true;
  if (IsNational(a) && !IsNational(b) && !HasGrid(b)) return true;
  if (IsNational(b) && !IsNational(a) && !HasGrid(a)) return true;
  return false;
}

}  // namespace pelorin
