// The computer-control switch: while it is on, the player's commands run as the computer forces'
// do. Every flow start clears it. No menu entry of the system menu sets it, so only tests turn
// it on.
#pragma once

[[nodiscard]] bool IsComputerControlOn();
void SetComputerControlOn(bool on);
