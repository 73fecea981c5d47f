#include "data/save_stream.h"

#include <array>
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "app/archive.h"
#include "app/game_heap.h"
#include "data/game.h"
#include "data/save_check.h"
#include "data/save_version.h"
#include "march/march_save.h"

namespace {

using SectionContent = bool (*)(CGame& game, CArchive& archive);

template <class Record>
bool TransferRecord(Record& record, CArchive& archive) {
    return record.Serialize(archive) && !archive.Failed();
}

// Every record of an array, from index 0.
template <auto Member>
bool TransferArray(CGame& game, CArchive& archive) {
    for (auto& record : game.*Member) {
        if (!TransferRecord(record, archive)) return false;
    }
    return true;
}

template <auto Member>
bool TransferSingle(CGame& game, CArchive& archive) {
    return TransferRecord(game.*Member, archive);
}

// The officers: each one's intimacy, a thousand bytes, lands in lines that lie a whole record
// apart; the next officer's are asked for while this one is read.
bool TransferOfficers(CGame& game, CArchive& archive) {
    auto& officers = game.bushous;
    const bool reading = archive.IsReading();
    for (std::size_t n = 0; n < officers.size(); ++n) {
        if (reading && n + 1 < officers.size()) PrefetchRelationRow<true>(officers[n + 1].intimacy.data());
        if (!TransferRecord(officers[n], archive)) return false;
    }
    return true;
}

bool TransferGameState(CGame& game, CArchive& archive) { return TransferRecord(game, archive); }

// The terrain kinds carry nothing, but every one of them must be in use.
bool TransferChikei(CGame& game, CArchive& archive) {
    for (CChikei& record : game.chikeis) {
        if (!record.IsValid() || !TransferRecord(record, archive)) return false;
    }
    return true;
}

bool TransferPlaces(CGame&, CArchive& archive) { return SerializePlaceFuncSection(archive); }
bool TransferArmies(CGame&, CArchive& archive) { return SerializeGunzeiFuncSection(archive); }
bool TransferBattlefields(CGame&, CArchive& archive) { return SerializeBattlefieldManager(archive); }
bool TransferNothing(CGame&, CArchive&) { return true; }

struct SaveSection {
    const char* tag;
    SectionContent content;
    bool tagOnly;  // the records of the section move no bytes
    // The part of the load's check that the section's records complete, if any.
    bool checked = false;
    LoadCheckPart check = LoadCheckPart::State;
};

constexpr bool kChecked = true;

constexpr std::array<SaveSection, kSaveSectionCount> kSections = {{
    {"Game", &TransferGameState, false},
    {"Scenario", &TransferSingle<&CGame::scenario>, true},
    {"Player", &TransferSingle<&CGame::player>, false, kChecked, LoadCheckPart::State},
    {"City", &TransferArray<&CGame::cities>, false, kChecked, LoadCheckPart::Cities},
    {"Gate", &TransferArray<&CGame::gates>, false, kChecked, LoadCheckPart::Gates},
    {"Town", &TransferArray<&CGame::towns>, false, kChecked, LoadCheckPart::Towns},
    {"TownKind", &TransferArray<&CGame::townKinds>, true},
    {"Force", &TransferArray<&CGame::forces>, false, kChecked, LoadCheckPart::Forces},
    {"Gundan", &TransferArray<&CGame::gundans>, false, kChecked, LoadCheckPart::Corps},
    {"Bushou", &TransferOfficers, false, kChecked, LoadCheckPart::Officers},
    {"Item", &TransferArray<&CGame::items>, false, kChecked, LoadCheckPart::Items},
    {"Gunzei", &TransferArray<&CGame::gunzeis>, false, kChecked, LoadCheckPart::Armies},
    {"Butai", &TransferArray<&CGame::butais>, false, kChecked, LoadCheckPart::Units},
    {"BattleButai", &TransferArray<&CGame::battleButais>, false},
    {"Ninmujou", &TransferArray<&CGame::ninmujous>, false, kChecked, LoadCheckPart::Letters},
    {"ForceColor", &TransferArray<&CGame::forceColors>, true},
    {"House", &TransferArray<&CGame::houses>, true},
    {"Heika", &TransferArray<&CGame::heikas>, true},
    {"Tactics", &TransferArray<&CGame::tactics>, true},
    {"Chikei", &TransferChikei, true},
    {"BattleHouseKind", &TransferArray<&CGame::battleHouseKinds>, false, kChecked, LoadCheckPart::BuildingKinds},
    {"BattleBase", &TransferArray<&CGame::battleBases>, false},
    {"Battle", &TransferSingle<&CGame::battle>, false},
    {"BattleStage", &TransferArray<&CGame::battleStages>, true},
    {"BushouBehavior", &TransferArray<&CGame::bushouBehaviors>, false, kChecked, LoadCheckPart::Actions},
    {"BehaviorPlan", &TransferArray<&CGame::behaviorPlans>, true},
    {"NaiseiCombo", &TransferArray<&CGame::naiseiCombos>, true},
    {"Quest", &TransferArray<&CGame::quests>, true},
    {"Kaikyuu", &TransferArray<&CGame::kaikyuus>, true},
    {"KaoSet", &TransferArray<&CGame::kaoSets>, true},
    {"Menshiki", &TransferArray<&CGame::menshikis>, true},
    {"Rank", &TransferArray<&CGame::ranks>, true},
    {"Kizuna", &TransferArray<&CGame::kizunas>, true},
    {"CityTech", &TransferArray<&CGame::cityTechs>, true},
    {"JuushinSkill", &TransferArray<&CGame::juushinSkills>, true},
    {"Skill", &TransferArray<&CGame::skills>, true},
    {"Formation", &TransferArray<&CGame::formations>, true},
    {"Jishou", &TransferArray<&CGame::jishous>, false},
    {"SocialRecord", &TransferSingle<&CGame::socialRecord>, false},
    {"ScenarioFlow", &TransferSingle<&CGame::scenarioFlow>, false},
    {"BushouStr", &TransferArray<&CGame::bushouStrs>, false},
    {"AlgoType", &TransferArray<&CGame::algoTypes>, false},
    {"PlaceFunc", &TransferPlaces, false},
    {"GunzeiFunc", &TransferArmies, false},
    {"Battlefield", &TransferBattlefields, false},
    {"End", &TransferNothing, true},
}};

// The "Patch1" block. A reader that finds another tag there leaves both values at 0.
bool TransferPatch1(CGame& game, CArchive& archive) {
    AlignArchive(archive);
    if (!TransferSectionTag(archive, kPatch1Tag)) {
        if (!archive.IsReading()) return false;
        game.player.patchWordA = 0;
        game.player.patchWordB = 0;
        return true;
    }
    archive.Transfer16(game.player.patchWordA);
    archive.Transfer16(game.player.patchWordB);
    AlignArchive(archive);
    return !archive.Failed();
}

// A block of the game heap that goes back when it leaves scope.
class StreamHeapBlock {
public:
    explicit StreamHeapBlock(std::size_t size, std::size_t alignment = 16) : bytes_(GameHeapAlloc(alignment, size)) {}
    ~StreamHeapBlock() { GameHeapFree(bytes_); }
    StreamHeapBlock(const StreamHeapBlock&) = delete;
    StreamHeapBlock& operator=(const StreamHeapBlock&) = delete;
    [[nodiscard]] void* Get() const { return bytes_; }

private:
    void* bytes_;
};

// A byte copy of the game data, to be put back whole. Every record is plain data held in place
// (fixed arrays and values, the virtual table pointer of its class, references to the map
// objects in static storage; nothing it owns elsewhere), and the copy goes back over the very
// same objects, so the bytes are all of it, but for what no stream writes and the records hold
// only while the game runs: each officer's relation marks and each city's officer lists, which
// are 40% of the game's bytes and stay as they are through any load. Visits each range of bytes
// that is kept, as (offset from the game's start, size), in address order.
template <typename Visit>
void ForEachKeptRange(const CGame& game, const Visit& visit) {
    const auto* start = reinterpret_cast<const std::uint8_t*>(&game);
    std::size_t at = 0;
    const auto skip = [&](const void* from, std::size_t size) {
        const auto offset = static_cast<std::size_t>(static_cast<const std::uint8_t*>(from) - start);
        assert(offset >= at && offset + size <= sizeof(CGame));
        if (offset > at) visit(at, offset - at);
        at = offset + size;
    };
    // The cities lie before the officers.
    for (const CCity& city : game.cities) skip(city.officerLists.data(), sizeof(city.officerLists));
    for (const CBushou& officer : game.bushous) skip(officer.intimacyMark.Storage(), CRelationMarkRow::kStorageSize);
    if (at < sizeof(CGame)) visit(at, sizeof(CGame) - at);
}

void KeepGameBytes(void* kept, const CGame& game) {
    auto* to = static_cast<std::uint8_t*>(kept);
    const auto* from = reinterpret_cast<const std::uint8_t*>(&game);
    ForEachKeptRange(game, [&](std::size_t offset, std::size_t size) { std::memcpy(to + offset, from + offset, size); });
}

void RestoreGameBytes(CGame& game, const void* kept) {
    auto* to = reinterpret_cast<std::uint8_t*>(&game);
    const auto* from = static_cast<const std::uint8_t*>(kept);
    ForEachKeptRange(game, [&](std::size_t offset, std::size_t size) { std::memcpy(to + offset, from + offset, size); });
}

// The whole stream; with `checkEach`, every section's records pass their part of the load's
// check as soon as they are read.
bool TransferStream(CGame& game, CArchive& archive, bool checkEach) {
    AlignArchive(archive);
    std::int32_t version = kCurrentSaveVersion;
    archive.Transfer32(version);
    if (archive.Failed()) return false;
    if (archive.IsReading()) LoadedSaveVersion = version;

    for (const SaveSection& section : kSections) {
        AlignArchive(archive);
        if (!TransferSectionTag(archive, section.tag)) return false;
        if (!section.content(game, archive) || archive.Failed()) return false;
        if (checkEach && section.checked && !CheckLoadedPart(game, section.check)) return false;
    }
    return TransferPatch1(game, archive);
}

// Every part of the check is some section's, once.
constexpr bool EveryCheckPartOnce() {
    std::array<int, kLoadCheckPartCount> seen{};
    for (const SaveSection& section : kSections)
        if (section.checked) ++seen[static_cast<std::size_t>(section.check)];
    for (const int count : seen)
        if (count != 1) return false;
    return true;
}
static_assert(EveryCheckPartOnce(), "each part of the load's check follows one section");

bool ReadStream(CGame& game, const void* buffer, std::uint32_t size) {
    CArchive archive;
    if (!archive.OpenReadOnly(ArchiveMode::Read, size, buffer)) return false;
    return TransferStream(game, archive, true);
}

}  // namespace

