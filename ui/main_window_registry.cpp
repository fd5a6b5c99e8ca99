// The main window's EPSG buttons (beside the datum lists of the conversion and estimation sides): a
// section from the registry joins the catalogue, every datum list is refilled, and the side whose
// button was pressed takes the new row.
#include "ui/main_window.h"
#include "ui/registry_dialog.h"

namespace pelorin {

void TfPelorin::FromRegistryClick(TSide side) {
  const int row = AddDatumFromRegistry(this);
  if (row <= 0) return;
  // The catalogue was reloaded; the pressed side takes the new row. A refused row is said once, by
  // the refilled lists.
  SidesAfterCatalogueReload();
  gpTrans->Side(side).SetDatumNumber(row);
  FillDatumLists();
}

}  // namespace pelorin
