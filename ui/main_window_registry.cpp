// The main window's EPSG buttons (beside the datum lists of the conversion and estimation sides): a
// section from the registry joins the catalogue, every datum list is refilled, and the side whose
// button was pressed takes the new row.
#include <algorithm>

#include "ui/main_window.h"
#include "ui/registry_dialog.h"

namespace pelorin {

void TfPelorin::FromRegistryClick(TSide side) {
  const int row = AddDatumFromRegistry(this);
  if (row <= 0) return;
  // The catalogue was reloaded: every side keeps its row, the pressed side takes the new one.
  const int rows = DatumCount();
  for (TSide each : {sideSource, sideDest, sideHelmSource, sideHelmDest}) {
    TGeoPointParams& params = gpTrans->Side(each);
    params.SetDatumNumber(std::min(params.DatumNum, rows));
  }
  gpTrans->Side(side).SetDatumNumber(row);
  FillDatumLists();
}

}  // namespace pelorin
