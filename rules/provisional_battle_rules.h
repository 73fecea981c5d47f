// Provisional until the battle core is built: the kind of a tactic, which tells the battles on the
// map which ability its damage reads (0 the second, 1 the first, any other none). Until the battle
// core reads the tactics' code fields every tactic (0-299) is of kind 0; -1 for none.
#pragma once

[[nodiscard]] int GetButaiTacticKind(int tactic);
