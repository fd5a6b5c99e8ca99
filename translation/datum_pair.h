// Preparing a datum pair before a conversion run: the older side of a UCS-2000 pair converts
// through the national NTv2 grid and the UCS-2000 Helmert set.
#pragma once

namespace pelorin {

class TEllipsoid;
class TPointTranslator;

// Called on the translator before every run: its conversions take the pair's route while both
// datum objects stay on these rows (the datum objects themselves are not changed; the route lives
// in the prepared conversion). When the national grid does not load, the older side names it
// without having it, so the points of the pair are refused as needing a model that did not load,
// and the result is false.
bool PrepareDatumPair(TPointTranslator& translator);

// True when converting between the two datums needs the national grid file "UkrGrid.gzu".
bool GridNeeded(const TEllipsoid* D1, const TEllipsoid* D2);

}  // namespace pelorin
