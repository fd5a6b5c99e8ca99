// The window's file run on GIS files: a GeoPackage into a Shapefile, and the layer list of a file
// with several point layers.
#pragma once

int RunGisRunTests(int argc, char** argv);
