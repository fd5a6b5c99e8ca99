#include "translation/datum_pair.h"

#include "geodesy/datum.h"
#include "translation/point_translator.h"

namespace pelorin {
namespace {

constexpr const char* kNationalGrid = "UkrGrid.gzu";

bool IsOld(const TEllipsoid& d) { return d.isCS63 || d.iscs42; }
bool IsNational(const TEllipsoid& d) { return d.isMSK || d.isUCS2000 || d.IsUTM; }
bool HasGrid(const TEllipsoid& d) { return !d.GridName().empty(); }

// UCS-2000 coefficients in file units (metres, arc-seconds, ppm), as ChangeHelmertCoeffs takes them.
THelmertCoeffs UCS2000InFileUnits() { return {24.554L, -121.836L, -75.915L, 0.011852L, 0.013857L, -0.018795L, 0.04053L}; }

void ThroughNationalGrid(TEllipsoid& older) {
  older.SetGridName(kNationalGrid);
  older.ChangeHelmertCoeffs(UCS2000InFileUnits());
}

}  // namespace

void PrepareDatumPair(TEllipsoid& S, TEllipsoid& D) {
  if ((IsOld(S) && HasGrid(S)) || (IsOld(D) && HasGrid(D))) return;
  if (D.H2000 && !S.H2000 && !S.IsUTM) ThroughNationalGrid(S);
  else if (S.H2000 && !D.H2000 && !D.IsUTM) ThroughNationalGrid(D);
}

void PrepareDatumPair(TPointTranslator& translator) {
  if (translator.SourceDatum() && translator.DestDatum())
    PrepareDatumPair(*translator.SourceDatum(), *translator.DestDatum());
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
