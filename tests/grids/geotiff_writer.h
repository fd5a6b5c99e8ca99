// A small GeoTIFF writer for the tests: grids whose every tag the test chooses, so that a file can
// be made wrong in exactly one way (the well-formed grids of the tests come from GDAL, made by
// tests/reference/make_proj_grid_fixtures.py).
#pragma once

#include <tiffio.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace pelorin::testing {

struct TTestTiff {
  uint32_t width = 4, height = 3;
  uint16_t samples = 1;
  // The two must be chosen together, since they decide how WriteTestTiff encodes a value.
  uint16_t bits = 32, format = SAMPLEFORMAT_IEEEFP;
  // height × width × samples values, row-major from the north row, samples of a node together.
  std::vector<double> values;
  std::string metadata;  // GDAL_METADATA; empty: no tag
  std::string nodata;    // GDAL_NODATA; empty: no tag
  // Ties raster position (0, 0, 0) to longitude 10, latitude 50; an empty list leaves the tag out,
  // as with pixelScale.
  std::vector<double> tiepoint = {0, 0, 0, 10, 50, 0};
  std::vector<double> pixelScale = {0.5, 0.5, 0};
  // GTModelTypeGeoKey 2 (geographic), GTRasterTypeGeoKey 2 (PixelIsPoint); empty: no tag.
  std::vector<uint16_t> geoKeys = {1, 1, 0, 2, 1024, 0, 1, 2, 1025, 0, 1, 2};
  bool tiled = false;
  uint16_t compression = COMPRESSION_NONE;
  // Rows written; fewer than height leave the other strips empty (an image larger than its data).
  uint32_t rowsWritten = UINT32_MAX;
};

// extra goes in just before the closing root tag, so it has to be complete Item elements.
inline std::string GeoidMetadata(const std::string& extra = "") {
  return "<GDALMetadata><Item name=\"TYPE\">VERTICAL_OFFSET_GEOGRAPHIC_TO_VERTICAL</Item>"
         "<Item name=\"DESCRIPTION\" sample=\"0\" role=\"description\">geoid_undulation</Item>"
         "<Item name=\"UNITTYPE\" sample=\"0\" role=\"unittype\">metre</Item>" +
         extra + "</GDALMetadata>";
}

// Describes two samples, latitude offset first and longitude offset second, so it goes with
// samples = 2 and values interleaved in that order.
inline std::string ShiftMetadata(const std::string& extra = "") {
  return "<GDALMetadata><Item name=\"TYPE\">HORIZONTAL_OFFSET</Item>"
         "<Item name=\"DESCRIPTION\" sample=\"0\" role=\"description\">latitude_offset</Item>"
         "<Item name=\"DESCRIPTION\" sample=\"1\" role=\"description\">longitude_offset</Item>"
         "<Item name=\"UNITTYPE\" sample=\"0\" role=\"unittype\">arc-second</Item>"
         "<Item name=\"UNITTYPE\" sample=\"1\" role=\"unittype\">arc-second</Item>" +
         extra + "</GDALMetadata>";
}

