/*
 * Supplies the windows with list items, hints, small factories for named controls, and the way a
 * file is viewed or edited. The factories put multi-language texts into the controls as they are,
 * so the window has to translate them afterwards. EditFileInTextWindow checks the file first and
 * passes one that is too large to ViewFileEnds, which only shows its two ends. Any other file is
 * loaded, edited in a TFormMemo and written back only when its bytes differ. FileViewLimits holds
 * the sizes both paths go by.
 */
#include "ui/window_parts.h"

#include <QComboBox>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

#include "geodesy/catalogue.h"
#include "geodesy/datum.h"
#include "support/number_format.h"
#include "support/text_file.h"
#include "support/text_file_lines.h"
#include "support/user_number_format.h"
#include "translation/point_translator.h"
#include "ui/seams.h"
#include "ui/text_window.h"
#include "ui/texts.h"
#include "ui/ui_text.h"
#include "ui/window_codes.h"
#include "ui/window_numbers.h"

namespace pelorin::window_parts {

// The order is fixed by the positions in window_codes.h: "Grid" stands at 1, and CoordTypeAt(1)
// gives 10 * 2 = 20, which is ctGrid. Moving an item would make a choice select another type. The
// order, angle and unit lists below are tied to their positions in the same way.
const QStringList kTypeItems{"Geographic~Геодезические~~Геодезичні", "Grid~Прямоугольные~~Прямокутні",
                             "ECEF~Геоцентрические~~Геоцентричні"};
const QStringList kOrderItems{"North-East~Север-Восток~~Північ-Схід", "East-North~Восток-Север~~Схід-Північ"};
const QStringList kHeightItems{"Ellipsoidal~Эллипсоидальные~~Еліпсоїдальні",
                               "Orthometric~Ортометрические~~Ортометричні"};
const QStringList kAngleItems{"Degrees Minutes Seconds~Градусы Минуты Секунды~~Градуси Хвилини Секунди",
                              "Decimal degrees~Десятичные градусы~~Десяткові градуси", "Radians~Радианы~~Радіани",
                              "Gon~Гоны~~Гони"};
const QStringList kUnitItems{"Metres~Метры~~Метри", "Feet~Футы~~Фути", "US Survey feet~Амер. футы~~Амер. фути"};

const char* const kBrowseHint = "Browse~Обзор~~Огляд";
const char* const kBrowseText = "&Browse...~&Обзор...~~&Огляд...";
// Has another shortcut letter than kBrowseText, so that two browse buttons in one window do not
// compete for the same key.
const char* const kSecondBrowseText = "B&rowse...~О&бзор...~~О&гляд...";
const char* const kViewHint = "View and edit the file~Просмотр и правка файла~~Перегляд і редагування файлу";
const char* const kCatalogueHint = "Edit the datum catalogue~Правка каталога датумов~~Редагування каталогу датумів";
const char* const kRegistryHint =
    "Add a datum from the EPSG registry~Добавить датум из реестра EPSG~~Додати датум з реєстру EPSG";
const char* const kCentralMeridianCaption = "Central meridian = ~Осевой меридиан = ~~Осьовий меридіан = ";

QComboBox* NewList(const char* name, const QStringList& items, QWidget* parent) {
  auto* list = Named(new QComboBox(parent), name);
  // Measured again when the items are translated.
  list->setSizeAdjustPolicy(QComboBox::AdjustToContents);
  list->addItems(items);
  return list;
}

QToolButton* NewToolButton(const char* name, QStyle::StandardPixmap icon, const char* hint, QWidget* parent) {
  auto* button = Named(new QToolButton(parent), name);
  // SP_CustomBase is no icon of its own; here it means that the button shows dots instead.
  if (icon == QStyle::SP_CustomBase) button->setText("...");
  else button->setIcon(parent->style()->standardIcon(icon));
  button->setToolTip(hint);
  return button;
}

QToolButton* NewBrowseButton(const char* name, const char* text, QWidget* parent) {
  auto* button = Named(new QToolButton(parent), name);
  button->setText(text);
  button->setToolTip(kBrowseHint);
  return button;
}

// The width is that of the sample text plus 16 pixels, so a sample 80 pixels wide gives 96. A
// growing box keeps this as its minimum and takes whatever more the layout offers; any other box
// is fixed at it.
QLineEdit* SizedBox(QLineEdit* box, const char* sample, bool growing) {
  const int width = box->fontMetrics().horizontalAdvance(sample) + 16;
  box->setMinimumWidth(width);
  if (growing) box->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
  else box->setFixedWidth(width);
  return box;
}

// With a buddy, a letter marked by "&" in the text becomes a shortcut that moves the focus to that
// control. The buddy may be null.
QLabel* NewLabel(const char* text, QWidget* buddy, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  if (buddy) label->setBuddy(buddy);
  return label;
}

// SideName("edi", true, "Zone") gives "ediSZone", and false gives "ediDZone". The returned array
// owns the characters, so a pointer into it is valid only while the array lives.
QByteArray SideName(const char* prefix, bool source, const char* rest) {
  return QByteArray(prefix) + (source ? "S" : "D") + rest;
}

// Takes off one character at most: "45°" becomes "45", but "12ab" becomes "12a".
QString WithoutTrailingNonDigit(QString text) {
  if (!text.isEmpty() && !text.back().isDigit()) text.chop(1);
  return text;
}

QString CentralMeridianText(const TGeoPointParams& side) {
  // A projection without zones has a meridian of its own, whatever zone the side holds.
  if (const TEllipsoid* d = side.Datum.get(); d && !d->Disabled() && d->projection() != prTransverseMercator)
    return WindowNumberText(
        FormatFixedWidth(d->projection() == prWebMercator ? d->PrimeMeridian() : d->MeridianOrigin(), 6, 1));
  const Extended cm = side.CentralMeridian();
  // Zero gives an empty text here, while the branch above formats a zero like any other value.
  if (cm == 0) return {};
  return WindowNumberText(FormatFixedWidth(cm, 6, 1));
}

// The dialog is given the box's present text. When it is cancelled the box keeps that text and the
// result is false.
bool BrowseOpen(IFileDialogs& dialogs, QWidget* parent, QLineEdit* box) {
  const QString name = dialogs.OpenFileName(parent, Tr(texts::kOpenTitle), box->text(), texts::kFileFilter, "txt");
  if (name.isEmpty()) return false;
  box->setText(name);
  return true;
}

// One set of limits for the whole program, returned by reference, so a change made through it
// applies to every file opened later.
TFileViewLimits& FileViewLimits() {
  static TFileViewLimits limits;
  return limits;
}

// Below 10 KB the size is exact, so 10,239 is still written in bytes. From there each unit runs up
// to 1024: 1,572,864 bytes are 1536 KB and so become 1.5 MB. Anything larger than the MB range
// stays in GB.
QString SizeText(int64_t bytes) {
  if (bytes < 10 * 1024) return Q(CountText(bytes, "byte|bytes~байт|байта|байт~~байт|байти|байтів"));
  const long double kb = static_cast<long double>(bytes) / 1024;
  if (kb < 1024) return Q(FormatNumber(kb, 1)) + Tr(" KB~ КБ~~ КБ");
  if (kb < 1024 * 1024) return Q(FormatNumber(kb / 1024, 1)) + Tr(" MB~ МБ~~ МБ");
  return Q(FormatNumber(kb / 1024 / 1024, 1)) + Tr(" GB~ ГБ~~ ГБ");
}

QString FileEndsNote(const QString& fileName, int64_t fileBytes, size_t firstLines, size_t lastLines,
                     int64_t notShownBytes) {
  const auto count = [](size_t n) { return Q(FormatNumber(static_cast<long double>(n), 0)); };
  // The language is chosen before the values go in, so a "~" in the file name cannot split the
  // text. One arg call fills all the places in a single pass, so a "%2" in the name is not
  // replaced either.
  return Tr("The file %1 (%2) is too large to show whole. Shown are its first lines (%3) and its last lines "
            "(%4); %5 between them are not shown. The file is only viewed here and stays as it is.~Файл %1 (%2) "
            "слишком велик, чтобы показать его целиком. Показаны его первые строки (%3) и последние строки (%4); "
            "%5 между ними не показаны. Здесь файл только просматривается и не изменяется.~~Файл %1 (%2) "
            "завеликий, щоб показати його цілком. Показано його перші рядки (%3) та останні рядки (%4); %5 між "
            "ними не показано. Тут файл лише переглядається і не змінюється.")
      .arg(fileName, SizeText(fileBytes), count(firstLines), count(lastLines), SizeText(notShownBytes));
}

namespace {

// A file too large to show whole: its two ends, read-only; nothing is kept or written.
void ViewFileEnds(QWidget* parent, const QString& fileName) {
  const TFileViewLimits& limits = FileViewLimits();
  TTextFileEnds ends;
  if (!ReadTextFileEnds(S(fileName), limits.headBytes, limits.tailBytes, ends)) {
    ShowComposed(Tr(texts::kCannotRead) + fileName);
    return;
  }
  const auto lines = [](const std::vector<std::string>& from) {
    QStringList text;
    text.reserve(static_cast<qsizetype>(from.size()));
    for (const std::string& line : from) text << Q(line);
    return text;
  };
  TFormMemo memo(parent);
  memo.PlaceCentred(600, 600, false);
  memo.SetReadOnly(true);
  // The same NotShownBytes figure goes into the note below, so the gap line and the note agree.
  const QString gap = Tr("… %1 not shown …~… %1 не показано …~~… %1 не показано …").arg(SizeText(ends.NotShownBytes()));
  memo.SetLinesAroundGap(lines(ends.head), gap, lines(ends.tail));
  // The caption names the file with its folder; the note, which wraps at blanks, its name alone.
  memo.SetNote(FileEndsNote(QFileInfo(fileName).fileName(), ends.fileBytes, ends.head.size(), ends.tail.size(),
                            ends.NotShownBytes()));
  memo.Execute(fileName);
}

}  // namespace

// Returns true only when something new was accepted: common points confirmed with OK, or a file
// actually written. Cancelling, an unchanged file, a file that is only viewed and every failure
// return false. Common points need no file, and without one the box opens empty.
bool EditFileInTextWindow(QWidget* parent, const QString& fileName, int tag, std::vector<std::string>* commonPoints) {
  const QFileInfo info(fileName);
  const bool exists = info.isFile();
  if (!exists && tag != memoCommonPoints) {
    ShowComposed(Tr(texts::kFilePrefix) + fileName + Tr(texts::kNotFound));
    return false;
  }
  // Tested before Load, so that an oversized file is never read whole. A file of exactly
  // wholeBytes can still be edited.
  if (exists && info.size() > FileViewLimits().wholeBytes) {
    ViewFileEnds(parent, fileName);
    return false;
  }
  // A file that cannot be read is not shown empty (saving would replace it).
  TTextFileLines file;
  if (exists && !file.Load(S(fileName))) {
    ShowComposed(Tr(texts::kCannotRead) + fileName);
    return false;
  }
  TFormMemo memo(parent);
  memo.PlaceCentred(600, 600, false);
  if (exists) {
    QStringList text;
    text.reserve(static_cast<qsizetype>(file.Lines().size()));
    for (const std::string& line : file.Lines()) text << Q(line);
    memo.SetLines(text);
  }
  const QString caption = tag == memoCommonPoints ? Tr("Common points~Общие точки~~Спільні точки") : fileName;
  // A file needs both OK and a change, while common points are taken on OK alone, even if nothing
  // was typed.
  if (!memo.Execute(caption) || !(memo.Modified() || tag == memoCommonPoints)) return false;
  std::vector<std::string> edited;
  for (const QString& line : memo.Lines()) edited.push_back(S(line));
  if (tag == memoCommonPoints) {
    // A caller may pass null; the points are then dropped, though the result is still true.
    if (commonPoints) *commonPoints = std::move(edited);
    return true;
  }
  // Only the edited lines change; an edit undone leaves the file alone.
  const std::string bytes = file.EditedBytes(edited);
  if (bytes == file.Bytes()) return false;
  // The program folder's catalogue is saved where changes to it go (the user's copy when installed).
  const std::string target = CatalogueWriteTarget(S(fileName));
  // Cleared first, so that the suffix in the message below cannot describe the failure of an
  // earlier write.
  ClearLastWriteFailure();
  // An empty target means there is nowhere to write, so no write is tried and the message names
  // the file that was opened instead.
  if (target.empty() || !WriteFileAtomic(target, bytes)) {
    ShowComposed(Tr(texts::kCannotWrite) + Q((target.empty() ? S(fileName) : target) + WriteFailureSuffix()));
    return false;
  }
  return true;
}

}  // namespace pelorin::window_parts
