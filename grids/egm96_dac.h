// Building the shipped EGM96 geoid file "WW15MGH.DAC" from a GTX grid of the same model.
//
// GTX: a 40-byte big-endian header (south latitude, west longitude, latitude step, longitude step
// as doubles; rows, columns as 32-bit integers), then float32 metres, big-endian, rows from south
// to north, each from west to east.
// DAC: 721 rows × 1440 columns from 90°N to 90°S and from 0°E eastwards, 0.25° steps, big-endian
// signed 16-bit centimetres rounded half away from zero (the classic file's resolution).
#pragma once

#include <string>

namespace pelorin {

// Converts GTX bytes to DAC bytes. False with a reason when the GTX grid is not a global 0.25°
// grid of 721 × 1440 nodes from 90°S, or a value does not fit 16-bit centimetres.
bool ConvertGtxToDac(const std::string& gtxBytes, std::string& dacBytes, std::string& reason);
// Reads gtxPath and writes dacPath atomically; false with a reason on any failure.
bool ConvertGtxFileToDac(const std::string& gtxPath, const std::string& dacPath, std::string& reason);

}  // namespace pelorin
