/*
 * Owns the single CGame object and manages its state block: defaults, scenario start, save order
 * and a few range-checked accessors. The object is built on first use in static storage, and its
 * address is published in an atomic pointer. ResetGameData rebuilds it in that same storage. A
 * flag and a thread id record when a job owns the records and on which thread it runs.
 */
#include "data/game.h"

#include <algorithm>
#include <atomic>
#include <cassert>
#include <cstddef>
#include <new>
#include <thread>

#include "app/archive.h"
#include "data/relation_mark_row.h"

namespace {

template <typename T, std::size_t N>
void Transfer(CArchive& archive, std::array<T, N>& values) {
    TransferRun(archive, values);
}

bool IsWriting(const CArchive& archive) {
    return archive.Mode() == ArchiveMode::Write || archive.Mode() == ArchiveMode::WriteSwapped;
}

// Owns the storage of the game data. Built on first use (a function-local static), so the
// game data lives in static storage and its destruction runs at exit.
class GameDataHolder {
public:
    // The pointer is published only after CGame is complete. CGame's constructor must not reach
    // Holder() itself, since that would re-enter the initialisation of the static.
    GameDataHolder() : game_(new (storage_) CGame) { game_data_detail::g_game.store(game_, std::memory_order_release); }
    ~GameDataHolder() {
        // The pointer is withdrawn before the destructor runs, so later readers find null instead
        // of a dying object.
        game_data_detail::g_game.store(nullptr, std::memory_order_release);
        game_->~CGame();
    }
    GameDataHolder(const GameDataHolder&) = delete;
    GameDataHolder& operator=(const GameDataHolder&) = delete;

    CGame& Get() { return *game_; }
    void Rebuild() {
        game_->~CGame();
        // The new object takes the same address, so the published pointer stays right without
        // another store. No other thread may be using the game data between the two steps.
        game_ = new (storage_) CGame;
    }

private:
    alignas(CGame) std::byte storage_[sizeof(CGame)];
    CGame* game_;
};

GameDataHolder& Holder() {
    static GameDataHolder holder;
    return holder;
}

}  // namespace

CGame::CGame() { ClearState(); }

CGame::~CGame() = default;

RecordKind CGame::GetKind() const { return RecordKind::Game; }

bool CGame::IsValid() const { return true; }

namespace {

template <typename T, std::size_t N>
void ClearEach(std::array<T, N>& records) {
    // Calls Clear on records that stay in place; the arrays never change size.
    for (T& record : records) record.Clear();
}

}  // namespace

void CGame::Clear() {
    // This also wipes the scenario flag bits, which BeginScenario takes care to keep.
    ClearState();
    scenario.Clear();
    player.Clear();
    ClearEach(cities);
    ClearEach(gates);
    ClearEach(towns);
    ClearEach(townKinds);
    ClearEach(forces);
    ClearEach(gundans);
    ClearEach(bushous);
    ClearEach(items);
    ClearEach(gunzeis);
    ClearEach(butais);
    ClearEach(battleButais);
    ClearEach(ninmujous);
    ClearEach(forceColors);
    ClearEach(houses);
    ClearEach(heikas);
    ClearEach(tactics);
    ClearEach(chikeis);
    ClearEach(battleHouseKinds);
    ClearEach(battleBases);
    battle.Clear();
    ClearEach(battleStages);
    ClearEach(bushouBehaviors);
    ClearEach(behaviorPlans);
    ClearEach(naiseiCombos);
    ClearEach(quests);
    ClearEach(kaikyuus);
    ClearEach(kaoSets);
    ClearEach(menshikis);
    ClearEach(ranks);
    ClearEach(kizunas);
    ClearEach(cityTechs);
    ClearEach(juushinSkills);
    ClearEach(skills);
    ClearEach(formations);
    ClearEach(jishous);
    socialRecord.Clear();
    scenarioFlow.Clear();
    ClearEach(bushouStrs);
    ClearEach(algoTypes);
    cityList.Clear();
    gateList.Clear();
    townList.Clear();
    forceList.Clear();
    corpsList.Clear();
    officerList.Clear();
    itemList.Clear();
    heikaList.Clear();
    tacticsList.Clear();
    questList.Clear();
}

