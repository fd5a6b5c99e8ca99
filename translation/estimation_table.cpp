// The common-point files of an estimation read as delimited tables: each row's point by the table
// reader of the conversions, handed to the store as a point line's would be.
#include "support/delimited_records.h"
#include "translation/point_table.h"
#include "translation/point_translator.h"
#include "translation/prepared_conversion.h"

namespace pelorin {

void TPointTranslator::SetHelmPointsTable(const std::string& path, bool destination, const TTableOptions& options,
                                          TTableRunInfo& info) {
  (destination ? hpdFileName : hpsFileName) = path;
  const TGeoPointParams side = EstimationReading(destination ? sideHelmDest : sideHelmSource);
  TPreparedSide reading;  // what the reader of a row needs of the side
  reading.cType = side.cType;
  reading.cOrder = side.cOrder;
  reading.fAngle = side.fAngle;
  TDelimitedRecordReader reader(options.delimiter);
  const bool opened = reader.Open(path);
  TDelimitedRecord record;
  bool first = true;
  ReadCommonPoints(side, destination, [&](TPointReading& row_point) {
    while (opened && reader.Read(record)) {
      bool row = false;
      TGeoPoint point;
      const bool readable = ReadTableRecordPoint(reading, options, record, row, point);
      if (!row) continue;  // blank lines and comments
      // The first row may be the header: by --header, or by holding no number where coordinates stand.
      if (first) {
        first = false;
        if (options.header) continue;
        if (TableRecordIsHeader(reading, options, record)) {
          info.headerGuessed = true;
          continue;
        }
      }
      row_point = TPointReading{};
      row_point.error = readable ? errNone : errPointText;
      if (readable) {
        row_point.name = point.Name;
        row_point.point = side.cType == ctGeographic && side.fAngle == afDMS ? DmsPointToDegrees(point.dmsP) : point.P3;
      }
      return true;
    }
    info.utf16 = reader.Utf16();
    return false;
  });
}

}  // namespace pelorin
