#include "rules/provisional_rules.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

#include "data/game.h"
#include "rules/bushou_getters.h"
#include "rules/bushou_identity.h"
#include "rules/bonds.h"
#include "rules/record_ids.h"
#include "text/big5_text.h"
#include "text/text_getters.h"

namespace {

constexpr int kBondSlots = 6;

// The default texts of the four ability columns.
constexpr const char* kAbilityHeaders[4] = {"LEA", "WAR", "INT", "POL"};

ProvisionalStrategyScreenCalls g_strategyScreenCalls;

// The bond slot of a that names b, else the first free one; -1 when all hold other bonds.
int BondSlotFor(const CBushou& a, int partner) {
    for (int n = 0; n < kBondSlots; ++n)
        if (ReadBushouId(a.kizunaPartnerId[static_cast<std::size_t>(n)]) == partner) return n;
    for (int n = 0; n < kBondSlots; ++n)
        if (ReadBushouId(a.kizunaPartnerId[static_cast<std::size_t>(n)]) < 0 ||
            a.kizunaId[static_cast<std::size_t>(n)] >= CKizuna::kCount)
            return n;
    return -1;
}

void WriteBond(CBushou& a, int partner, int kizunaId) {
    const int slot = BondSlotFor(a, partner);
    if (slot < 0) return;
    a.kizunaPartnerId[static_cast<std::size_t>(slot)] = static_cast<std::int16_t>(partner);
    a.kizunaId[static_cast<std::size_t>(slot)] = static_cast<std::uint8_t>(kizunaId);
}

}  // namespace


const char* ProvisionalGetBushouColumnHeader(int column) {
    const int ability = column - 30;
    return ability >= 0 && ability < 4 ? kAbilityHeaders[ability] : "";
}

void SetBushouNinmujou(CBushou* officer, int letterId, bool /*notice*/, bool /*flagA*/, bool /*flagB*/) {
    if (officer == nullptr) return;
    CGame& game = GetGameData();
    const int own = ReadOwnBushouId(officer);
    const int old = officer->GetNinmujouId();
    if (old >= 0) {
        // He leaves every slot of the letter that names him.
        CNinmujou& letter = game.ninmujous[static_cast<std::size_t>(old)];
        for (std::int16_t& slot : letter.bushouId)
            if (ReadBushouId(slot) == own) slot = -1;
    }
    officer->ninmujouId = -1;
    if (static_cast<unsigned>(letterId) < CNinmujou::kCount) {
        officer->ninmujouId = static_cast<std::int16_t>(letterId);
        game.ninmujous[static_cast<std::size_t>(letterId)].bushouId[0] = static_cast<std::int16_t>(own);
    }
}

void FormBushouKizuna(CBushou* a, CBushou* b, int kizunaId) {
    const int idA = ReadOwnBushouId(a);
    const int idB = ReadOwnBushouId(b);
    if (idA < 0 || idB < 0 || idA == idB || static_cast<unsigned>(kizunaId) >= CKizuna::kCount) return;
    WriteBond(*a, idB, kizunaId);
    WriteBond(*b, idA, kizunaId);
    // The player's officer keeps his bonds in the player record's regard bytes.
    CPlayer& player = GetGameData().player;
    const int other = IsPlayerBushouRecord(a) ? idB : IsPlayerBushouRecord(b) ? idA : -1;
    if (other >= 0 && static_cast<std::size_t>(other) < player.kizunaWithPlayer.size())
        player.kizunaWithPlayer[static_cast<std::size_t>(other)] = static_cast<std::uint8_t>(kizunaId);
}

void TryFormBushouKizuna(CBushou* a, CBushou* b, int kizunaId) {
    if (static_cast<unsigned>(kizunaId) >= CKizuna::kCount) return;
    const int present = GetBushouKizunaId(a, b);
    const CGame& game = GetGameData();
    if (present >= 0 && present < CKizuna::kCount &&
        game.kizunas[static_cast<std::size_t>(present)].bondGrade >=
            game.kizunas[static_cast<std::size_t>(kizunaId)].bondGrade)
        return;
    FormBushouKizuna(a, b, kizunaId);
}

void ProvisionalNotifyBehaviorEnded(int /*officerId*/) { ++g_strategyScreenCalls.behaviorEnded; }
void ProvisionalPauseAndRefreshStrategyScreen() { ++g_strategyScreenCalls.pauseAndRefresh; }
void ProvisionalUpdateMainLineNavi() { ++g_strategyScreenCalls.mainLineNavi; }
ProvisionalStrategyScreenCalls& GetProvisionalStrategyScreenCalls() { return g_strategyScreenCalls; }
