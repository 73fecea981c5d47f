// Rows of the record body table for the force, gate, corps, army, item, player, town, history,
// story-flow and social records, and the master tables whose sections carry no body; then the
// fields that older streams lack.
#include "tests/data/record_body_table.h"

#include <vector>

#include "app/archive.h"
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
#include "data/kizuna.h"
#include "data/menshiki.h"
#include "data/naisei_combo.h"
#include "data/player.h"
#include "data/quest.h"
#include "data/rank.h"
#include "data/save_version.h"
#include "data/scenario.h"
#include "data/scenario_flow.h"
#include "data/skill.h"
#include "data/social_record.h"
#include "data/tactics.h"
#include "data/town.h"
#include "data/town_kind.h"
#include "march/target_func.h"

namespace zorel::test {
namespace {

// Reads a body of `size` patterned bytes into the record, which gives every saved field a value
// that differs from its neighbours.
void FillFromPattern(CDataObject& record, std::uint32_t size) {
    std::vector<std::uint8_t> bytes(size);
    for (std::uint32_t i = 0; i < size; ++i) bytes[i] = static_cast<std::uint8_t>(1 + (i * 7) % 251);
    CArchive archive;
    ASSERT_TRUE(archive.OpenReadOnly(ArchiveMode::Read, size, bytes.data()));
    EXPECT_TRUE(record.Serialize(archive));
    EXPECT_EQ(archive.Position(), size);
}

template <typename Record>
RecordBodyCase PatternCase(const char* name, unsigned id, std::vector<std::pair<std::int32_t, std::uint32_t>> sizes) {
    const std::uint32_t size = sizes.front().second;
    return {name,
            [id, size] {
                auto r = std::make_unique<Record>();
                r->id = static_cast<decltype(r->id)>(id);
                FillFromPattern(*r, size);
                return std::unique_ptr<CDataObject>(std::move(r));
            },
            [id] {
                auto r = std::make_unique<Record>();
                r->id = static_cast<decltype(r->id)>(id);
                r->Clear();
                return std::unique_ptr<CDataObject>(std::move(r));
            },
            std::move(sizes)};
}

// An army with two states, a target place and two waypoints.
std::unique_ptr<CDataObject> FilledGunzei() {
    auto g = std::make_unique<CGunzei>();
    g->id = 7;
    g->mode = 1;
    g->orderPost = 4;
    g->leaderId = 120;
    for (std::size_t i = 0; i < g->butaiId.size(); ++i) g->butaiId[i] = static_cast<std::uint16_t>(300 + i);
    g->marchValue = {1, 0x10000, 0xFFFFFFFF, 42};
    g->marchWordA = 3;
    g->marchWordB = 4;
    g->marchCodeA = 5;
    g->marchCodeB = 6;
    g->placeWordA = 7;
    g->placeIndex = 2499;
    g->placeWordB = 9;
    CGunzeiState first;
    first.target = STargetRef::Officer(15);
    first.param = 77;
    first.stateIndex = 3;
    CGunzeiState second;
    second.target = STargetRef::Place(GetPlaceFunc(61));
    second.param = 88;
    second.stateIndex = CGunzeiState::kInBattle;
    EXPECT_TRUE(g->states.Push(first));
    EXPECT_TRUE(g->states.Push(second));
    g->stateCode = 5;
    g->target = STargetRef::Army(GetGunzeiFunc(12));
    g->flagA = 1;
    g->flagB = 2;
    g->playerFlag = 1;
    g->targets.push_back(STargetRef::Force(3));
    g->targets.push_back(STargetRef::Place(GetPlaceFunc(365)));
    return g;
}

// The army body without its waypoints is 215 bytes (its state stack the top and ten records of
// 14 bytes); each waypoint adds 6.
constexpr std::uint32_t kFilledGunzeiSize = 215 + 2 * 6;

const std::vector<RecordBodyCase> kForcesBodyRows = {
    PatternCase<CForce>("Force", 3, {{14, 308}, {13, 307}, {12, 307}}),
    PatternCase<CGate>("Gate", 19, {{14, 13}}),
    PatternCase<CGundan>("Gundan", 119, {{14, 54}}),
    {"Gunzei", FilledGunzei,
     [] {
         auto r = std::make_unique<CGunzei>();
         r->id = 7;
         r->Clear();
         return std::unique_ptr<CDataObject>(std::move(r));
     },
     {{14, kFilledGunzeiSize}}},
    {"GunzeiEmpty", [] { auto r = std::make_unique<CGunzei>(); r->id = 1; return std::unique_ptr<CDataObject>(std::move(r)); },
     [] { auto r = std::make_unique<CGunzei>(); r->id = 1; return std::unique_ptr<CDataObject>(std::move(r)); },
     {{14, 215}, {13, 215}, {12, 214}}},
    PatternCase<CItem>("Item", 399, {{14, 7}}),
    PatternCase<CPlayer>("Player", 0, {{14, 9924}, {13, 9924}, {12, 9924}, {11, 9923}}),
    PatternCase<CScenarioFlow>("ScenarioFlow", 0, {{14, 384}}),
    PatternCase<CTown>("Town", 299, {{14, 12}}),
    PatternCase<CJishou>("Jishou", 1999, {{14, 80}}),
    PatternCase<CSocialRecord>("SocialRecord", 0, {{14, 489}}),
};

INSTANTIATE_TEST_SUITE_P(Forces, RecordBodyTest, ::testing::ValuesIn(kForcesBodyRows), RecordBodyCaseName);

// The master tables: their sections carry the tag alone, so a body moves no byte either way.
TEST(ForcesMasterTableTest, BodiesMoveNothing) {
    std::vector<std::unique_ptr<CDataObject>> records;
    records.push_back(std::make_unique<CForceColor>());
    records.push_back(std::make_unique<CFormation>());
    records.push_back(std::make_unique<CScenario>());
    records.push_back(std::make_unique<CHeika>());
    records.push_back(std::make_unique<CHouse>());
    records.push_back(std::make_unique<CJuushinSkill>());
    records.push_back(std::make_unique<CKaikyuu>());
    records.push_back(std::make_unique<CKizuna>());
    records.push_back(std::make_unique<CMenshiki>());
    records.push_back(std::make_unique<CNaiseiCombo>());
    records.push_back(std::make_unique<CQuest>());
    records.push_back(std::make_unique<CRank>());
    records.push_back(std::make_unique<CSkill>());
    records.push_back(std::make_unique<CTactics>());
    records.push_back(std::make_unique<CTownKind>());
    std::uint8_t buffer[4] = {1, 2, 3, 4};
    for (const auto& record : records) {
        SCOPED_TRACE(static_cast<int>(record->GetKind()));
        for (ArchiveMode mode : {ArchiveMode::Write, ArchiveMode::Read}) {
            CArchive archive;
            ASSERT_TRUE(archive.Open(mode, sizeof buffer, buffer));
            EXPECT_TRUE(record->Serialize(archive));
            EXPECT_EQ(archive.Position(), 0u);
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Older streams

// Reads `bytes` into the record as a stream of the given version; the bytes used.
std::uint32_t ReadAsVersion(CDataObject& record, const std::vector<std::uint8_t>& bytes, std::int32_t version) {
    CArchive archive;
    EXPECT_TRUE(archive.OpenReadOnly(ArchiveMode::Read, static_cast<std::uint32_t>(bytes.size()), bytes.data()));
    LoadedSaveVersion = version;
    EXPECT_TRUE(record.Serialize(archive));
    LoadedSaveVersion = kCurrentSaveVersion;
    EXPECT_FALSE(archive.Failed());
    return archive.Position();
}

TEST(ForcesOlderStreamTest, ForceBeforeVersion14HasNoColour) {
    // 307 bytes: the title code comes first.
    std::vector<std::uint8_t> bytes(307, 0);
    bytes[0] = 9;   // title code
    bytes[1] = 2;   // policy kind
    bytes[306] = 5; // the last per-force code
    CForce force;
    force.id = 1;
    EXPECT_EQ(ReadAsVersion(force, bytes, 13), 307u);
    EXPECT_EQ(force.colorId, 0xFF);
    EXPECT_EQ(force.titleCode, 9);
    EXPECT_EQ(force.policyKind, 2);
    EXPECT_EQ(force.perForceCode[59], 5);
}

TEST(ForcesOlderStreamTest, PlayerBeforeVersion12HasNoPromotionFlag) {
    CPlayer source;
    source.playerCodeB = 1;
    source.playerCodeC = 33;
    source.requestFlag = 44;
    std::vector<std::uint8_t> bytes(CPlayer::kBodySize);
    CArchive archive;
    ASSERT_TRUE(archive.Open(ArchiveMode::Write, CPlayer::kBodySize, bytes.data()));
    ASSERT_TRUE(source.Serialize(archive));
    // Take the promotion flag out, as an older stream lacks it.
    const std::size_t flagAt = 9581;
    ASSERT_EQ(bytes[flagAt], 1);
    bytes.erase(bytes.begin() + static_cast<std::ptrdiff_t>(flagAt));

    CPlayer player;
    player.playerCodeB = 1;
    EXPECT_EQ(ReadAsVersion(player, bytes, 11), 9923u);
    EXPECT_EQ(player.playerCodeB, 0);
    EXPECT_EQ(player.playerCodeC, 33);
    EXPECT_EQ(player.requestFlag, 44);
}

TEST(ForcesOlderStreamTest, ArmyBeforeVersion13HasNoPlayerFlag) {
    auto filled = FilledGunzei();
    std::vector<std::uint8_t> bytes(kFilledGunzeiSize);
    CArchive archive;
    ASSERT_TRUE(archive.Open(ArchiveMode::Write, kFilledGunzeiSize, bytes.data()));
    ASSERT_TRUE(filled->Serialize(archive));
    // The player flag sits just before the waypoint list (count 4 bytes, two of 6).
    const std::size_t flagAt = kFilledGunzeiSize - 4 - 12 - 1;
    ASSERT_EQ(bytes[flagAt], 1);
    bytes.erase(bytes.begin() + static_cast<std::ptrdiff_t>(flagAt));

    CGunzei army;
    army.id = 7;
    army.playerFlag = 1;
    EXPECT_EQ(ReadAsVersion(army, bytes, 12), kFilledGunzeiSize - 1);
    EXPECT_EQ(army.playerFlag, 0);
    EXPECT_EQ(army.targets.size(), 2u);
    EXPECT_EQ(army.flagB, 2);
}

}  // namespace
}  // namespace zorel::test
