// Provisional: the field-battle records that the battle mode keeps between battles. Until the
// battle core exists there are no records to clear; the resets are counted for the tests.
#pragma once

// Clears the field-battle records unless a battle is in progress (force: clear them anyway).
void ResetBattleRecords(bool force);

// How often the records were reset, and with which flag the last time.
struct ProvisionalBattleRecordCalls {
    int resets = 0;
    bool lastForce = false;
};
[[nodiscard]] ProvisionalBattleRecordCalls& GetProvisionalBattleRecordCalls();
