// The projection self-test run at start-up: four grid points converted to geodetic coordinates
// and back on the reference datums and two fixed test rows, each compared with its expected
// values (angles within 9e-8 rad, lengths within 0.01 m); a point 10 deg from the central meridian
// both ways on the UTM reference against the exact projection (within 0.01 mm); and a thousand
// inverse and forward round trips on the Gauss-Krüger reference, back within 0.1 mm.
#pragma once

#include <functional>
#include <string>

#include "geodesy/datum.h"

namespace pelorin {

// The message shown when a check fails (multi-language text).
inline constexpr const char* kSelfTestFailedText =
    "Atention! Recalc error~Внимание! Ошибка пересчёта~¡Atención! Error de recálculo~Увага! Помилка перерахунку";

// Called with the check's 1-based number and its datum object just before the check; tests use
// it to plant a wrong constant. A hook that changes a reference datum changes it for the process.
using TSelfTestHook = std::function<void(int check, TEllipsoid& datum)>;

struct TSelfTestOutcome {
  bool passed = true;
  int failedCheck = 0;  // 1..6; 0 when passed
};

// Runs the checks in order and stops at the first failing comparison. Needs the reference datums
// (CreateReferenceDatums); without them the test fails at check 1. Shows nothing itself.
TSelfTestOutcome RunProjectionSelfTest(const TSelfTestHook& beforeCheck = {});

}  // namespace pelorin
