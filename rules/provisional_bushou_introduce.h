// Whether one officer can introduce another to a third: the least form of the rule, until the
// officer rules build it whole (their further acquaintance and visit tests are not made here).
#pragma once

// x can introduce b to a: x is neither of them, stands at relation level 3 or more with a and 5
// or more both ways with b, is not one of the player's pending introductions, and b knows x.
[[nodiscard]] bool CanBushouIntroduce(int a, int b, int x);