void CGame::ClearState() {
    // Zeroes the whole block first; the lines below set just the fields whose default is not zero.
    // A new field that needs another default must be added here.
    state = GameStateBlock{};
    state.scenarioNo = kNoId8;
    state.stateVersion = kStateVersion;
    state.speed = 1;
    state.specialOfficerId = 942;
    state.offeredItemId.fill(kNoId16);
    state.miscWords[kDesignatedItemWord] = kNoId16;
    state.miscWords[kDesignatedItemOfficerWord] = kNoId16;
    state.miscBytes[kDesignatedItemCounterByte] = kNoId8;
    state.coalitionTargetForce = kNoId8;
    state.coalitionLeaderForce = kNoId8;
    state.ForceWalkOrder.fill(kNoId8);
    state.actionOrder.fill(kNoId16);
    state.relationMark.fill(kNoId16);
    // With -1 as the newest entry, the first NextJishouIndex call returns 0.
    state.jishouNewest = -1;
}

// Needs the scenario record loaded beforehand, because the special officer and the options are
// taken from it.
void CGame::BeginScenario(int n, int startYear, int startMonth) {
    constexpr int kScenarioLimit = 100;
    constexpr int kYearMin = -400;
    constexpr int kYearMax = 350;
    constexpr int kMonthLimit = 12;
    constexpr int kFirstSpecialOfficer = 940;
    constexpr int kLastSpecialOfficer = 942;

    // The flag bits are saved across ClearState, so they carry over into the new scenario.
    const auto flags = state.scenarioFlagBits;
    ClearState();
    state.scenarioFlagBits = flags;
    state.scenarioNo = n >= 0 && n < kScenarioLimit ? static_cast<std::uint8_t>(n) : kNoId8;
    // A year outside -400..350 is ignored and the start year stays at the cleared 0; months count
    // from 0 to 11.
    if (startYear >= kYearMin && startYear <= kYearMax) state.startYear = static_cast<std::int16_t>(startYear);
    if (startMonth >= 0 && startMonth < kMonthLimit) state.startMonth = static_cast<std::uint8_t>(startMonth);
    const int special = scenario.GetSpecialOfficerId();
    // Only officers 940-942 are accepted; another id stores none, not the default 942 that
    // ClearState has just set.
    state.specialOfficerId = special >= kFirstSpecialOfficer && special <= kLastSpecialOfficer
                                 ? static_cast<std::uint16_t>(special)
                                 : kNoId16;
    state.option = scenario.bytesB;
}

// The order of the transfers is the save format, so moving a line changes where every later field
// is read.
bool CGame::Serialize(CArchive& archive) {
    GameStateBlock& s = state;
    const bool writing = IsWriting(archive);
    // Writing stamps the current version; reading replaces it with the version in the stream.
    if (writing) s.stateVersion = kStateVersion;

    archive.Transfer8(s.scenarioNo);
    archive.Transfer16(s.dayCount);
    Transfer(archive, s.option);
    Transfer(archive, s.miscWords);
    archive.Transfer32(s.playTime);
    Transfer(archive, s.miscBytes);
    archive.Transfer8(s.stateVersion);
    archive.Transfer8(s.hour);
    archive.Transfer8(s.speed);
    archive.Transfer16(s.randomKey);
    archive.Transfer16(s.specialOfficerId);

    // The coalition's forces go before the offered items, unlike the block's own order.
    archive.Transfer8(s.coalitionTargetForce);
    archive.Transfer8(s.coalitionLeaderForce);
    Transfer(archive, s.offeredItemId);
    archive.Transfer8(s.coalitionCounter);
    archive.Transfer8(s.sceneMode);

    Transfer(archive, s.scenarioFlagBits);
    Transfer(archive, s.eventFlagBits);
    archive.Transfer8(s.playerCommandFlag);
    archive.Transfer8(s.ForceWalkBudget);
    archive.Transfer8(s.ForceWalkHandler);
    Transfer(archive, s.ForceWalkOrder);

    archive.Transfer16(s.actionSliceSize);
    Transfer(archive, s.actionOrder);
    Transfer(archive, s.relationMark);
    archive.Transfer16(s.jishouCount);
    archive.Transfer16(s.jishouNewest);

    Transfer(archive, s.turnCounterA);
    Transfer(archive, s.turnCounterB);
    Transfer(archive, s.commandLockBits);
    archive.Transfer16(s.eventWord);
    Transfer(archive, s.eventBlockA);
    Transfer(archive, s.eventBlockB);
    Transfer(archive, s.stepByte);

    archive.Transfer16(s.startYear);
    archive.Transfer8(s.startMonth);
    archive.Transfer16(s.tick);

    // Marks writing only while SerializeExtra runs, and is cleared before the return whatever the
    // result.
    s.serializeWriting = writing ? 1 : 0;
    const bool result = SerializeExtra(archive);
    s.serializeWriting = 0;
    return result;
}

