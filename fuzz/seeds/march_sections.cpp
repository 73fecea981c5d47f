// Place and army sections of the demo map: empty, and with four armies launched by the march's
// own launch (marching toward a city, a place and another army, and one halted at its own node)
// after a few hours of marching, whole and cut short inside the army section; and one place
// whose army list claims more entries than the bytes hold; and the marching armies with a
// battlefield between two of them (the battle mode's) and a town battlefield.
#include <cstdint>
#include <string>

#include "fuzz/seed_writer.h"
#include "fuzz/seeds/march_world.h"
#include "march/army_launch.h"
#include "march/battlefield.h"
#include "march/march_hour.h"
#include "march/road_graph.h"

namespace {

bool Write(zorel::fuzz::SeedSink& sink) {
    using zorel::fuzz::WriteMarchSections;
    if (!zorel::fuzz::SetUpMarchWorld()) return false;
    const std::string empty = WriteMarchSections();
    if (empty.size() < 8) return false;
    sink.Add("empty", empty.data(), empty.size());
    std::string claims = empty;
    claims[0] = '\xE7';
    claims[1] = '\x03';  // a thousand contacts in the first place
    sink.Add("place-list-too-long", claims.data(), claims.size());

    CGame& game = GetGameData();
    auto launch = [&](std::uint16_t army, std::uint32_t node, const STargetRef& target) {
        return LaunchGunzeiAtNode(&game.gunzeis[army], GetNodeElementIndex(GetNode(node)), target) != nullptr;
    };
    bool ok = launch(1, 0, STargetRef::Node(GetNode(8))) && launch(2, 3, STargetRef::Place(GetPlaceFunc(5))) &&
              launch(3, 8, STargetRef::Army(GetGunzeiFunc(1))) && launch(4, 1, STargetRef::Node(GetNode(1)));
    for (int h = 0; ok && h < 6; ++h) UpdateMapArmiesHourly();
    const std::string marching = WriteMarchSections();
    ok = ok && !marching.empty();
    if (ok) {
        sink.Add("marching", marching.data(), marching.size());
        const std::size_t cut = empty.size() - 1000u * 44u + 3u * 44u + 20u;
        sink.Add("marching-cut", marching.data(), cut);
        CBattlefieldManager& fields = GetBattlefieldManager();
        CBattlefield* field = fields.OpenBattlefield(0);
        CBattlefield* town = fields.OpenBattlefield(-1);
        ok = field != nullptr && town != nullptr;
        if (ok) {
            field->AddMember(GetGunzeiFunc(1), 0);
            field->AddMember(GetGunzeiFunc(2), 1);
            field->flags |= CBattlefield::kFlagWarMode;
            town->flags |= CBattlefield::kFlagTown;
            town->AddMember(GetGunzeiFunc(3), 1);
            const std::string battles = WriteMarchSections();
            ok = !battles.empty();
            sink.Add("battles", battles.data(), battles.size());
        }
    }
    RebuildMarchState();
    ReleaseStageIndexes();
    ReleaseStageNodeFile();
    return ok;
}

}  // namespace

ZOREL_FUZZ_SEEDS(march_sections, Write)
