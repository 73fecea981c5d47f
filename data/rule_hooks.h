// The few game rules that the records call back into. The rules install them when the game
// library starts; until then (and in a program without the rules) each falls back to the least
// the records need, as its comment says.
#pragma once

class CBushou;

struct DataRuleHooks {
    // Whether a face may be shown for the officer (-1: no particular officer). Without the rules:
    // every face below 1400 but face 0.
    bool (*isKaoIdAvailable)(int faceId, int officerId) = nullptr;
    // Reports a play-record achievement. Without the rules: the flag is set directly.
    bool (*setPlayRecordUnlock)(int n) = nullptr;
    // The player's officer, null when none. Without the rules: the officer the player record
    // names, when his id is an officer's.
    CBushou* (*playerBushou)() = nullptr;
};

[[nodiscard]] const DataRuleHooks& GetDataRuleHooks();
void InstallDataRuleHooks(const DataRuleHooks& hooks);

// The hooks with their fallbacks.
[[nodiscard]] bool DataIsKaoIdAvailable(int faceId, int officerId);
bool DataSetPlayRecordUnlock(int n);
[[nodiscard]] CBushou* DataPlayerBushou();
