// The main window's EPSG buttons: a section from the registry joins the catalogue, every datum list
// is refilled, and the side whose button was pressed takes the new row.
#include <algorithm>

#include "ui/main_window.h"
#include "ui/registry_dialog.h"

namespace pelorin {

void TfPelorin::FromRegistryClick(TConversionSide& side) {
  const int row = AddDatumFromRegistry(this);
  if (row <= 0) return;
  // The catalogue was reloaded: every side keeps its row, the pressed side takes the new one.
  const int rows = DatumCount();
  for (const TSideAccess* access : {src.access, dst.access, hsrc.access, hdst.access})
    ((*gpTrans).*(access->datum))(std::min(Params(*access).DatumNum, rows));
  ((*gpTrans).*(side.access->datum))(row);
  FillDatumLists();
}

}  // namespace pelorin
