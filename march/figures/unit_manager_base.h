// The base of the army figure manager: the figure clock, which turns the frame times and the
// hourly march ticks into the phase the figures interpolate their positions by.
//
// All times are milliseconds of the figure clock. The period follows the measured time between
// two march ticks but grows by at most 8 ms a tick and never falls below 1. Main thread only.
#pragma once

#include <array>
#include <cstdint>

namespace vhgl {
class CCamera;
}  // namespace vhgl
class CGunzeiFunc;
struct SOrientedBoxList;

class CUnitManagerBase {
public:
    static constexpr std::uint32_t kClockStart = 100;
    static constexpr std::uint32_t kPeriodGrowth = 8;
    static constexpr int kRingSize = 8;

    CUnitManagerBase() = default;
    CUnitManagerBase(const CUnitManagerBase&) = delete;
    CUnitManagerBase& operator=(const CUnitManagerBase&) = delete;

    // Virtual operations in the order of their slots.
    virtual ~CUnitManagerBase();
    // The clock back to its start, both bytes cleared; true.
    virtual bool Reset();
    virtual void Release() {}
    // One step of the figures; true when the step consumed a march tick.
    virtual bool Update(std::uint32_t stepMs, vhgl::CCamera* camera) = 0;
    // Steps the clock alone; true when a pending tick was consumed.
    virtual bool StepClock(std::uint32_t stepMs);
    virtual bool UpdateSeconds(float stepSeconds, vhgl::CCamera* camera) = 0;
    // StepClock with the step times 1000, truncated.
    virtual bool StepClockSeconds(float stepSeconds);
    // Clears stepped-since-camera.
    virtual void UpdateCamera(vhgl::CCamera* camera);
    virtual void OnMarchTick() = 0;
    virtual void CollectFormationBounds(SOrientedBoxList* list, int* counter) = 0;
    [[nodiscard]] virtual CGunzeiFunc* PickArmy(int x, int y) = 0;

    // Last step, phase and ring index 0; since tick, period, remaining and the ring 100.
    void ResetClock();
    // One frame of the strategy screen: the step depends on the game clock's speed (0: remaining
    // / 1000 / 5 s, 1: remaining / 1000 x 0.5 s, 2 and above: 0.1 s), handed to UpdateSeconds
    // with the main view's camera.
    void StepFrame();
    // The step in seconds StepFrame uses at the given clock speed.
    [[nodiscard]] float FrameStepSeconds(int speed) const;

    // The figures' interpolation weight: min(phase, period) / period.
    [[nodiscard]] float Phase01() const;

    std::uint32_t lastStep = 0;
    std::uint32_t sinceTick = 0;
    std::uint8_t tickPending = 0;
    std::uint8_t steppedSinceCamera = 0;
    std::uint32_t phase = 0;
    std::uint32_t period = kClockStart;
    std::uint32_t remaining = kClockStart;
    std::array<std::uint32_t, kRingSize> recentSteps{kClockStart, kClockStart, kClockStart, kClockStart,
                                                     kClockStart, kClockStart, kClockStart, kClockStart};
    std::int32_t ringIndex = 0;
};
