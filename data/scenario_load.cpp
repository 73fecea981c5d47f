#include "data/scenario_load.h"

#include <array>
#include <memory>
#include <mutex>
#include <vector>

#include "app/archive.h"
#include "app/archive_pack.h"
#include "app/data_archive.h"
#include "app/game_heap.h"
#include "app/xls_binary.h"
#include "data/battle_house_kind.h"
#include "data/battle_stage.h"
#include "data/behavior_plan.h"
#include "data/bushou.h"
#include "data/chikei.h"
#include "data/city.h"
#include "data/city_tech.h"
#include "data/content_ids.h"
#include "data/game.h"
#include "data/id_pair_reader.h"
#include "data/kao_set.h"
#include "text/message_manager.h"

namespace {

constexpr int kLastEntry = 2715;
constexpr int kBasePackEntry = 747;
constexpr int kContentPackEntry = 1338;
constexpr int kContentMessageEntry = 1538;
constexpr int kScenarioFlagCount = 100;
// Officers in state 5 hold this post while they are out of the world for good.
constexpr std::uint8_t kGonePost = 17;

// Reads every record of one table from its rows in order; a reader's failure (rows running out)
// leaves the rest to their readers, which clear them.
template <class Read>
void ReadRows(CArchive& rows, int count, Read read) {
    for (int i = 0; i < count; ++i) (void)read(rows, i);
}

// The records of a kind with an id member, cleared with their index as id.
template <class Array>
void ClearWithIds(Array& records, CArchive& empty) {
    for (std::size_t i = 0; i < records.size(); ++i) {
        records[i].id = static_cast<decltype(records[i].id)>(i);
        records[i].Clear();
        (void)records[i].SerializeExtra(empty);
    }
}

// What the tables are read for: a new game, which takes them as they are, or a saved game, whose
// stream is read over them.
enum class TablesFor : std::uint8_t { NewGame, SavedGame };

// A saved game's stream writes most of every officer's record again (his acquaintances and
// intimacy whole), and its resume works out all the relation marks anew.
OfficerRow OfficerRowFor(TablesFor tables) {
    return tables == TablesFor::SavedGame ? OfficerRow::UnderStream : OfficerRow::Whole;
}

// The records of a kind that a saved game's stream then writes whole, field by field, each one
// from index 0: before such a stream they need only their ids.
template <class Array>
void GiveIds(Array& records) {
    for (std::size_t i = 0; i < records.size(); ++i) records[i].id = static_cast<decltype(records[i].id)>(i);
}

// Clears the records with their ids, or only gives them their ids when a saved game's stream is
// to write them whole.
template <class Array>
void ClearUnlessStreamed(Array& records, CArchive& empty, TablesFor tables) {
    if (tables == TablesFor::SavedGame) {
        GiveIds(records);
    } else {
        ClearWithIds(records, empty);
    }
}

// Member readers: the record keeps the id the loader gives it.
template <class Array>
void ReadMemberRows(CArchive& rows, Array& records) {
    for (std::size_t i = 0; i < records.size(); ++i) {
        records[i].id = static_cast<decltype(records[i].id)>(i);
        (void)records[i].ReadScenarioRow(rows);
    }
}

void ReadTable(CGame& game, int item, CArchive& rows, TablesFor tables) {
    switch (item) {
        case 0:
            game.scenario.id = 0;
            (void)game.scenario.ReadScenarioRow(rows);
            break;
        case 1: ReadRows(rows, CCity::kCount, [&](CArchive& a, int i) { return ReadCityScenarioRecord(a, i, game.cities[i]); }); break;
        case 2: ReadMemberRows(rows, game.gates); break;
        case 3: ReadMemberRows(rows, game.towns); break;
        case 4: ReadMemberRows(rows, game.townKinds); break;
        case 5: {
            std::array<ForceAgreementPairs, CForce::kCount> pairs{};
            for (std::size_t i = 0; i < game.forces.size(); ++i) {
                game.forces[i].id = static_cast<decltype(game.forces[i].id)>(i);
                (void)game.forces[i].ReadScenarioRow(rows, &pairs[i]);
            }
            ApplyForceAgreementPairs(game.forces, pairs);
            break;
        }
        case 6: ReadMemberRows(rows, game.gundans); break;
        case 7:
            ReadRows(rows, CBushou::kCount,
                     [&](CArchive& a, int i) { return ReadBushouScenarioRecord(a, i, game.bushous[i], OfficerRowFor(tables)); });
            break;
        case 8: ReadMemberRows(rows, game.items); break;
        case 9: ReadMemberRows(rows, game.houses); break;
        case 10: ReadMemberRows(rows, game.heikas); break;
        case 11: ReadMemberRows(rows, game.tactics); break;
        case 12: ReadRows(rows, CChikei::kCount, [&](CArchive& a, int i) { return ReadChikeiScenarioRecord(a, i, game.chikeis[i]); }); break;
        case 13:
            ReadRows(rows, CBattleHouseKind::kCount,
                     [&](CArchive& a, int i) { return ReadBattleHouseKindScenarioRecord(a, i, game.battleHouseKinds[i]); });
            break;
        case 14:
            ReadRows(rows, CBehaviorPlan::kCount,
                     [&](CArchive& a, int i) { return ReadBehaviorPlanScenarioRecord(a, i, game.behaviorPlans[i]); });
            break;
        case 15: ReadMemberRows(rows, game.naiseiCombos); break;
        case 16: ReadMemberRows(rows, game.quests); break;
        case 17: ReadMemberRows(rows, game.kaikyuus); break;
        case 18: ReadMemberRows(rows, game.kizunas); break;
        case 19: ReadMemberRows(rows, game.forceColors); break;
        case 20: ReadRows(rows, CCityTech::kCount, [&](CArchive& a, int i) { return ReadCityTechScenarioRecord(a, i, game.cityTechs[i]); }); break;
        case 21: ReadMemberRows(rows, game.juushinSkills); break;
        case 22: ReadRows(rows, CKaoSet::kCount, [&](CArchive& a, int i) { return ReadKaoSetScenarioRecord(a, i, game.kaoSets[i]); }); break;
        case 23:
            ReadRows(rows, CBattleStage::kCount,
                     [&](CArchive& a, int i) { return ReadBattleStageScenarioRecord(a, i, game.battleStages[i]); });
            break;
        case 24: ReadMemberRows(rows, game.menshikis); break;
        case 25: ReadMemberRows(rows, game.ranks); break;
        case 26:
            for (int flag = 0; flag < kScenarioFlagCount; ++flag) {
                std::uint8_t set = 0;
                (void)rows.Transfer8(set);
                std::uint8_t& bits = game.state.scenarioFlagBits[static_cast<std::size_t>(flag / 8)];
                const auto bit = static_cast<std::uint8_t>(1u << (flag % 8));
                bits = set != 0 ? static_cast<std::uint8_t>(bits | bit) : static_cast<std::uint8_t>(bits & ~bit);
            }
            break;
        case 27: ReadRows(rows, CAlgoType::kCount, [&](CArchive& a, int i) { return ReadIdPairScenarioRecord(a, i, game.algoTypes[i]); }); break;
        case 28: ReadMemberRows(rows, game.formations); break;
        default: break;
    }
}

// The scenario packs read last, kept inflated, so that loading a game of the same scenario again
// reads its tables without inflating the entry anew. A kept pack is good while the archive has
// not been opened, closed or moved since it was read. Loads may come from the background reader
// as well as the main thread: the list is looked at under its lock, and a pack in use stays alive
// while a newer one replaces it.
class KeptPacks {
public:
    using Bytes = std::shared_ptr<const std::vector<std::uint8_t>>;