const char* SaveSectionTag(std::uint32_t index) { return index < kSections.size() ? kSections[index].tag : nullptr; }

bool IsTagOnlySection(std::uint32_t index) { return index < kSections.size() && kSections[index].tagOnly; }

bool SerializeGame(CGame& game, CArchive& archive) { return TransferStream(game, archive, false); }

bool SaveGameToBuffer(void* buffer, std::uint32_t size) {
    CArchive archive;
    if (!archive.Open(ArchiveMode::Write, size, buffer)) return false;
    // A save always has the current layout, also right after an older game was read.
    const std::int32_t loadedVersion = LoadedSaveVersion;
    LoadedSaveVersion = kCurrentSaveVersion;
    const bool written = SerializeGame(GetGameData(), archive);
    LoadedSaveVersion = loadedVersion;
    return written;
}

namespace {

// A walk that would resume at no handler is a finished walk: the next cycle starts afresh.
void EndWalkWithNoHandler(CGame& game) {
    if (game.state.ForceWalkHandler >= CGame::kForceWalkHandlers) game.state.ForceWalkBudget = 0;
}

}  // namespace

bool ReadGameFromBufferUnkept(const void* buffer, std::uint32_t size) {
    if (buffer == nullptr) return false;
    CGame& game = GetGameData();
    const std::int32_t loadedVersion = LoadedSaveVersion;
    if (!ReadStream(game, buffer, size)) {
        LoadedSaveVersion = loadedVersion;
        return false;
    }
    EndWalkWithNoHandler(game);
    return true;
}

bool LoadGameFromBuffer(const void* buffer, std::uint32_t size) {
    if (buffer == nullptr) return false;
    CGame& game = GetGameData();

    // Everything a stream writes, as it is now, so that a stream that fails part-way can be
    // undone: the game data, the map sections' states and the loaded version.
    StreamHeapBlock kept(sizeof(CGame), alignof(CGame) > 16 ? alignof(CGame) : 16);
    if (kept.Get() == nullptr) return false;
    KeepGameBytes(kept.Get(), game);
    KeepMarchSaveState();
    const std::int32_t loadedVersion = LoadedSaveVersion;

    // A stream whose records name records that do not exist is refused like a damaged one: each
    // section's records are checked (CheckLoadedGame, part by part) as soon as they are read.
    const bool loaded = ReadStream(game, buffer, size);
    if (!loaded) {
        RestoreGameBytes(game, kept.Get());
        RestoreMarchSaveState();
        LoadedSaveVersion = loadedVersion;
        return false;
    }
    EndWalkWithNoHandler(game);
    return true;
}
