// Stand-in until the battle core is built.
// The kind of a battle stage as the battle core's stage table will give it. Until it
// lands the kind is read from the stage record's first byte, as the field battle's start reads
// its field map.
#pragma once

// The kind (below 29) of battle stage 0-89; -1 for another stage or a kind byte of 29 or more.
[[nodiscard]] int GetBattleStageKind(int stage);

// The two tests of the running battle's stage under which the closest battle camera keeps the
// figures' shadows short: a stage of kind 27, and (none yet) the second.
[[nodiscard]] bool IsBattleStageKind27(int stage);
[[nodiscard]] bool IsCloseShadowBattleStage(int stage);
