// Pieces the main window's tabs share: the lists' items, the makers of named controls, the
// central-meridian text of a side and the file boxes' dialogs.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QStyle>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class QComboBox;
class QLabel;
class QLineEdit;
class QToolButton;
class QWidget;

namespace pelorin {

class IFileDialogs;
struct TGeoPointParams;

namespace window_parts {

extern const QStringList kTypeItems;
extern const QStringList kOrderItems;
extern const QStringList kHeightItems;
extern const QStringList kAngleItems;
extern const QStringList kUnitItems;

extern const char* const kBrowseHint;
// The browse buttons' texts: one mnemonic, and another for the second browse button of a tab.
extern const char* const kBrowseText;
extern const char* const kSecondBrowseText;
extern const char* const kViewHint;
extern const char* const kCatalogueHint;
extern const char* const kRegistryHint;
extern const char* const kCentralMeridianCaption;

// The property that marks the hidden boxes carrying a point to and from the clipboard: screen
// readers get them as plain, unnamed-role objects.
inline constexpr const char* kHiddenHelper = "pelorinHiddenHelper";

template <typename W>
W* Named(W* widget, const char* name) {
  widget->setObjectName(name);
  return widget;
}

QComboBox* NewList(const char* name, const QStringList& items, QWidget* parent);
QToolButton* NewToolButton(const char* name, QStyle::StandardPixmap icon, const char* hint, QWidget* parent);
// A file box's browse button: its text carries the mnemonic that opens the file dialog.
QToolButton* NewBrowseButton(const char* name, const char* text, QWidget* parent);
// A box as wide as `sample` in its font; the window's natural width then comes from the captions,
// not from the default width of every edit box.
QLineEdit* SizedBox(QLineEdit* box, const char* sample, bool growing);
QLabel* NewLabel(const char* text, QWidget* buddy, QWidget* parent);
// Name of a control of a side: the prefix, "S" or "D", then the rest ("cbx" + "S" + "Datum").
QByteArray SideName(const char* prefix, bool source, const char* rest);

// The zone box's text without its last character when that is no digit.
QString WithoutTrailingNonDigit(QString text);
// The central meridian of a side's zone as the window shows it, empty without one; a row whose
// projection has no zones shows its own meridian of origin.
QString CentralMeridianText(const TGeoPointParams& side);

// The open dialog over a file box; true when a name was chosen (and put into the box).
bool BrowseOpen(IFileDialogs& dialogs, QWidget* parent, QLineEdit* box);
// A point or catalogue file (memoFile), or the common points of an estimation (memoCommonPoints),
// in the text window. A file is written back when edited, changing only the lines that were edited
// (comments, line ends and the code page of the others stay byte for byte); the common points
// typed there go to `commonPoints`. True when something was written or typed. A file larger than
// the view limits' wholeBytes is only viewed: its first and last lines, read-only, with a note
// that says how much lies between them; it is never written.
bool EditFileInTextWindow(QWidget* parent, const QString& fileName, int tag,
                          std::vector<std::string>* commonPoints = nullptr);

// How much of a file the text window shows: whole up to wholeBytes, beyond that the lines of its
// first headBytes and of its last tailBytes. Tests lower them (the window reads them each time).
struct TFileViewLimits {
  int64_t wholeBytes = int64_t{4} << 20;
  size_t headBytes = size_t{1} << 20;
  size_t tailBytes = size_t{1} << 20;
};
TFileViewLimits& FileViewLimits();
// The note above a file shown by its two ends (the file's name without its folder, its size, the
// lines shown, the bytes between).
QString FileEndsNote(const QString& fileName, int64_t fileBytes, size_t firstLines, size_t lastLines,
                     int64_t notShownBytes);
// A size as the windows say it: "850 bytes", "12.5 KB", "100.0 MB" (binary multiples).
QString SizeText(int64_t bytes);

}  // namespace window_parts
}  // namespace pelorin
