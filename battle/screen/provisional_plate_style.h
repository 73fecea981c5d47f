// Stand-in until the battle display setting and the unit plates are built: the setting's plate
// byte as the deployment window saves, forces and gives back. The unit plates read it themselves.
#pragma once

[[nodiscard]] int GetUnitPlateStyleSetting();
// The setting's plate byte, and the full-style flag of every unit plate with it.
void SetUnitPlateStyleSetting(int style);