    Bytes Find(int entry, std::uint64_t opening) {
        const std::lock_guard<std::mutex> hold(lock_);
        for (std::size_t i = 0; i < kept_.size(); ++i) {
            if (kept_[i].bytes != nullptr && kept_[i].entry == entry && kept_[i].opening == opening) {
                // The one found goes first, so that the other is the one given up next.
                if (i != 0) std::swap(kept_[0], kept_[i]);
                return kept_[0].bytes;
            }
        }
        return nullptr;
    }

    void Keep(int entry, std::uint64_t opening, Bytes bytes) {
        const std::lock_guard<std::mutex> hold(lock_);
        for (std::size_t i = kept_.size() - 1; i > 0; --i) kept_[i] = std::move(kept_[i - 1]);
        kept_[0] = Pack{entry, opening, std::move(bytes)};
    }

private:
    struct Pack {
        int entry = -1;
        std::uint64_t opening = 0;
        Bytes bytes;
    };
    std::mutex lock_;
    std::array<Pack, 2> kept_{};  // a game's scenario and the encyclopaedia's scenario 0
};

KeptPacks& GetKeptPacks() {
    static KeptPacks packs;
    return packs;
}

// The inflated pack of the entry, from the kept ones or loaded (and kept) now. Loose entries
// live in files of their own, which the archive's opening does not cover: they are loaded
// every time.
KeptPacks::Bytes ScenarioPack(int entry) {
    const bool keepable = entry < kPackedEntryCount;
    const std::uint64_t opening = DataArchiveOpening();
    if (keepable) {
        if (KeptPacks::Bytes kept = GetKeptPacks().Find(entry, opening)) return kept;
    }
    // Loose entries are stored as compressed images and arrive inflated.
    std::uint32_t size = 0;
    void* pack = LoadArchiveData(entry, &size);
    if (pack == nullptr) return nullptr;
    const auto* first = static_cast<const std::uint8_t*>(pack);
    auto bytes = std::make_shared<const std::vector<std::uint8_t>>(first, first + size);
    GameHeapFree(pack);
    if (keepable) GetKeptPacks().Keep(entry, opening, bytes);
    return bytes;
}

bool ReadTables(const void* pack, std::size_t size, TablesFor tables) {
    CArchivePack view;
    if (pack == nullptr || !view.Adopt(const_cast<void*>(pack), size, nullptr, false) ||
        view.GetCount() < static_cast<std::uint32_t>(kScenarioTableCount)) {
        return false;
    }
    CGame& game = GetGameData();
    const std::uint8_t none = 0;
    CArchive empty;
    (void)empty.OpenReadOnly(ArchiveMode::Read, 0, &none);
    for (int item = 0; item < kScenarioTableCount; ++item) {
        CXLSBinary table;
        (void)table.XlsAttach(view.GetItem(static_cast<std::uint32_t>(item)), view.GetItemSize(static_cast<std::uint32_t>(item)));
        CArchive rows;
        const std::uint32_t bytes = std::uint32_t{table.RowCount()} * table.RowStride();
        // A table that does not attach reads as no rows: its records are cleared by their readers.
        if (table.RowBlock() == nullptr || !rows.OpenReadOnly(ArchiveMode::Read, bytes, table.RowBlock())) {
            (void)rows.OpenReadOnly(ArchiveMode::Read, 0, &none);
        }
        ReadTable(game, item, rows, tables);
        if (item == 13) {
            // The armies are cleared before every stream: clearing one gives its path back to the
            // pool, and the stream's paths take theirs in turn from a pool that holds none.
            if (tables == TablesFor::SavedGame) {
                // The stream writes every other field of an army record whole.
                GiveIds(game.gunzeis);
                for (CGunzei& army : game.gunzeis) army.path.Release();
            } else {
                ClearWithIds(game.gunzeis, empty);
            }
            ClearUnlessStreamed(game.butais, empty, tables);
            ClearUnlessStreamed(game.ninmujous, empty, tables);
            ClearUnlessStreamed(game.battleBases, empty, tables);
            ClearUnlessStreamed(game.bushouBehaviors, empty, tables);
        }
    }
    ClearWithIds(game.skills, empty);
    ClearWithIds(game.battleButais, empty);
    ClearUnlessStreamed(game.jishous, empty, tables);
    game.socialRecord.id = 0;
    game.socialRecord.Clear();
    game.scenarioFlow.Clear();
    ClearUnlessStreamed(game.bushouStrs, empty, tables);
    return true;
}

bool LoadTables(int n, TablesFor tables) {
    const int packEntry = ScenarioPackEntry(n);
    const int messageEntry = ScenarioMessageEntry(n);
    if (n < 0 || packEntry > kLastEntry || messageEntry > kLastEntry) return false;
    SwitchMessageSet(messageEntry);
    const KeptPacks::Bytes pack = ScenarioPack(packEntry);
    return pack != nullptr && ReadTables(pack->data(), pack->size(), tables);
}

}  // namespace

