// The save section "Battlefield": the active battlefields in order, each with its battle record
// id, its flags and its members (side and army index).
#include "app/archive.h"
#include "data/battle_base.h"
#include "march/battlefield.h"
#include "march/gunzei_func.h"

namespace {

// Bytes of an entry before its members: 2 for the record id, 4 for the flags, 4 for the member
// count. A member takes 3: 1 for the side, 2 for the army index.
constexpr std::uint32_t kEntryBytes = 10;
constexpr std::uint32_t kMemberBytes = 3;
constexpr std::uint16_t kNone = 0xFFFF;

}  // namespace

SBattlefieldMember* CBattlefieldManager::AppendNode(CBattlefield& battlefield, CGunzeiFunc* army, int side) {
    SBattlefieldMember* node = freeNodes_;
    if (node == nullptr) return nullptr;
    // The free list moves on before node->next is cleared below, or the rest of the pool would be
    // lost.
    freeNodes_ = node->next;
    node->army = army;
    // A side other than 1 is stored as 0, so a saved 2 becomes 0.
    node->side = side == 1 ? 1 : 0;
    node->next = nullptr;
    SMemberList& list = ListOf(battlefield);
    (list.tail != nullptr ? list.tail->next : list.head) = node;
    list.tail = node;
    ++list.count;
    return node;
}

bool CBattlefieldManager::Serialize(CArchive& archive) {
    if (!archive.IsReading()) {
        // Without pools a count of 0 is still written, though the result is false.
        std::uint32_t count = IsSetUp() ? static_cast<std::uint32_t>(activeCount_) : 0;
        archive.Transfer32(count);
        if (!IsSetUp()) return false;
        for (CBattlefield* b = activeHead_; b != nullptr && !archive.Failed(); b = b->next) {
            std::uint16_t record = b->battleBaseId >= 0 ? static_cast<std::uint16_t>(b->battleBaseId) : kNone;
            std::uint32_t flags = b->flags;
            std::uint32_t members = static_cast<std::uint32_t>(b->CountMembers());
            archive.Transfer16(record);
            archive.Transfer32(flags);
            archive.Transfer32(members);
            for (SBattlefieldMember* m = b->GetFirstMember(); m != nullptr; m = m->next) {
                std::uint8_t side = m->side;
                std::uint16_t army = m->army != nullptr ? m->army->GetIndex() : kNone;
                archive.Transfer8(side);
                archive.Transfer16(army);
            }
        }
        return !archive.Failed();
    }
    std::uint32_t count = 0;
    archive.Transfer32(count);
    if (!IsSetUp()) return false;
    // A count that the bytes left cannot hold fails the load before anything is read.
    if (archive.Failed() || count > archive.Remaining() / kEntryBytes) {
        archive.Fail();
        return false;
    }
    for (std::uint32_t i = 0; i < count && !archive.Failed(); ++i) {
        std::uint16_t record = kNone;
        std::uint32_t flags = 0;
        std::uint32_t members = 0;
        archive.Transfer16(record);
        archive.Transfer32(flags);
        archive.Transfer32(members);
        if (archive.Failed() || members > archive.Remaining() / kMemberBytes) {
            archive.Fail();
            break;
        }
        CBattlefield* battlefield = TakeFree();
        if (battlefield != nullptr) {
            battlefield->battleBaseId = record < CBattleBase::kCount ? static_cast<std::int16_t>(record) : -1;
            battlefield->flags = flags | CBattlefield::kFlagInUse;
            // The order is not saved, so it is rebuilt here, after the record id is set.
            battlefield->BuildUnitOrder();
            // The current battlefield is known only by this flag; if several entries carry it, the
            // last one loaded wins.
            if ((flags & CBattlefield::kFlagWarMode) != 0) current_ = battlefield;
        }
        for (std::uint32_t m = 0; m < members && !archive.Failed(); ++m) {
            std::uint8_t side = 0;
            std::uint16_t army = kNone;
            archive.Transfer8(side);
            archive.Transfer16(army);
            // With no free battlefield the members are still read and dropped, so that the next
            // entry starts at its own first byte.
            if (archive.Failed() || battlefield == nullptr) continue;
            (void)AppendNode(*battlefield, army < CGunzeiFunc::kCount ? GetGunzeiFunc(army) : nullptr, side);
        }
    }
    // After a failure the battlefields already filled are not taken back here; Discard does that.
    return !archive.Failed();
}
