// The one game-data object: the game-wide state block, the scenario and player records, the
// fixed arrays of every other record and the runtime lists of the records in use. Everything
// reaches it through GetGameData.
#pragma once

#include <array>
#include <atomic>
#include <cassert>
#include <cstdint>

#include "data/algo_type.h"
#include "data/battle.h"
#include "data/battle_base.h"
#include "data/battle_butai.h"
#include "data/battle_house_kind.h"
#include "data/battle_stage.h"
#include "data/behavior_plan.h"
#include "data/bushou.h"
#include "data/bushou_behavior.h"
#include "data/bushou_str.h"
#include "data/butai.h"
#include "data/chikei.h"
#include "data/city.h"
#include "data/city_tech.h"
#include "data/data_object.h"
#include "data/force.h"
#include "data/force_color.h"
#include "data/formation.h"
#include "data/gate.h"
#include "data/gundan.h"
#include "data/gunzei.h"
#include "data/heika.h"
#include "data/house.h"
#include "data/item.h"
#include "data/jishou.h"
#include "data/juushin_skill.h"
#include "data/kaikyuu.h"
#include "data/kao_set.h"
#include "data/kizuna.h"
#include "data/menshiki.h"
#include "data/naisei_combo.h"
#include "data/ninmujou.h"
#include "data/player.h"
#include "data/quest.h"
#include "data/rank.h"
#include "data/record_id_list.h"
#include "data/scenario.h"
#include "data/scenario_flow.h"
#include "data/skill.h"
#include "data/social_record.h"
#include "data/tactics.h"
#include "data/town.h"
#include "data/town_kind.h"

class CArchive;

// Where the general-purpose words and bytes of the state block keep the shop's designated item:
// its item id, its officer and its counter (none, none and 255 by default).
inline constexpr std::size_t kDesignatedItemWord = 1;
inline constexpr std::size_t kDesignatedItemOfficerWord = 2;
inline constexpr std::size_t kDesignatedItemCounterByte = 3;

// The fields of the game itself. Every field but the last two travels in the "Game" section.
// The defaults are set by CGame::ClearState; a block built alone is all zeros.
struct GameStateBlock {
    std::uint8_t scenarioNo = 0;                     // running scenario 0-99, 0xFF none
    std::uint16_t dayCount = 0;                      // days since the scenario start
    std::array<std::uint8_t, 7> option{};            // the game options chosen at set-up
    std::array<std::uint16_t, 5> miscWords{};
    std::uint32_t playTime = 0;                      // in 1/60 s
    std::array<std::uint8_t, 81> miscBytes{};
    std::uint8_t stateVersion = 0;                   // format of this block, 14 when written
    std::uint8_t hour = 0;                           // 0-23
    std::uint8_t speed = 0;                          // clock speed 0-2
    std::uint16_t randomKey = 0;                     // the game's key for the seeded draws
    std::uint16_t specialOfficerId = 0;              // 940-942 named by the scenario
    std::array<std::uint16_t, 5> offeredItemId{};    // item ids of the month's stock
    std::uint8_t coalitionTargetForce = 0;           // force the coalition is aimed at
    std::uint8_t coalitionLeaderForce = 0;           // force that leads the coalition
    std::uint8_t coalitionCounter = 0;               // 0-60, nonzero while a coalition stands
    std::uint8_t sceneMode = 0;                      // 0 map, 1 camera on a place, 2 field battle
    std::array<std::uint8_t, 13> scenarioFlagBits{}; // 100 flags, bit i of byte i / 8
    std::array<std::uint8_t, 13> eventFlagBits{};
    std::uint8_t playerCommandFlag = 0;
    std::uint8_t ForceWalkBudget = 0;                // computer-force handler steps per hour; 0: cycle over
    std::uint8_t ForceWalkHandler = 0;               // handler index 0-27 the next hour resumes at
    std::array<std::uint8_t, 60> ForceWalkOrder{};   // force ids in walk order, 0xFF after the last
    std::uint16_t actionSliceSize = 0;               // officers per hourly slice
    std::array<std::uint16_t, 1300> actionOrder{};   // officer ids in action order
    std::array<std::uint16_t, 5> relationMark{};     // officers marked on the relationship screen
    std::int16_t jishouCount = 0;                    // event-history entries, 0-2000
    std::int16_t jishouNewest = 0;                   // ring position of the newest entry, -1 none
    std::array<std::uint8_t, 13> turnCounterA{};
    std::array<std::uint8_t, 13> turnCounterB{};
    // The command locks: bit n % 8 of byte n / 8 locks command n; the story events set and clear
    // them with their command 2240.
    std::array<std::uint8_t, 13> commandLockBits{};
    std::uint16_t eventWord = 0;
    std::array<std::uint8_t, 160> eventBlockA{};
    std::array<std::uint8_t, 160> eventBlockB{};
    std::array<std::uint8_t, 4> stepByte{};          // entry 0: the event battle flag
    std::int16_t startYear = 0;                      // year of the scenario start
    std::uint8_t startMonth = 0;                     // month of the scenario start, 0-11
    std::uint16_t tick = 0;                          // tick within the hour, 0-39
    // Not saved.
    std::uint8_t isPlaying = 0;                      // set while the strategy loop runs
    std::uint8_t hideAge = 0;                        // nonzero: the officer lists show no ages
    std::uint8_t serializeWriting = 0;               // 1 while SerializeExtra runs in a write
};

