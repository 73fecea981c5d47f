// The figure clock (see unit_manager_base.h).
#include "march/figures/unit_manager_base.h"

#include <algorithm>

#include "data/game.h"
#include "render/view_set.h"

CUnitManagerBase::~CUnitManagerBase() = default;

bool CUnitManagerBase::Reset() {
    ResetClock();
    tickPending = 0;
    steppedSinceCamera = 0;
    return true;
}

void CUnitManagerBase::ResetClock() {
    lastStep = 0;
    phase = 0;
    ringIndex = 0;
    sinceTick = kClockStart;
    period = kClockStart;
    remaining = kClockStart;
    recentSteps.fill(kClockStart);
}

bool CUnitManagerBase::StepClock(std::uint32_t stepMs) {
    sinceTick += stepMs;
    lastStep = stepMs;
    ringIndex = (ringIndex + 1) % kRingSize;
    recentSteps[static_cast<std::size_t>(ringIndex)] = stepMs;
    if (tickPending != 0) {
        tickPending = 0;
        // The new period is the mean of the old one and the time since the last tick, but it rises
        // by at most 8: from 100, a gap of 300 gives 108 and a gap of 60 gives 80.
        std::uint32_t next = std::min(period + kPeriodGrowth, (period + sinceTick) / 2);
        if (next < 1) next = 1;
        sinceTick = 0;
        steppedSinceCamera = 1;
        // The modulo keeps phase below the new period, so remaining comes out at 1 or more; the
        // floor of 1 above keeps the divisor from being zero.
        phase = (phase + stepMs) % next;
        period = next;
        remaining = next - phase;
        return true;
    }
    // Without a tick the phase stops at the period, so the figures wait at the end of their step
    // when a tick is late.
    phase = std::min(period, phase + stepMs);
    return false;
}

bool CUnitManagerBase::StepClockSeconds(float stepSeconds) {
    return StepClock(static_cast<std::uint32_t>(stepSeconds * 1000.0f));
}

void CUnitManagerBase::UpdateCamera(vhgl::CCamera* /*camera*/) { steppedSinceCamera = 0; }

float CUnitManagerBase::FrameStepSeconds(int speed) const {
    // With remaining at 100 this gives 0.02 s at speed 0 and 0.05 s at speed 1.
    const float rest = static_cast<float>(remaining) / 1000.0f;
    if (speed <= 0) return rest / 5.0f;
    if (speed == 1) return rest * 0.5f;
    return 0.1f;
}

void CUnitManagerBase::StepFrame() {
    (void)UpdateSeconds(FrameStepSeconds(GetGameData().state.speed), &GetMainView());
}

float CUnitManagerBase::Phase01() const {
    if (period == 0) return 1.0f;
    return static_cast<float>(std::min(phase, period)) / static_cast<float>(period);
}
