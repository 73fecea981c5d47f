// The advice of the guided battles: two hero-story scenarios teach the field battle, an advisor
// explaining each situation the first time it arises. The battle's passes tell the advice what
// happens (the triggers); each trigger queues one advice kind (0-26, smaller first) at most once
// per battle; the battle input's step presents what is queued, one advice after the other, each
// as lines of the frame's message window that wait for the player. Some advice hands the player
// a mission.
#pragma once

#include <array>
#include <cstdint>

class CWarUnit;

inline constexpr int kWarAdviceKinds = 27;
inline constexpr int kWarAdviceQueue = 10;

class CWarAdvice {
public:
    // Queue empty, nothing shown, no delayed advice (the target unit stays).
    void Reset();
    // The kind queued when the battle is guided, it is 0-26, not shown and not queued yet.
    void Queue(int kind);
    // The kind put into the queue in ascending order; with ten kinds queued the largest drops.
    void Insert(int kind);
    // The battle input's step: the delayed advice, the routed units, then every queued advice
    // presented in order.
    void Step();

    // ---- triggers ----
    void OnFrame();
    void OnUnitStruck(const CWarUnit* unit);
    void OnSiegeWeaponHit(const CWarUnit* unit, int weaponKind);
    void OnUnitBeaten(const CWarUnit* unit);
    void OnCampStruck(int camp);
    void OnGateStruck();
    void OnCampFallen(int camp);
    void OnBuildOrder(const CWarUnit* unit);
    void OnConstructionPlaced();
    void OnBattleWon();
    void OnBattleLost();
    void CheckRoutedUnits();
    void OnUnitRouted(const CWarUnit* unit);

    // The target unit of a guided mission: the first unit not on the player's side, with troops,
    // led by the officer; -1 none.
    void SetTargetByOfficer(int officer);

    // The lines of each kind (war_advice_lines.cpp).
    void PresentScenario51(int kind);
    void PresentScenario53(int kind);

    [[nodiscard]] bool IsShown(int kind) const {
        return kind >= 0 && kind < kWarAdviceKinds && shown[static_cast<std::size_t>(kind)] != 0;
    }
    // The guidance has said its last words: the victory or defeat advice of the scenario.
    [[nodiscard]] bool IsGuidanceFinished(int scenario) const;

    std::array<std::int32_t, kWarAdviceQueue> queue{};
    std::array<std::uint8_t, kWarAdviceKinds> shown{};
    std::int32_t pendingKind = -1;
    std::int32_t pendingSteps = 0;
    std::int32_t targetUnit = -1;
};

// An advice is being presented (set only for one presentation).
[[nodiscard]] bool IsAdviceMessageRunning();

// The checks the advice lines use.
[[nodiscard]] bool HasUsableTactic();
[[nodiscard]] bool IsOfficerEnemyUnitRouted(int officer);
[[nodiscard]] bool IsOfficerUnitOnField();

// Every advice line as it is shown: the advice kind, the message id and the speaker (the officer
// whose words they are; -1 for a line without one). For the driver's transcript and the tests;
// none by default.
using AdviceLineObserver = void (*)(int kind, int messageId, int speaker);
void SetAdviceLineObserver(AdviceLineObserver observer);
// The kind being presented (-1 outside a presentation).
[[nodiscard]] int GetPresentedAdviceKind();
// One line shown through the frame's message window; the observer hears of it first.
void ShowAdviceSpeech(int speaker, int slot, int messageId);
void ShowAdviceWait(int messageId);
