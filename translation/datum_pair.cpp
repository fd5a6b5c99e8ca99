#include "translation/datum_pair.h"

#include "geodesy/catalogue.h"
#include "geodesy/datum.h"
#include "translation/point_translator.h"

namespace pelorin {
namespace {

constexpr const char* kNationalGrid = "UkrGrid.gzu";

bool IsOld(const TEllipsoid& d) { return d.isCS63 || d.iscs42; }
bool IsNational(const TEllipsoid& d) { return d.isMSK || d.isUCS2000 || d.IsUTM; }
// A national grid that did not load does not count as the datum's grid.
bool HasGrid(const TEllipsoid& d) { return !d.GridName().empty() && (d.GridPresent || d.GridName() != kNationalGrid); }

// The UCS-2000 set only completes the national grid's shift. When the grid does not load, the
// older datum keeps the grid's name without the grid: its points need a model that did not load
// and are refused (the grid's own message has said why). False then.
bool ThroughNationalGrid(TEllipsoid& older) {
  older.SetGridName(kNationalGrid);
  if (!older.GridPresent) return false;
  older.ChangeHelmertCoeffs(UCS2000HelmertCoeffsFileUnits());
  return true;
}

// A national grid that did not load on an earlier run is given up before the pair is looked at
// again: the datum gets back its row's own grid, and the pair asks for the national one afresh
// (it may have been fetched since, or the pair may no longer need it).
void ForgetFailedNationalGrid(TEllipsoid& d) {
  if (d.GridPresent || d.GridName() != kNationalGrid) return;
  const int row = d.Current();
  d.SetGridName(row >= 1 && row <= DatumCount() ? Datum(row).GridName : std::string());
}

}  // namespace

bool PrepareDatumPair(TEllipsoid& S, TEllipsoid& D) {
  ForgetFailedNationalGrid(S);
  ForgetFailedNationalGrid(D);
  if ((IsOld(S) && HasGrid(S)) || (IsOld(D) && HasGrid(D))) return true;
  if (D.H2000 && !S.H2000 && !S.IsUTM) return ThroughNationalGrid(S);
  if (S.H2000 && !D.H2000 && !D.IsUTM) return ThroughNationalGrid(D);
  return true;
}

bool PrepareDatumPair(TPointTranslator& translator) {
  TEllipsoid* source = translator.Side(sideSource).Datum.get();
  TEllipsoid* dest = translator.Side(sideDest).Datum.get();
  if (source && dest) return PrepareDatumPair(*source, *dest);
  return true;
}

bool GridNeeded(const TEllipsoid* D1, const TEllipsoid* D2) {
  if (!D1 || !D2) return false;
  const TEllipsoid& a = *D1;
  const TEllipsoid& b = *D2;
  if (IsOld(a) && !HasGrid(a) && b.H2000 && !a.H2000 && !a.IsUTM) return true;
  if (IsOld(b) && !HasGrid(b) && a.H2000 && !b.H2000 && !b.IsUTM) return true;
  if (IsNational(a) && !IsNational(b) && !HasGrid(b)) return true;
  if (IsNational(b) && !IsNational(a) && !HasGrid(a)) return true;
  return false;
}

}  // namespace pelorin
