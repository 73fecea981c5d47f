// Who approves a command an officer proposes for his force: a head (ruler, corps leader or
// governor) approves his own, any other officer needs his superior's word.
#pragma once

// The approver of a command of the letter kind proposed by the officer; -1 when none.
[[nodiscard]] int GetCommandApprover(int officerId, int letterKind);
