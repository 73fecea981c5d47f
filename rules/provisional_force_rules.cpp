#include "rules/provisional_force_rules.h"

#include <cstddef>

#include "data/game.h"
#include "rules/bushou_getters.h"
#include "rules/bushou_gundan.h"
#include "rules/bushou_identity.h"
#include "rules/bushou_leaving.h"
#include "rules/bushou_moves.h"
#include "rules/bushou_post.h"
#include "rules/provisional_move_rules.h"
#include "rules/record_ids.h"

namespace {

constexpr int kNone = -1;

bool IsCorps(int id) { return id >= 0 && id < CGundan::kCount; }

// Frees the seats the officer holds in the corps (its leader or a key retainer), and in the
// corps' force when he leaves that force; a post byte naming a freed seat falls to the post he
// still holds (governor or plain).
void LeaveSeats(CBushou* officer, int corpsId, bool leavingForce) {
    if (officer == nullptr || !IsCorps(corpsId)) return;
    CGame& game = GetGameData();
    CGundan& corps = game.gundans[static_cast<std::size_t>(corpsId)];
    const int id = ReadOwnBushouId(officer);
    const int post = officer->GetPost();
    bool freed = false;
    if (corps.GetLeaderId() == id) {
        SetGundanLeader(corpsId, kNone);
        freed = freed || post == kPostGundanLeader;
    }
    for (std::size_t n = 0; n < corps.juushinId.size(); ++n)
        if (ReadBushouId(corps.juushinId[n]) == id) {
            corps.juushinId[n] = kNoId16;
            freed = freed || post == kPostGundanJuushin0 + static_cast<int>(n);
        }
    const int force = ReadRecordId(corps.forceId, CForce::kCount);
    if (leavingForce && force >= 0) {
        CForce& f = game.forces[static_cast<std::size_t>(force)];
        for (std::size_t n = 0; n < f.juushinId.size(); ++n)
            if (ReadBushouId(f.juushinId[n]) == id) {
                f.juushinId[n] = kNoId16;
                freed = freed || post == kPostForceJuushin0 + static_cast<int>(n);
            }
    }
    if (freed) officer->post = static_cast<std::uint8_t>(IsBushouTaishu(officer) ? kPostTaishu : kPostServing);
}

}  // namespace

void LeaveForceSeats(CBushou* officer) {
    if (officer != nullptr) LeaveSeats(officer, officer->GetGundanId(), true);
}
