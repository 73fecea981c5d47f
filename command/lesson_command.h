// The lesson of a visit: the player's officer and the officer he visits study one of the four
// abilities together for 20 days, the one with the higher value teaching. Main thread only.
#pragma once

#include <cstdint>

class CBushou;

// Filled by the visit window before the command runs; kind 0-3 the ability, 4 not chosen yet.
struct SShijiRequest {
    int actor = -1;
    int visited = -1;
    int kind = 4;
};
[[nodiscard]] SShijiRequest& GetShijiRequest();

class CCmdShijiExec {
public:
    void Init();
    // Reason: a message id, or -1.
    [[nodiscard]] bool CanExecute(int* reason) const;
    // True when the lesson was recorded.
    [[nodiscard]] bool Run();
    void ShowMessages();
    void Apply();

    CBushou* actor = nullptr;
    CBushou* visited = nullptr;
    std::uint8_t actorIsPlayer = 0;
    std::uint8_t visitedIsPlayer = 0;
    std::uint8_t shown = 0;
};
