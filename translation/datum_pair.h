// Preparing a datum pair before a conversion run: the older side of a UCS-2000 pair converts
// through the national NTv2 grid and the UCS-2000 Helmert set.
#pragma once

namespace pelorin {

class TEllipsoid;
class TPointTranslator;

// Called on the source datum S with the destination datum D before every run. When the national
// grid does not load, the older datum names it without having it, so the points of the pair are
// refused as needing a model that did not load, and the result is false.
bool PrepareDatumPair(TEllipsoid& S, TEllipsoid& D);
// The translator's conversion pair, when both datums exist.
bool PrepareDatumPair(TPointTranslator& translator);

// True when converting between the two datums needs the national grid file "UkrGrid.gzu".
bool GridNeeded(const TEllipsoid* D1, const TEllipsoid* D2);

}  // namespace pelorin
