// Stand-in until the battle core is built.
// The field-battle records that the battle mode keeps between battles, as far as the
// map rules and the battle buttons reset them. The battle core replaces it.
#pragma once

// ask: the player is asked whether the battle should end (message 12860); on yes while a battle
// runs, the battle goes on with its step after the question. Without ask: the 20 battle-unit
// records and the battle record are cleared unless a battle is in progress.
void ResetBattleRecords(bool ask);

// How often the records were reset or the question asked, with which flag the last time, and
// what came of it.
struct ProvisionalBattleRecordCalls {
    int resets = 0;
    bool lastForce = false;
    int cleared = 0;
    int endConfirmed = 0;
};
[[nodiscard]] ProvisionalBattleRecordCalls& GetProvisionalBattleRecordCalls();
