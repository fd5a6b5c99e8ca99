// The accuracy a converted point states: the steps of its conversion that state an accuracy, taken
// together as the root sum of squares, in metres.
//
// - A Helmert set: its row's HelmertAccuracy (none stated: not known). The same set there and back
//   on one ellipsoid cancels and adds nothing; a side without a set, taken as WGS 84 where it meets
//   another datum, and the national route's built-in set state none. Outside the area of use of
//   its row a set is not stated to hold: the point's accuracy is not known.
// - A shift grid: where the grid states accuracies at its nodes (NTv2's latitude and longitude
//   accuracy fields, not all zero; a GeoTIFF grid's accuracy bands in an angle), those fields
//   interpolated at the point in the grid's source system, each made a length on the ellipsoid the
//   grid names for that system (along the meridian and along the parallel) and the two taken
//   together; else the row's GridAccuracy. A point outside the grid is not shifted: not known.
// - A projection: its series envelope at the point (ProjectionSeriesEnvelope). A geocentric
//   conversion is exact.
// - A plane correction states none.
// - Heights through a geoid: a vertical figure of their own, from the Accuracy key of the geoid's
//   Geoids.ini section; a point outside the geoid keeps its height: not known.
#include <cmath>

#include "geodesy/datum.h"
#include "geodesy/projection_accuracy.h"
#include "grids/ntv2.h"
#include "grids/shared_tables.h"
#include "translation/prepared_conversion.h"

namespace pelorin {
namespace {

bool Usable(const TEllipsoid* d) { return d && !d->Disabled(); }

bool PlaneCorrected(const TPreparedSide& side) {
  return side.cType == ctGrid && side.datum && (side.datum->TieTrans() || side.datum->LocalMQ());
}

}  // namespace

bool TPreparedConversion::HeightsThroughGeoid() const {
  for (const TPreparedSide* side : {&source_, &dest_})
    if (Usable(side->datum) && side->geoid && side->OrthometricHeights()) return true;
  return false;
}

void TPreparedConversion::EnableAccuracy() {
  TAccuracyPlan plan;
  plan.enabled = true;
  const TPreparedSide& s = source_;
  const TPreparedSide& d = dest_;
  if (!Usable(s.datum) || !Usable(d.datum)) {
    // A plane correction without an ellipsoid (grid to grid) states none; a side without a datum
    // takes the coordinates as they are.
    for (const TPreparedSide* side : {&s, &d})
      if (side->datum && side->datum->Disabled()) plan.known = false;
    plan_ = plan;
    return;
  }
  if (PlaneCorrected(s) || PlaneCorrected(d)) plan.known = false;
  const bool cancels = HelmertSetsCancel(s, d);
  const auto addSet = [&](const TPreparedSide& side, bool& counts) {
    if (side.NationalRoute() || !(side.helmertAccuracy >= 0)) {
      plan.known = false;
      return;
    }
    plan.sum += side.helmertAccuracy * side.helmertAccuracy;
    counts = true;
  };
  for (const TPreparedSide* side : {&s, &d}) {
    const TPreparedSide& other = side == &s ? d : s;
    bool& counts = side == &s ? plan.sourceSetCounts : plan.destSetCounts;
    if (side->datum->HelmertEnabled()) {
      if (!cancels) addSet(*side, counts);
    } else if (TakenAsWGS84(*side) && !SameTakenDatum(*side, other)) {
      plan.known = false;
    }
    if (side->grid) {
      TGridAccuracyPlan& grid = side == &s ? plan.sourceGrid : plan.destGrid;
      grid.fields = side->grid->StatesAccuracy();
      grid.stated = side->NationalRoute() ? -1 : side->gridAccuracy;
      // The ellipsoid of the grid's source system as the grid names it, else the side's.
      const TORec& o = side->grid->GridParams();
      if (o.Major_F > 0 && o.Minor_F > 0 && o.Minor_F <= o.Major_F) {
        grid.a = o.Major_F;
        const Extended ratio = static_cast<Extended>(o.Minor_F) / static_cast<Extended>(o.Major_F);
        grid.e2 = 1 - ratio * ratio;
      } else {
        grid.a = side->datum->a();
        grid.e2 = side->datum->e2();
      }
    }
    if (side->geoid && side->OrthometricHeights()) {
      plan.vertical = true;
      const Extended accuracy = GeoidStatedAccuracy(side->datum->GeoidName());
      if (accuracy >= 0) plan.verticalSum += accuracy * accuracy;
      else plan.verticalKnown = false;
    }
  }
  plan_ = plan;
}

void TPreparedConversion::AddGridAccuracy(const TGridAccuracyPlan& plan, const TGeoGrid& grid, const T3D& p,
                                          bool shifted, TGridCursor& cursor, TAccuracySum& sum) const {
  if (!shifted) {
    sum.known = false;
    return;
  }
  if (!plan.fields) {
    if (plan.stated >= 0) sum.sum += plan.stated * plan.stated;
    else sum.known = false;
    return;
  }
  const Extended lat = p.Y, lon = p.X;
  T2D seconds;
  if (!grid.AccuracyAt(RadToDeg(lat) * 3600.0L, RadToDeg(lon) * 3600.0L, cursor, seconds)) {
    sum.known = false;
    return;
  }
  // Arc-seconds as lengths at the point: along the meridian (radius M) and the parallel (N cos B).
  const Extended sinB = std::sin(lat);
  const Extended w2 = 1 - plan.e2 * sinB * sinB;
  const Extended n = plan.a / std::sqrt(w2);
  const Extended m = n * (1 - plan.e2) / w2;
  const Extended arcSecond = kPi / (180.0L * 3600.0L);
  const Extended north = m * seconds.X * arcSecond, east = n * std::cos(lat) * seconds.Y * arcSecond;
  sum.sum += north * north + east * east;
}

void TPreparedConversion::AddProjectionAccuracy(const TEllipsoid& datum, Extended longitude, int zone,
                                                TAccuracySum& sum) {
  const TProjectionEnvelope envelope = ProjectionSeriesEnvelope(datum, longitude, zone);
  if (!envelope.known) sum.known = false;
  else sum.sum += envelope.metres * envelope.metres;
}

void TPreparedConversion::FinishAccuracy(const TAccuracySum& sum, bool outsideSourceArea, bool outsideDestArea,
                                         TPointAccuracy& accuracy) const {
  accuracy = TPointAccuracy{};
  accuracy.computed = true;
  accuracy.horizontalKnown = plan_.known && sum.known && !(outsideSourceArea && plan_.sourceSetCounts) &&
                             !(outsideDestArea && plan_.destSetCounts);
  accuracy.horizontal = accuracy.horizontalKnown ? std::sqrt(plan_.sum + sum.sum) : 0;
  accuracy.vertical = plan_.vertical;
  accuracy.verticalKnown = plan_.vertical && plan_.verticalKnown && sum.verticalKnown;
  accuracy.verticalMetres = accuracy.verticalKnown ? std::sqrt(plan_.verticalSum) : 0;
}

}  // namespace pelorin
