// Merit (kouseki) and the rank classes it earns. AddBushouKouseki is the one place where an
// officer's merit changes: a loss never takes him below the threshold of the class he holds, and
// the player's officer is told what the change means (a promotion scene with his ruler or a
// messenger, notices, a jingle, history entries on the map).
#pragma once

#include <cstdint>

class CBushou;

// The speaker of a promotion scene when the officer's ruler is not with him.
inline constexpr int kPromotionMessenger = 987;

// Changes his merit by delta (held to 0-60000, and a loss to the threshold of his class). The
// flags: tell the player's officer, play the promotion scene, switch the background for it, write
// a history entry on any change and on a promotion. Nothing for null.
void AddBushouKouseki(CBushou* officer, int delta, bool notices, bool promotionScene, bool switchBackground,
                      bool historyOnChange, bool historyOnPromotion);
// With both history flags; nothing for an id of 1300 or more.
void AddBushouKousekiById(std::uint32_t id, int delta, bool notices, bool promotionScene, bool switchBackground);
// The merit with which an officer starts in the force: 0 for its ruler; with keep (he comes from
// another force, where he was not ruler) the merit he has, else 0. Nothing changes here; -1 for
// an id of 1300 or more (no change).
[[nodiscard]] int ComputeJoiningMerit(int officerId, int forceId, bool keep);
// 100 merit less, with every notice, scene and entry.
void PenalizeBushouKousekiById(std::uint32_t id);
