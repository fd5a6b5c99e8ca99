// The EPSG registry's speed where the window waits on it: the candidates of a system (the EPSG
// dialog fills its list of operations when a system is highlighted) and the section made for it.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "registry/registry.h"

namespace {

using namespace pelorin;

// SK-42 zone 5 (7 operations), ED50 / UTM 31N, NAD27 geographic (one of the longest lists) and
// WGS 84 / UTM 31N (a conversion only).
const char* const kSystems[] = {"28405", "23031", "4267", "32631"};

void BM_RegistryCandidates(benchmark::State& state) {
  const std::string code = kSystems[state.range(0)];
  std::vector<registry::TRegistryCandidate> found;
  std::string error;
  if (!registry::RegistryAvailable(&error)) return state.SkipWithError(error.c_str());
  for (auto _ : state) {
    registry::RegistryCandidates(code, "", found, error);
    benchmark::DoNotOptimize(found.size());
  }
  state.SetLabel("EPSG:" + code + ", " + std::to_string(found.size()) + " operations");
}
BENCHMARK(BM_RegistryCandidates)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

void BM_SectionFromRegistry(benchmark::State& state) {
  const std::string code = kSystems[state.range(0)];
  std::string error;
  if (!registry::RegistryAvailable(&error)) return state.SkipWithError(error.c_str());
  for (auto _ : state) benchmark::DoNotOptimize(registry::SectionFromRegistry(code).lines.size());
  state.SetLabel("EPSG:" + code);
}
BENCHMARK(BM_SectionFromRegistry)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

}  // namespace