class CGame : public CDataObject {
public:
    // The size of the "Game" section's content.
    static constexpr std::uint32_t kSectionSize = 3201;
    static constexpr std::uint8_t kStateVersion = 14;
    static constexpr std::int16_t kJishouCapacity = 2000;
    static constexpr std::uint8_t kCoalitionCounterMax = 60;
    // The computer forces' decision handlers that the walk steps through.
    static constexpr std::uint8_t kForceWalkHandlers = 28;

    // The state block at its defaults, every record empty without an id, every list empty.
    CGame();
    ~CGame() override;
    CGame(const CGame&) = delete;
    CGame& operator=(const CGame&) = delete;

    [[nodiscard]] RecordKind GetKind() const override;
    [[nodiscard]] bool IsValid() const override;
    // The whole game back to its defaults: the state block, the scenario and player records,
    // every record of every array (each keeps its id, as a record's Clear does) and the runtime
    // lists emptied.
    void Clear() override;
    // The state block alone to its defaults; the records and the lists are left alone.
    void ClearState();
    // The "Game" section's content (kSectionSize bytes); stateVersion becomes 14 first when the
    // archive writes. No field is range-tested when read. Callers test the archive's Failed().
    [[nodiscard]] bool Serialize(CArchive& archive) override;

    [[nodiscard]] std::uint8_t GetOption0() const;
    // Stores 0-60; anything else leaves the counter as it was.
    void SetCoalitionCounter(int value);
    [[nodiscard]] std::uint8_t GetPlayerCommandFlag() const;
    // The officer id marked in slot 0-4, or -1 for a slot or mark out of range.
    [[nodiscard]] int GetRelationMark(int slot) const;
    // Counts one more event-history entry (at most 2000) and returns the count.
    int CountJishouEntry();
    // Moves the ring position of the newest event-history entry on by one and returns it.
    int NextJishouIndex();

    // The start of a scenario's play after its new game was set up: the state block to its
    // defaults but for the scenario flags, then the scenario number (0-99, else none), the start
    // date (a year outside -400 to 350 or a month outside 0-11 leaves 0), the scenario record's
    // special officer (940-942, else none) and its seven option bytes.
    void BeginScenario(int n, int startYear, int startMonth);

    // The clock and the calendar: 40 ticks an hour, 24 hours a day, 30 days a month, 12 months
    // a year. AdvanceClock returns the hour that has just begun, or 24 when none did.
    int AdvanceClock();
    [[nodiscard]] std::uint16_t GetDayCount() const;
    [[nodiscard]] int GetYear() const;
    [[nodiscard]] int GetMonth() const;       // 0-11
    [[nodiscard]] int GetDayOfMonth() const;  // 0-29
    [[nodiscard]] int GetSeason() const;      // 0-3

    GameStateBlock state;

    CScenario scenario;
    CPlayer player;

