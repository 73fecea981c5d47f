// House rewards of city works: a market work that used house 3 brings gold (the player may keep
// it), house 4 may turn up an item for the player's officer, and a farmland work with house 10
// brings food; each with its messages and history entry.
#pragma once

class CBushouBehavior;
class CBushou;

// The finished scheduled action: its kind (0 market, 1 farmland), its officer and its house.
void RunHouseReward(const CBushouBehavior* action);
void RunShijouHouseReward(CBushou* officer, int house);
void RunNouchiHouseReward(CBushou* officer, int house);
// Where a scheduled action keeps the house it used, and where an officer keeps the progress of
// his letter's work (-1 none).
[[nodiscard]] int GetBehaviorHouse(const CBushouBehavior& action);
void SetBehaviorHouse(CBushouBehavior& action, int house);
[[nodiscard]] int GetBushouWorkProgress(const CBushou& officer);
