// The one way tests reach a datum object's derived constants: the self-test's fault checks plant
// a wrong coefficient or angle through it. Nothing outside the tests declares the struct's body.
#pragma once

#include "geodesy/datum.h"

namespace pelorin {

struct TEllipsoidTestAccess {
  static TTransverseMercatorConstants& TransverseMercator(TEllipsoid& d) { return d.tm_; }
  static TOriginConstants& Origin(TEllipsoid& d) { return d.org_; }
};

}  // namespace pelorin
