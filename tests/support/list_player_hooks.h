// The frame hooks of the tests' list players. Each player chains itself in front of the frame
// services' window-message handler; a player that arms again (after a fixture's set-up put its
// own services in place) leaves the handler alone while another player is in front, since that
// one already calls it in turn.
#pragma once

#include <algorithm>
#include <vector>

namespace zorel::test {

using ListPlayerFrameHook = void (*)();

inline std::vector<ListPlayerFrameHook>& ListPlayerFrameHooks() {
    static std::vector<ListPlayerFrameHook> hooks;
    return hooks;
}
inline bool IsListPlayerFrameHook(ListPlayerFrameHook hook) {
    const std::vector<ListPlayerFrameHook>& hooks = ListPlayerFrameHooks();
    return std::find(hooks.begin(), hooks.end(), hook) != hooks.end();
}
inline void AddListPlayerFrameHook(ListPlayerFrameHook hook) {
    if (!IsListPlayerFrameHook(hook)) ListPlayerFrameHooks().push_back(hook);
}

}  // namespace zorel::test
