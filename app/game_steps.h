// The steps of the game's start-up and shutdown, as two tables in their fixed order, and the
// top-level flows (their runs are in game_flows.cpp, the setup flow's with the set-up screens). InitGame runs the start-up table, ShutdownGame the release table; a release
// row acts only when one of the start-up rows it releases has been built (or always, for the
// rows that are safe at any time), so shutdown after a partial start-up releases exactly what
// was built.
//
// Each row's step (game_steps.cpp) calls its subsystem's own start-up or release. Main thread only.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// ---------------------------------------------------------------------------------------------
// Start-up

struct GameStep {
    const char* name;
    bool (*init)();
    // A failure ends start-up.
    bool stops;
};

// The start-up rows: steps 1-33 of the start-up (the three picture caches of step 11 are a row
// each, as each of them stops start-up), followed by nothing: start-up then succeeds.
inline constexpr int kGameStepCount = 35;
[[nodiscard]] std::span<const GameStep> GetGameSteps();

// ---------------------------------------------------------------------------------------------
// Shutdown

using GameStepMask = std::uint64_t;
// A release row that acts whatever was built.
inline constexpr GameStepMask kReleaseAlways = ~GameStepMask{0};

struct ReleaseStep {
    const char* name;
    void (*release)();
    // The start-up rows (bit = row index) whose objects this row releases.
    GameStepMask releases;
};

inline constexpr int kReleaseStepCount = 23;
[[nodiscard]] std::span<const ReleaseStep> GetReleaseSteps();

// The index of a start-up row by name, -1 when there is none.
[[nodiscard]] int FindGameStep(std::string_view name);

// The start-up rows that have succeeded and are not yet released.
[[nodiscard]] GameStepMask GetBuiltGameSteps();
void SetBuiltGameSteps(GameStepMask built);

// ---------------------------------------------------------------------------------------------
// Test hooks

// The start-up and release rows run, by name, in the order they ran (off unless started).
void StartGameStepLog();
void StopGameStepLog();
void RecordGameStep(std::string_view name);
[[nodiscard]] std::vector<std::string> TakeGameStepLog();

// Decides a start-up row instead of running it: 1 succeeds, 0 fails, -1 runs the row itself.
using GameStepProbe = int (*)(const GameStep& step);
void SetGameStepProbe(GameStepProbe probe);
[[nodiscard]] GameStepProbe GetGameStepProbe();

// ---------------------------------------------------------------------------------------------
// The top-level flows

inline constexpr int kFlowOpening = 0;
inline constexpr int kFlowSetup = 1;
inline constexpr int kFlowResume = 2;
inline constexpr int kFlowMain = 3;
inline constexpr int kFlowQuit = 5;
inline constexpr int kFlowNone = -1;

class CGameflow {
public:
    CGameflow() = default;
    virtual ~CGameflow() = default;
    CGameflow(const CGameflow&) = delete;
    CGameflow& operator=(const CGameflow&) = delete;

    virtual void Run() = 0;
    [[nodiscard]] int NextFlow() const { return next_; }

protected:
    int next_ = kFlowNone;
};

class COpeningFlow final : public CGameflow {
public:
    void Run() override;
};
// Defined with the set-up screens (setup/).
class CSetupFlow final : public CGameflow {
public:
    void Run() override;
};
class CResumeFlow final : public CGameflow {
public:
    void Run() override;
};
class CMainFlow final : public CGameflow {
public:
    void Run() override;
};

// Test hook: a script that decides every flow instead of its own run, by flow index: the index
// that follows. While a script is set, a run with quit requested ends at once with kFlowQuit
// without calling it. Null (the default) runs the flows themselves.
using FlowScript = int (*)(int flowIndex);
void SetFlowScript(FlowScript script);
void ResetFlowScript();
// For the flows' runs: true when a script decided the flow, with the index it named in next.
[[nodiscard]] bool RunFlowOverride(int flowIndex, int& next);

// A look at the walk over the flows (for tools that drive the game): called after each flow has
// run with its index and the index it chose; what it returns is the flow that follows. Null (the
// default) keeps every choice.
using FlowObserver = int (*)(int flowIndex, int next);
void SetFlowObserver(FlowObserver observer);
// The flow that follows flowIndex, given the one it chose.
[[nodiscard]] int ObserveFlow(int flowIndex, int next);
