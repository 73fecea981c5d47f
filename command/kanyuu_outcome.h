// The outcome of an invitation visit on its due day: the visitor tries to win the target's ear,
// may debate him, and a won debate may become an offer to the target: to rise up alone, to rise
// up with the visitor, to meet the visitor's lord, or nothing. Main thread only.
#pragma once

#include <cstdint>

struct SKanyuuOutcome {
    int visitor = -1;
    int visitorRuler = -1;
    int target = -1;
    int targetRuler = -1;
    int gaugeLoss = 0;
    // -1 not run; 0 nothing; 1 talked without a debate; 2 the debate won; after an offer 2-6.
    int result = -1;
    std::uint8_t visitorIsPlayer = 0;
    // The visitor serves another force than the target's and does not rule it.
    std::uint8_t visitorSide = 0;
    // The debate was left (the game is being quit): nothing after it was done.
    bool contestLeft = false;

    void Setup(int visitorId, int targetId);
};

// False (result -1) unless the visitor, the target and the target's ruler are valid officers.
bool RunKanyuuOutcome(SKanyuuOutcome& block);
// The offer to a target won over by the debate (2-6); see the outcome.
[[nodiscard]] int ChooseKanyuuOffer(SKanyuuOutcome& block);