// Returns false if the file cannot be opened or a strip or tile cannot be written.
inline bool WriteTestTiff(const std::string& path, const TTestTiff& t) {
  // libtiff must know these tags before they can be set. The numeric ones take a count and a
  // pointer, the text ones just a string, which is why the calls below differ.
  static const TIFFFieldInfo kGeoFields[] = {
      {33550, -1, -1, TIFF_DOUBLE, FIELD_CUSTOM, 1, 1, const_cast<char*>("ModelPixelScaleTag")},
      {33922, -1, -1, TIFF_DOUBLE, FIELD_CUSTOM, 1, 1, const_cast<char*>("ModelTiepointTag")},
      {34735, -1, -1, TIFF_SHORT, FIELD_CUSTOM, 1, 1, const_cast<char*>("GeoKeyDirectoryTag")},
      {42112, -1, -1, TIFF_ASCII, FIELD_CUSTOM, 1, 0, const_cast<char*>("GDALMetadata")},
      {42113, -1, -1, TIFF_ASCII, FIELD_CUSTOM, 1, 0, const_cast<char*>("GDALNoData")},
  };
  TIFF* tif = TIFFOpen(path.c_str(), "w");
  if (!tif) return false;
  TIFFMergeFieldInfo(tif, kGeoFields, sizeof kGeoFields / sizeof kGeoFields[0]);
  TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, t.width);
  TIFFSetField(tif, TIFFTAG_IMAGELENGTH, t.height);
  TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, t.samples);
  TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, t.bits);
  TIFFSetField(tif, TIFFTAG_SAMPLEFORMAT, t.format);
  TIFFSetField(tif, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
  TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_MINISBLACK);
  TIFFSetField(tif, TIFFTAG_COMPRESSION, t.compression);
  if (t.tiled) {
    // TIFF wants tile sides in multiples of 16, so the default 4 x 3 image fills a corner of a
    // single tile.
    TIFFSetField(tif, TIFFTAG_TILEWIDTH, 16u);
    TIFFSetField(tif, TIFFTAG_TILELENGTH, 16u);
  } else {
    // One row per strip makes the strip number equal the row, and lets rowsWritten leave out
    // single rows.
    TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, 1u);
  }
  if (!t.pixelScale.empty()) TIFFSetField(tif, 33550, static_cast<uint32_t>(t.pixelScale.size()), t.pixelScale.data());
  if (!t.tiepoint.empty()) TIFFSetField(tif, 33922, static_cast<uint32_t>(t.tiepoint.size()), t.tiepoint.data());
  if (!t.geoKeys.empty()) TIFFSetField(tif, 34735, static_cast<uint32_t>(t.geoKeys.size()), t.geoKeys.data());
  if (!t.metadata.empty()) TIFFSetField(tif, 42112, t.metadata.c_str());
  if (!t.nodata.empty()) TIFFSetField(tif, 42113, t.nodata.c_str());
  const size_t bytes = t.bits / 8;
  // Writes one value at the width and type the tags announce; integers lose their fraction in the
  // cast.
  auto encode = [&](double v, unsigned char* out) {
    if (t.format == SAMPLEFORMAT_IEEEFP && t.bits == 32) {
      const float f = static_cast<float>(v);
      std::memcpy(out, &f, 4);
    } else if (t.format == SAMPLEFORMAT_IEEEFP && t.bits == 64) {
      std::memcpy(out, &v, 8);
    } else if (t.bits == 16) {
      const int16_t i = static_cast<int16_t>(v);
      std::memcpy(out, &i, 2);
    } else if (t.bits == 32) {
      const int32_t i = static_cast<int32_t>(v);
      std::memcpy(out, &i, 4);
    } else {
      *out = static_cast<unsigned char>(v);
    }
  };
  auto value = [&](size_t r, size_t c, size_t s) {
    // With width 4 and 2 samples, row 1, column 2, sample 1 is (1 * 4 + 2) * 2 + 1 = 13. Positions
    // past the end of values give 0, so a test may supply fewer or none.
    const size_t k = (r * t.width + c) * t.samples + s;
    return k < t.values.size() ? t.values[k] : 0.0;
  };
  bool ok = true;
  if (t.tiled) {
    std::vector<unsigned char> tile(16 * 16 * t.samples * bytes, 0);
    // Here rowsWritten works by whole tile rows: with height 20 and rowsWritten 5, the tiles at y
    // = 0 hold rows 0 to 15 and those at y = 16 are left out.
    for (uint32_t y = 0; y < t.height && y < t.rowsWritten; y += 16)
      for (uint32_t x = 0; x < t.width; x += 16) {
        // Tiles at the right and bottom edge are only partly filled, so values of the previous
        // tile must be cleared first.
        std::fill(tile.begin(), tile.end(), 0);
        for (uint32_t r = 0; r < 16 && y + r < t.height; ++r)
          for (uint32_t c = 0; c < 16 && x + c < t.width; ++c)
            for (uint16_t s = 0; s < t.samples; ++s)
              encode(value(y + r, x + c, s), &tile[((r * 16 + c) * t.samples + s) * bytes]);
        ok = ok && TIFFWriteEncodedTile(tif, TIFFComputeTile(tif, x, y, 0, 0), tile.data(),
                                        static_cast<tmsize_t>(tile.size())) >= 0;
      }
  } else {
    std::vector<unsigned char> row(t.width * t.samples * bytes);
    for (uint32_t r = 0; r < t.height && r < t.rowsWritten; ++r) {
      for (uint32_t c = 0; c < t.width; ++c)
        for (uint16_t s = 0; s < t.samples; ++s) encode(value(r, c, s), &row[(c * t.samples + s) * bytes]);
      // Once a write fails, ok stays false and no further strip is attempted.
      ok = ok && TIFFWriteEncodedStrip(tif, r, row.data(), static_cast<tmsize_t>(row.size())) >= 0;
    }
  }
  // Reached after a failed write too, so the handle is released either way.
  TIFFClose(tif);
  return ok;
}

}  // namespace pelorin::testing
