// Why a grid file was refused: the kind of fault as a multi-language text, and what exactly the
// file holds there (tags, values, the TIFF library's own words), which stays as it is. The readers
// of self-describing grids (GeoTIFF, GTX) fill one in; a file they refuse is never read as zeros.
#pragma once

#include <string>

namespace pelorin {

// The kinds of fault, one text each ("English~Russian~Spanish~Ukrainian"). Each is one object for
// the whole program, so a refusal's kind may be compared by its address.
inline constexpr char kRefusedUnreadable[] = "the file cannot be read~файл не читается~~файл не читається";
inline constexpr char kRefusedNotTiff[] = "not a TIFF file~не файл TIFF~~не файл TIFF";
inline constexpr char kRefusedDamaged[] = "the file is damaged~файл повреждён~~файл пошкоджено";
inline constexpr char kRefusedNotProjGrid[] =
    "not a grid in PROJ's GeoTIFF format~не сетка в формате GeoTIFF PROJ~~не сітка у форматі GeoTIFF PROJ";
inline constexpr char kRefusedOtherKind[] = "a grid of another kind~сетка другого вида~~сітка іншого виду";
inline constexpr char kRefusedLayout[] =
    "a layout this program does not read~устройство файла, которое программа не читает~~"
    "будова файлу, яку програма не читає";
inline constexpr char kRefusedUnit[] = "an unknown unit~неизвестная единица~~невідома одиниця";
inline constexpr char kRefusedHeader[] =
    "the grid's header is not valid~заголовок сетки недопустим~~заголовок сітки неприпустимий";
inline constexpr char kRefusedOversized[] =
    "the grid is larger than its file can hold~сетка больше, чем вмещает её файл~~"
    "сітка більша, ніж вміщує її файл";
inline constexpr char kRefusedSize[] =
    "the file's size does not match its header~размер файла не совпадает с его заголовком~~"
    "розмір файлу не збігається з його заголовком";
inline constexpr char kRefusedMemory[] = "not enough memory~недостаточно памяти~~недостатньо пам'яті";
inline constexpr char kRefusedInterpolation[] =
    "an unknown interpolation method~неизвестный способ интерполяции~~невідомий спосіб інтерполяції";

struct TGridRefusal {
  const char* what = nullptr;  // one of the kRefused… texts; nullptr while nothing was refused
  std::string detail;          // the particulars, in the file's own terms; may be empty

  bool Refused() const { return what != nullptr; }
  void Clear() { *this = TGridRefusal{}; }
};

// "what (detail)" in the interface language; empty when nothing was refused.
std::string RefusalText(const TGridRefusal& refusal);

}  // namespace pelorin
