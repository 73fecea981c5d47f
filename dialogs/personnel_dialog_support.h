// What the personnel dialogs share: the caption a step writes into the caption bar, the city a
// map pick names, and the caption bar's third system button that the map choices show.
#pragma once

#include <vector>

#include "march/target_ref.h"

// The message (none for -1) into the caption bar's text, cut on a whole character.
void SetPersonnelCaption(int messageId);
// The first picked target that is a city (0-59), -1 none.
[[nodiscard]] int FirstPickedCity(const std::vector<STargetRef>& picks);
// The caption bar's third system button shown and enabled.
void ShowCaptionThirdButton();
