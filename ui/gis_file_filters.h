// The file dialogs of the conversion's source and result files: text files, and in a build that
// reads GIS files the formats offered by a file name's ending.
#pragma once

#include <QString>

#include "gis/gis_files.h"
#include "ui/texts.h"
#include "ui/ui_text.h"

namespace pelorin {

// "Text Files|*.txt|Data Files|*.dat|GIS files|*.gpkg;*.shp;...|GeoPackage|*.gpkg|...|All Files|*.*".
inline QString ConversionFileFilter() {
  QString filter = texts::kFileFilter;
  if (!gis::GisBuilt()) return filter;
  QString all, each;
  for (const gis::TGisFormat& format : gis::GisFormats()) {
    const QStringList endings = QString(format.extensions).split(' ', Qt::SkipEmptyParts);
    if (endings.isEmpty()) continue;
    QStringList patterns;
    for (const QString& ending : endings) patterns << "*." + ending;
    each += "|" + QString(format.title) + "|" + patterns.join(';');
    all += (all.isEmpty() ? "" : ";") + patterns.join(';');
  }
  const int allFiles = filter.lastIndexOf("|All Files|");
  const QString gisPart = "|" + Tr("GIS files~Файлы ГИС~~Файли ГІС") + "|" + all + each;
  return allFiles < 0 ? filter + gisPart : filter.left(allFiles) + gisPart + filter.mid(allFiles);
}

}  // namespace pelorin
