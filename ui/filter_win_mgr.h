// The one dimming filter and caption manager of the lists, help and command dialogs.
//
// Provisional until the system windows are built: only its caption exists.
#pragma once

#include <cstddef>

inline constexpr std::size_t kFilterCaptionLength = 64;

struct CFilterWinMgr {
    char caption[kFilterCaptionLength + 1] = {};  // always NUL-terminated
};

// The one manager; it always exists here.
[[nodiscard]] CFilterWinMgr* GetFilterWinMgr();
void ResetFilterWinMgr();