std::uint8_t CGame::GetOption0() const { return state.option[0]; }

void CGame::SetCoalitionCounter(int value) {
    // A value out of range, including a negative one made large by the cast, leaves the counter as
    // it was.
    if (static_cast<unsigned>(value) <= kCoalitionCounterMax) state.coalitionCounter = static_cast<std::uint8_t>(value);
}

std::uint8_t CGame::GetPlayerCommandFlag() const { return state.playerCommandFlag; }

int CGame::GetRelationMark(int slot) const {
    if (static_cast<unsigned>(slot) >= state.relationMark.size()) return -1;
    const std::uint16_t officer = state.relationMark[static_cast<std::size_t>(slot)];
    // A stored number that is no officer gives -1, the same answer as a slot out of range.
    return officer < CBushou::kCount ? officer : -1;
}

int CGame::CountJishouEntry() {
    // Clamped before counting because the value may come from a save; a negative count restarts at
    // 0 and so returns 1.
    const int count = std::clamp<int>(state.jishouCount, 0, kJishouCapacity);
    state.jishouCount = static_cast<std::int16_t>(std::min<int>(count + 1, kJishouCapacity));
    return state.jishouCount;
}

int CGame::NextJishouIndex() {
    const int newest = std::clamp<int>(state.jishouNewest, -1, kJishouCapacity - 1);
    // Walks the slots as a ring: after the last slot, kJishouCapacity - 1, comes 0. Called once
    // per entry together with CountJishouEntry, it then reuses the oldest slot while the count
    // stays at the capacity.
    state.jishouNewest = static_cast<std::int16_t>((newest + 1) % kJishouCapacity);
    return state.jishouNewest;
}

namespace game_data_detail {

std::atomic<CGame*> g_game{nullptr};
std::atomic<bool> g_ownedByJob{false};

}  // namespace game_data_detail

namespace {

std::atomic<std::thread::id> g_jobOwnerThread;

}  // namespace

CGame& game_data_detail::BuildGameData() { return Holder().Get(); }

bool game_data_detail::IsOnJobOwnerThread() {
    // Turning ownership off does not clear the stored id, so this alone does not show that a job
    // is active; that takes the flag as well.
    return g_jobOwnerThread.load(std::memory_order_relaxed) == std::this_thread::get_id();
}

void SetGameRecordsOwnedByJob(bool on) {
    // Call this on the thread that is to own the records. The id is stored before the flag, so a
    // thread that sees the flag set also sees the matching id, even through the relaxed load.
    if (on) g_jobOwnerThread.store(std::this_thread::get_id(), std::memory_order_relaxed);
    game_data_detail::g_ownedByJob.store(on);
}

bool AreGameRecordsOwnedByJob() { return game_data_detail::g_ownedByJob.load(); }

void ResetGameData() {
    // The rows left in their short form are rows of the game that goes.
    DeferredRelationMarks().DropAll();
    Holder().Rebuild();
}

// Empties the ten lists, in the reverse of the order in CGame::Clear, and then the gunzei records.
// The other records and the state block keep their contents, so this does not replace
// ResetGameData.
void ReleaseGameRuntime() {
    CGame& game = GetGameData();
    game.questList.Clear();
    game.tacticsList.Clear();
    game.heikaList.Clear();
    game.itemList.Clear();
    game.officerList.Clear();
    game.corpsList.Clear();
    game.forceList.Clear();
    game.townList.Clear();
    game.gateList.Clear();
    game.cityList.Clear();
    for (CGunzei& gunzei : game.gunzeis) gunzei.Clear();
}
