#include "translation/datum_pair.h"

#include "geodesy/datum.h"
#include "translation/point_translator.h"

namespace pelorin {
namespace {

constexpr const char* kNationalGrid = "UkrGrid.gzu";

bool IsOld(const TEllipsoid& d) { return d.isCS63 || d.iscs42; }
bool IsNational(const TEllipsoid& d) { return d.isMSK || d.isUCS2000 || d.IsUTM; }
bool HasGrid(const TEllipsoid& d) { return !d.GridName().empty(); }


void ThroughNationalGrid(TEllipsoid& older) {
  older.SetGridName(kNationalGrid);
  older.ChangeHelmertCoeffs(UCS2000HelmertCoeffsFileUnits());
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