    // In construction order; destroyed in reverse.
    std::array<CCity, CCity::kCount> cities;
    std::array<CGate, CGate::kCount> gates;
    std::array<CTown, CTown::kCount> towns;
    std::array<CTownKind, CTownKind::kCount> townKinds;
    std::array<CForce, CForce::kCount> forces;
    std::array<CGundan, CGundan::kCount> gundans;
    std::array<CBushou, CBushou::kCount> bushous;
    std::array<CItem, CItem::kCount> items;
    std::array<CGunzei, CGunzei::kCount> gunzeis;
    std::array<CButai, CButai::kCount> butais;
    std::array<CBattleButai, CBattleButai::kCount> battleButais;
    std::array<CNinmujou, CNinmujou::kCount> ninmujous;
    std::array<CForceColor, CForceColor::kCount> forceColors;
    std::array<CHouse, CHouse::kCount> houses;
    std::array<CHeika, CHeika::kCount> heikas;
    std::array<CTactics, CTactics::kCount> tactics;
    std::array<CChikei, CChikei::kCount> chikeis;
    std::array<CBattleHouseKind, CBattleHouseKind::kCount> battleHouseKinds;
    std::array<CBattleBase, CBattleBase::kCount> battleBases;
    CBattle battle;
    std::array<CBattleStage, CBattleStage::kCount> battleStages;
    std::array<CBushouBehavior, CBushouBehavior::kCount> bushouBehaviors;
    std::array<CBehaviorPlan, CBehaviorPlan::kCount> behaviorPlans;
    std::array<CNaiseiCombo, CNaiseiCombo::kCount> naiseiCombos;
    std::array<CQuest, CQuest::kCount> quests;
    std::array<CKaikyuu, CKaikyuu::kCount> kaikyuus;
    std::array<CKaoSet, CKaoSet::kCount> kaoSets;
    std::array<CMenshiki, CMenshiki::kCount> menshikis;
    std::array<CRank, CRank::kCount> ranks;
    std::array<CKizuna, CKizuna::kCount> kizunas;
    std::array<CCityTech, CCityTech::kCount> cityTechs;
    std::array<CJuushinSkill, CJuushinSkill::kCount> juushinSkills;
    std::array<CSkill, CSkill::kCount> skills;
    std::array<CFormation, CFormation::kCount> formations;
    std::array<CJishou, CJishou::kCount> jishous;
    CSocialRecord socialRecord;
    CScenarioFlow scenarioFlow;
    std::array<CBushouStr, CBushouStr::kCount> bushouStrs;
    std::array<CAlgoType, CAlgoType::kCount> algoTypes;

    // The records in use, by id; rebuilt after every new game and load, never saved.
    RecordIdList<CCity::kCount> cityList;
    RecordIdList<CGate::kCount> gateList;
    RecordIdList<CTown::kCount> townList;
    RecordIdList<CForce::kCount> forceList;
    RecordIdList<CGundan::kCount> corpsList;
    RecordIdList<CBushou::kCount> officerList;
    RecordIdList<CItem::kCount> itemList;
    RecordIdList<CHeika::kCount> heikaList;
    RecordIdList<CTactics::kCount> tacticsList;
    RecordIdList<CQuest::kCount> questList;
};

namespace game_data_detail {
// The game data once built: read on nearly every step of the game, so the reading is a load.
extern std::atomic<CGame*> g_game;
extern std::atomic<bool> g_ownedByJob;
[[nodiscard]] CGame& BuildGameData();
[[nodiscard]] bool IsOnJobOwnerThread();
}  // namespace game_data_detail

// The one game-data object, built in static storage on first use and destroyed at exit.
[[nodiscard]] inline CGame& GetGameData() {
    assert(!(game_data_detail::g_ownedByJob.load(std::memory_order_relaxed) &&
             game_data_detail::IsOnJobOwnerThread()) &&
           "the game records are read while a background job rewrites them");
    CGame* game = game_data_detail::g_game.load(std::memory_order_acquire);
    if (game == nullptr) [[unlikely]] return game_data_detail::BuildGameData();
    return *game;
}

// While a background job rewrites the records, the thread that registered it must not touch
// them: builds with checks assert so on every GetGameData from that thread. The job's owner
// sets it once the job is registered and clears it once the job has left the table.
void SetGameRecordsOwnedByJob(bool on);
// True from that set until it is cleared: per-frame work that reads the records waits.
[[nodiscard]] bool AreGameRecordsOwnedByJob();

// Destroys the game data and builds it afresh in the same place, so that references taken
// before stay good. For tests; nothing else may use the game data meanwhile.
void ResetGameData();

// At shutdown, before the game data goes: empties the runtime lists and clears every army,
// which lets go of what the armies hold.
void ReleaseGameRuntime();
