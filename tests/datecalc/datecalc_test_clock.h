// A clock whose calendar reading moves on by a step at every reading.
#pragma once

#include "foundation/clock.h"

class SteppingClock final : public foundation::Clock {
public:
    SteppingClock(double wallStart, double step) : wall_(wallStart), step_(step) {}
    double now() const override { return 0; }
    double wallTime() const override {
        const double t = wall_;
        wall_ += step_;
        return t;
    }
    bool isVirtual() const override { return true; }

private:
    mutable double wall_;
    double step_;
};
