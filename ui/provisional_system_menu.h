// Provisional: the computer-control switch of the system menu. The menu sets it from the
// player's answer; every flow start clears it; while it is on the commands run as the computer
// forces' do. Until the system menu is built nothing sets it but tests.
#pragma once

[[nodiscard]] bool IsComputerControlOn();
void SetComputerControlOn(bool on);
