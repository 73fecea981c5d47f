// The officers' scheduled actions at work: the daily pass that may end an action early, the due
// dispatch that finishes every action whose day has come, the handler tables by action kind, and
// the ending of an action.
#pragma once

#include <array>
#include <cstdint>

class CBushou;
class CBushouBehavior;

// What a handler works on: the record being handled, null between handlers.
struct SBushouBehaviorContext {
    CBushouBehavior* record = nullptr;
};

// The contexts of the daily pass and of the due dispatch, made on first use.
[[nodiscard]] SBushouBehaviorContext& GetBushouBehaviorPassContext();
[[nodiscard]] SBushouBehaviorContext& GetBushouBehaviorDueContext();

using BushouBehaviorHandler = void (*)(SBushouBehaviorContext& context);

// By the action kind (0-49); an empty entry: the kind has no handler of that walk.
extern std::array<BushouBehaviorHandler, 50> g_BushouBehaviorPassHandlers;
extern std::array<BushouBehaviorHandler, 50> g_BushouBehaviorDueHandlers;

// The daily pass over all 1000 records in id order, whatever their due day.
void RunRecordPassHandlers();
// The due dispatch over all 1000 records in id order: every action in use whose due day has come.
// An action whose kind has no due handler (only a save can hold one) is ended once it is due.
void RunDueRecordHandlers();

// The pass handler of one record (0-999), with the daily pass's tests.
void RunBushouBehaviorPassHandler(SBushouBehaviorContext& context, int recordId);
// The same for the action of the officer (0-1299); nothing when he has none.
void RunBushouBehaviorPassHandlerByBushou(SBushouBehaviorContext& context, int officerId);

// Ends the action: every participant leaves it (no notices) and the record is free. Records
// 1000 and above are left alone. Links that do not agree are given four tries; then every
// officer that names the record is let go and the record is cleared.
void EndBushouBehavior(int recordId);
void EndCurrentBushouBehavior(SBushouBehaviorContext& context);

// Sets the officer's mission result when it is -1..32767 and adds the amount to his progress
// (sets it when the progress is -1), the sum capped at 32767; values below -1 are not stored.
void AddBushouMissionProgress(CBushou* officer, int result, int amount);
// Sets the mission result and progress (each when it is -1..32767) and adds the amount to his
// first further counter (sets it when that is -1), capped at 32767.
void SetBushouMissionCounters(CBushou* officer, int result, int progress, int amount);
