#include "translation/datum_pair.h"

#include "geodesy/datum.h"
#include "support/message_sink.h"
#include "translation/point_translator.h"

namespace pelorin {
namespace {

constexpr const char* kNationalGrid = "UkrGrid.gzu";

bool IsOld(const TEllipsoid& d) { return d.isCS63 || d.iscs42; }
bool IsNational(const TEllipsoid& d) { return d.isMSK || d.isUCS2000 || d.IsUTM; }
bool HasGrid(const TEllipsoid& d) { return !d.GridName().empty(); }


constexpr const char* kNationalGridMissingText =
    "The national grid UkrGrid.gzu is missing: the datums are converted through WGS 84 with their own "
    "Helmert sets.~Национальная сетка UkrGrid.gzu не найдена: датумы пересчитываются через WGS 84 по их "
    "собственным параметрам Гельмерта.~No se encuentra la malla nacional UkrGrid.gzu: los datums se convierten "
    "a través de WGS 84 con sus propios parámetros de Helmert.~Національна сітка UkrGrid.gzu відсутня: датуми "
    "перераховуються через WGS 84 за їхніми власними параметрами Гельмерта.";

// The UCS-2000 set only completes the national grid's shift; without the grid it would make the
// older datum a copy of UCS-2000 and give the input back. The older datum then keeps its own
// grid name and Helmert set. False when the national grid did not load.
bool ThroughNationalGrid(TEllipsoid& older) {
  const std::string ownGrid = older.GridName();
  older.SetGridName(kNationalGrid);
  if (!older.GridPresent) {
    older.SetGridName(ownGrid);
    Show(kNationalGridMissingText);
    return false;
  }
  older.ChangeHelmertCoeffs(UCS2000HelmertCoeffsFileUnits());
  return true;
}

}  // namespace

bool PrepareDatumPair(TEllipsoid& S, TEllipsoid& D) {
  if ((IsOld(S) && HasGrid(S)) || (IsOld(D) && HasGrid(D))) return true;
  if (D.H2000 && !S.H2000 && !S.IsUTM) return ThroughNationalGrid(S);
  if (S.H2000 && !D.H2000 && !D.IsUTM) return ThroughNationalGrid(D);
  return true;
}

bool PrepareDatumPair(TPointTranslator& translator) {
  if (translator.SourceDatum() && translator.DestDatum())
    return PrepareDatumPair(*translator.SourceDatum(), *translator.DestDatum());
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
