// Build tool: turns a GTX grid of EGM96 into the shipped "WW15MGH.DAC".
// Usage: pelorin-gtx-to-dac INPUT.gtx OUTPUT.DAC
#include <cstdio>
#include <string>

#include "grids/egm96_dac.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s INPUT.gtx OUTPUT.DAC\n", argv[0]);
    return 2;
  }
  std::string reason;
  if (!pelorin::ConvertGtxFileToDac(argv[1], argv[2], reason)) {
    std::fprintf(stderr, "%s: %s\n", argv[0], reason.c_str());
    return 1;
  }
  return 0;
}
