// Stand-in until the march logic's map view tests are built.
// The map screen's close view: the map camera below zoom level 4.
#pragma once

[[nodiscard]] bool IsMapCloseView();
