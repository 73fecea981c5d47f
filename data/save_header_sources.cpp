// The slot header reads the running game's own records: the player record names his officer,
// whose corps names his force; the scenario record holds the mode; each city's corps names the
// force whose colour the slot's map shows. Every stored id is tested against its array and an id
// out of range reads as none, as everywhere else.
#include "data/save_header_sources.h"

#include <algorithm>

#include "data/bushou_kao.h"
#include "data/game.h"
#include "data/save_header.h"
#include "text/big5_text.h"
#include "text/text_getters.h"

namespace {

constexpr std::uint8_t kServing = 3;
constexpr std::uint8_t kInUnit = 4;
constexpr std::uint8_t kHeaderLocationKinds = 7;
constexpr std::uint8_t kHeaderPostCodes = 20;
constexpr std::uint8_t kLastTitleCode = 42;
constexpr int kBirthYearCap = 350;
constexpr int kServiceYearMin = -400;
constexpr int kServiceYearMax = 300;

template <class Array>
auto* At(Array& records, unsigned id) {
    return id < records.size() ? &records[id] : nullptr;
}

const CForce* ForceOfCorps(const CGame& game, std::uint8_t corpsId) {
    const CGundan* corps = At(game.gundans, corpsId);
    return corps == nullptr ? nullptr : At(game.forces, corps->forceId);
}

// The force's title text, or its ruler's name for a force without one.
void ForceTitle(const CForce& force, std::array<char, 10>& out) {
    out.fill('\0');
    const char* text = nullptr;
    if (force.titleCode <= kLastTitleCode) {
        text = GetKokugouName(force.titleCode);
    } else if (force.rulerId < CBushou::kCount) {
        text = GetBushouName(force.rulerId);
    }
    if (text != nullptr) (void)CopyBig5Text(out.data(), out.size(), text, out.size() - 1);
}

}  // namespace

bool GetSaveHeaderOfficer(const CGame& game, SaveHeaderOfficer& officer) {
    officer = SaveHeaderOfficer{};
    const CBushou* b = At(game.bushous, game.player.bushouId);
    if (b == nullptr) return false;

    if (const CForce* force = ForceOfCorps(game, b->gundanId)) {
        officer.forceId = static_cast<std::int16_t>(force - game.forces.data());
        officer.forceName = force->GetName();
        officer.forceColor = force->colorId < CForceColor::kCount ? force->colorId : kNoHeaderValue;
        ForceTitle(*force, officer.forceTitleText);
        officer.forceTitle = officer.forceTitleText.data();
    }
    officer.city = b->cityId < CCity::kCount ? b->cityId : kNoHeaderValue;
    officer.location = b->locationKind < kHeaderLocationKinds ? b->locationKind : kNoHeaderValue;
    officer.armyOrUnit = static_cast<std::uint16_t>(b->gunzeiOrButaiId);
    officer.officerId = static_cast<std::int16_t>(game.player.bushouId);
    officer.name = b->GetFullName();
    officer.faceId = static_cast<std::int16_t>(GetBushouKaoId(b, b->locationKind != kInUnit ? 1 : 0));
    officer.post = b->post < kHeaderPostCodes ? b->post : kNoHeaderValue;
    officer.money = game.player.money;

    const int year = game.GetYear();
    const int age = year - std::min<int>(b->birthYear, kBirthYearCap) + 1;
    officer.age = game.scenario.ageSwitch == 0 ? static_cast<std::uint16_t>(age) : 0;
    if (b->state == kServing) {
        const int start = std::clamp<int>(b->serviceStartYear, kServiceYearMin, kServiceYearMax);
        officer.serviceYears = static_cast<std::uint16_t>(year - start + 1);
    }
    return true;
}

std::int16_t GetSaveHeaderScenarioMode(const CGame& game) {
    const std::uint8_t mode = game.scenario.codeA;
    return mode <= 1 ? mode : kNoHeaderValue;
}

std::int16_t GetSaveHeaderCityColor(const CGame& game, std::size_t city) {
    if (city >= game.cities.size()) return kNoHeaderValue;
    const CForce* force = ForceOfCorps(game, game.cities[city].gundanId);
    return force != nullptr && force->colorId < CForceColor::kCount ? force->colorId : kNoHeaderValue;
}
