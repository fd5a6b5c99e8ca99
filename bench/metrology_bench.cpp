// The cost of the tie-point plane transformation: a 20-pair local model is rebuilt for every
// point of a polynomial datum in local mode (four 20 x 20 dense solves), so its Execute is the
// per-point price of such a datum.
#include <benchmark/benchmark.h>

#include <cmath>

#include "plane/metrology.h"

namespace {

pelorin::TMetrology Model(int count, bool polynomial) {
  pelorin::TMetrology m(count);
  for (int k = 1; k <= count; ++k) {
    const long double n = 5500000 + 500.0L * k, e = 300000 + 300.0L * std::sin(k * 0.8L);
    m.WriteMeasure(k, {n, e});
    m.WriteEtalon(k, {n + 10 + 0.4L * std::sin(k * 1.1L), e - 5 + 0.3L * std::cos(k * 0.6L)});
  }
  m.SetNum(count);
  m.SetPolynomial(polynomial);
  return m;
}

void BM_ExecutePolynomial(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  for (auto _ : state) {
    pelorin::TMetrology m = Model(count, true);
    benchmark::DoNotOptimize(m.Execute());
  }
}
BENCHMARK(BM_ExecutePolynomial)->Arg(20)->Arg(29);

void BM_ExecuteAffine(benchmark::State& state) {
  for (auto _ : state) {
    pelorin::TMetrology m = Model(static_cast<int>(state.range(0)), false);
    benchmark::DoNotOptimize(m.Execute());
  }
}
BENCHMARK(BM_ExecuteAffine)->Arg(20)->Arg(1000);

void BM_ForwardImagePolynomial(benchmark::State& state) {
  pelorin::TMetrology m = Model(20, true);
  m.Execute();
  long double x = 5500000;
  for (auto _ : state) {
    m.SetBefore({x, 300100});
    benchmark::DoNotOptimize(m.After());
    x += 0.5L;
  }
}
BENCHMARK(BM_ForwardImagePolynomial);

}  // namespace