int ScenarioPackEntry(int n) { return IsAdditionalScenarioId(n) ? n + kContentPackEntry : n + kBasePackEntry; }

int ScenarioMessageEntry(int n) { return IsAdditionalScenarioId(n) ? n + kContentMessageEntry : kMessageSetEntry; }

bool ReadScenarioTables(const void* pack, std::size_t size) { return ReadTables(pack, size, TablesFor::NewGame); }

bool LoadScenarioData(int n) { return LoadTables(n, TablesFor::NewGame); }

bool LoadScenarioDataForSavedGame(int n) { return LoadTables(n, TablesFor::SavedGame); }

void RebuildRuntimeLists() {
    CGame& game = GetGameData();
    const auto refill = [](auto& list, const auto& records) {
        list.Clear();
        for (const auto& record : records) {
            if (record.IsValid()) (void)list.Add(static_cast<std::uint16_t>(record.id));
        }
    };
    refill(game.cityList, game.cities);
    refill(game.gateList, game.gates);
    refill(game.townList, game.towns);
    refill(game.forceList, game.forces);
    refill(game.corpsList, game.gundans);
    game.officerList.Clear();
    for (const CBushou& officer : game.bushous) {
        if (!officer.IsValid()) continue;
        if (officer.state <= 4 || (officer.state == 5 && officer.post != kGonePost)) (void)game.officerList.Add(officer.id);
    }
    refill(game.itemList, game.items);
    refill(game.heikaList, game.heikas);
    refill(game.tacticsList, game.tactics);
    refill(game.questList, game.quests);
}
