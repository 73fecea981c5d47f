/*
 * Draws random officers from the editor's generator and keeps the name table those draws read. The
 * table is file-wide state: FillRandomNameTable copies an archive sheet into it and raises the
 * ready flag last, so the thread pumping frames can tell a complete table from one still loading.
 * RandomizeEntryBushou ties the draws together: the requested sex selects names and faces, and the
 * abilities must be written before DrawEntrySkills compares them. The tactic, skill and
 * key-retainer draws stand apart from the names, so they work without the table.
 */
#include "editor/entry_random.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cstddef>
#include <cstring>

#include "app/background_jobs.h"
#include "app/data_archive.h"
#include "app/game_heap.h"
#include "app/run_frame.h"
#include "app/xls_binary.h"
#include "data/bushou.h"
#include "data/edit_data.h"
#include "data/entry_bushou.h"
#include "data/game.h"
#include "editor/editor_random.h"
#include "editor/entry_kinship.h"
#include "editor/entry_slot.h"
#include "text/big5_text.h"
#include "text/text_getters.h"

namespace {

constexpr int kEntryRandomTacticRange = 250;
constexpr int kEntryRandomGroupSize = 10;
constexpr int kEntryRandomLevelSum = 10;

// A skill of the group (0-9, or 10-19 from base 10) not chosen yet.
void DrawEntrySkillOf(int base, std::vector<int>& chosen, CEditorRandom& random) {
    // Redraws until the number is new. The callers take at most three skills from one group of
    // ten, so a free one is left; an eleventh request for the same group would never return.
    for (;;) {
        const int skill = random.Next() % kEntryRandomGroupSize + base;
        if (std::find(chosen.begin(), chosen.end(), skill) == chosen.end()) {
            chosen.push_back(skill);
            return;
        }
    }
}

}  // namespace

// Redrawing on a miss leaves the listed tactics below 250 equally likely. The cap is what ends the
// loop when the list holds none of them.
int DrawEntryTactic(CEditorRandom& random) {
    const CGame& game = GetGameData();
    for (int n = 0; n < kEntryRandomDrawLimit; ++n) {
        const int tactic = random.Next() % kEntryRandomTacticRange;
        if (game.tacticsList.Contains(static_cast<std::uint16_t>(tactic))) return tactic;
    }
    return kEntryRandomFallbackTactic;
}

// Reads the record's abilities, so they must be set first. Abilities 80, 70, 60, 65 give p = 150
// and q = 125: one skill from 0-9, the rest from 10-19. With p below q it is the second group that
// gives a single skill.
void DrawEntrySkills(CEntryBushou& e, CEditorRandom& random) {
    e.skillLevel.fill(0);
    const int p = e.GetAbility(0) + e.GetAbility(1);
    const int q = e.GetAbility(2) + e.GetAbility(3);
    std::vector<int> chosen;
    if (p > q) {
        DrawEntrySkillOf(0, chosen, random);
        // This is the total, counting the skill just drawn, so one to three more come from 10-19.
        const std::size_t count = static_cast<std::size_t>(random.Next() % 3 + 2);
        while (chosen.size() < count) DrawEntrySkillOf(kEntryRandomGroupSize, chosen, random);
    } else if (p < q) {
        const int count = random.Next() % 3 + 1;
        for (int n = 0; n < count; ++n) DrawEntrySkillOf(0, chosen, random);
        DrawEntrySkillOf(kEntryRandomGroupSize, chosen, random);
    } else {
        // A tie takes one or two from either group, which again makes two to four skills.
        const int first = (random.Next() & 1) + 1;
        for (int n = 0; n < first; ++n) DrawEntrySkillOf(0, chosen, random);
        const int second = random.Next() % 2 + 1;
        for (int n = 0; n < second; ++n) DrawEntrySkillOf(kEntryRandomGroupSize, chosen, random);
    }
    std::vector<int> levels(chosen.size(), 0);
    // The whole set is drawn again when the sum is too high, rather than one level being cut.
    // Levels 4, 3, 2, 2 make 11 and are thrown away, 4, 3, 2, 1 make 10 and stay. Two skills reach
    // 8 at most, so they pass at the first try.
    for (;;) {
        int sum = 0;
        for (int& level : levels) {
            level = (random.Next() & 3) + 1;
            sum += level;
        }
        if (sum <= kEntryRandomLevelSum) break;
    }
    for (std::size_t n = 0; n < chosen.size(); ++n)
        e.skillLevel[static_cast<std::size_t>(chosen[n])] = static_cast<std::uint8_t>(levels[n]);
    // k is a position in the chosen list, not a skill number. Positions past the end are drawn
    // again: with two skills, 2 and 3 are rejected.
    for (;;) {
        const auto k = static_cast<std::size_t>(random.Next() & 3);
        if (k < chosen.size()) {
            e.skillId = static_cast<std::uint8_t>(chosen[k]);
            return;
        }
    }
}

std::uint8_t DrawEntryRetainerSkill(CEditorRandom& random) {
    if ((random.Next() & 1) == 0) return 255;
    for (;;) {
        // Redrawing the three excluded numbers leaves 14 skills with equal chances.
        const int skill = random.Next() % 17;
        if (skill != 4 && skill != 5 && skill != 11) return static_cast<std::uint8_t>(skill);
    }
}

namespace {

constexpr int kEntryRandomVoiceMen = 10;
constexpr int kEntryRandomFirstWomanVoice = 10;
constexpr int kEntryRandomNameColumn = 1;
constexpr int kEntryRandomSecondColumn = 2;
constexpr int kEntryRandomFirstFlagColumn = 3;

// Rows from g_randomNameCount on may hold texts of an earlier fill, so readers must stop at the
// count.
std::array<SRandomName, kRandomNameRows> g_randomNames;
int g_randomNameCount = 0;
// Atomic because the loading job may run on the background reader while the main thread asks.
std::atomic<bool> g_randomNamesReady{false};

// Both ends belong to the range. The men's and women's tables interleave and together cover
// 1130-1265 without overlap: 82 faces for men, 54 for women.
struct SEntryFaceRange {
    int first;
    int last;
};
constexpr SEntryFaceRange kEntryManFaces[] = {{1130, 1179}, {1210, 1219}, {1230, 1240}, {1248, 1258}};
constexpr SEntryFaceRange kEntryWomanFaces[] = {{1180, 1209}, {1220, 1229}, {1241, 1247}, {1259, 1265}};

// The number of double-byte characters, -1 when the text holds any other byte.
int EntryRandomNameLength(const char* text) {
    int count = 0;
    for (const char* p = text; *p != '\0'; p += 2) {
        // The test of p[1] keeps the two-byte step from jumping over the terminator when a lead
        // byte stands last.
        if (!IsBig5LeadByte(static_cast<unsigned char>(p[0])) || p[1] == '\0') return -1;
        ++count;
    }
    return count;
}

bool EntryRandomFlag(const CXLSBinary& table, std::uint32_t row, std::uint32_t column) {
    // A column of another type reads as false, so a name whose flags sit there is left out of the
    // draws.
    if (table.ColumnType(column) != kXlsSigned8) return false;
    const std::uint8_t* cell = table.XlsCellAddress(row, column);
    return cell != nullptr && *cell != 0;
}

void EntryRandomText(const CXLSBinary& table, std::uint32_t row, std::uint32_t column, char* out, std::size_t size) {
    // Cleared first, so a column that is not text gives an empty name instead of the one from an
    // earlier fill. The five-byte fields hold two double-byte characters and the terminator.
    std::memset(out, 0, size);
    if (table.ColumnType(column) == kXlsString) CopyBig5Text(out, size, table.XlsGetString(row, column), size - 1);
}

}  // namespace

bool FillRandomNameTable(const void* image, std::size_t size) {
    // The flag and the count are withdrawn before parsing, so a bad image leaves no old names to
    // draw from.
    g_randomNamesReady = false;
    g_randomNameCount = 0;
    CXLSBinary table;
    if (!table.XlsAttach(image, size)) return false;
    // Rows past the array's 400 are ignored.
    const int rows = std::min<int>(table.RowCount(), kRandomNameRows);
    for (int r = 0; r < rows; ++r) {
        SRandomName& entry = g_randomNames[static_cast<std::size_t>(r)];
        const auto row = static_cast<std::uint32_t>(r);
        EntryRandomText(table, row, kEntryRandomNameColumn, entry.name, sizeof entry.name);
        EntryRandomText(table, row, kEntryRandomSecondColumn, entry.second, sizeof entry.second);
        entry.family = EntryRandomFlag(table, row, kEntryRandomFirstFlagColumn);
        entry.given = EntryRandomFlag(table, row, kEntryRandomFirstFlagColumn + 1);
        entry.male = EntryRandomFlag(table, row, kEntryRandomFirstFlagColumn + 2);
        entry.female = EntryRandomFlag(table, row, kEntryRandomFirstFlagColumn + 3);
    }
    g_randomNameCount = rows;
    // Raised after the rows and the count are stored, so a thread that sees true also sees them.
    g_randomNamesReady = true;
    return true;
}

void LoadRandomNameTable() {
    g_randomNamesReady = false;
    std::uint32_t size = 0;
    void* image = LoadArchiveData(kRandomNameEntry, &size);
    if (image == nullptr) return;
    (void)FillRandomNameTable(image, size);
    // Freed whether or not the parse succeeded; the names are copies and do not point into the
    // image.
    GameHeapFree(image);
}

void PrepareRandomNameTable() {
    // Without the reader (the headless tools) nothing would ever take the job: read here.
    if (!IsBackgroundReaderStarted()) {
        LoadRandomNameTable();
        return;
    }
    // The function's address is the job's key in the calls below, so they must all name the same
    // function.
    if (!RegisterBackgroundJob(&LoadRandomNameTable, nullptr)) return;
    for (;;) {
        const int state = GetBackgroundJobState(&LoadRandomNameTable);
        if (state == kJobFree) break;
        if (state == kJobDone) {
            RemoveBackgroundJob(&LoadRandomNameTable);
            break;
        }
        // A nonzero result ends the wait with the job possibly still pending; the block after the
        // loop deals with that.
        if (RunFrame() != 0) break;
    }
    if (IsBackgroundJobRegistered(&LoadRandomNameTable)) {
        CancelBackgroundJobs();
        RemoveBackgroundJob(&LoadRandomNameTable);
    }
}

bool IsRandomNameTableReady() { return g_randomNamesReady; }

void ClearRandomNameTable() {
    g_randomNamesReady = false;
    g_randomNameCount = 0;
}

bool IsSameBig5Name(const char* x, const char* y) {
    if (x == nullptr || y == nullptr) return false;
    // Lengths count characters, hence the doubling for memcmp. Without the lx >= 0 test, two texts
    // that are no names would both give -1 and pass the length comparison.
    const int lx = EntryRandomNameLength(x);
    const int ly = EntryRandomNameLength(y);
    return lx >= 0 && lx == ly && std::memcmp(x, y, static_cast<std::size_t>(2 * lx)) == 0;
}

// Family and given name must match on the same officer; sharing one of them does not count.
bool IsFullNameTaken(const char* family, const char* given) {
    const CGame& game = GetGameData();
    for (int id = 0; id < CEntryBushou::kIdLimit; ++id) {
        if (!game.bushous[static_cast<std::size_t>(id)].IsValid()) continue;
        if (IsSameBig5Name(GetBushouFamilyName(id), family) && IsSameBig5Name(GetBushouGivenName(id), given)) return true;
    }
    return false;
}

// The collection points into the static table, so it must not outlive a refill; here it ends with
// the call. A sex other than 0 or 1 matches no entry.
bool PickRandomName(int sex, bool family, char* name, std::size_t nameSize, char* second, std::size_t secondSize,
                    CEditorRandom& random) {
    std::vector<const SRandomName*> collection;
    for (int n = 0; n < g_randomNameCount; ++n) {
        const SRandomName& entry = g_randomNames[static_cast<std::size_t>(n)];
        const bool kind = family ? entry.family : entry.given;
        const bool forSex = sex == 0 ? entry.male : sex == 1 ? entry.female : false;
        if (kind && forSex) collection.push_back(&entry);
    }
    // An empty collection gives no name (and takes no draw).
    if (collection.empty()) return false;
    const SRandomName& chosen = *collection[static_cast<std::size_t>(random.Next()) % collection.size()];
    CopyBig5Text(name, nameSize, chosen.name, nameSize - 1);
    CopyBig5Text(second, secondSize, chosen.second, secondSize - 1);
    return true;
}

void AddUnusedFaceRange(std::vector<int>& candidates, int first, int last, const std::vector<int>& used) {
    // The last id is included: first 1130, last 1132 with 1131 used appends 1130 and 1132.
    for (int face = first; face <= last; ++face)
        if (std::find(used.begin(), used.end(), face) == used.end()) candidates.push_back(face);
}

int PickRandomFaceId(int sex, CEditorRandom& random) {
    EditData& data = GetEditData();
    std::vector<int> used;
    for (int n = 0; n < CEntryBushou::kRegisteredCount; ++n) {
        const int id = CEntryBushou::kFirstRegisteredId + n;
        // Slots without a full name are free, so their faces do not count as used.
        const CEntryBushou* e = data.GetEntryBushou(id);
        if (e != nullptr && IsEntryBushouSlotNamed(id) && e->sex == sex) used.push_back(e->GetFaceId());
    }
    std::vector<int> candidates;
    for (const SEntryFaceRange& range : sex == 0 ? kEntryManFaces : kEntryWomanFaces)
        AddUnusedFaceRange(candidates, range.first, range.last, used);
    // The used list has one entry per officer, so a face borne by two of them is twice as likely
    // to be drawn here.
    if (candidates.empty()) candidates = used;
    if (candidates.empty()) return CEntryBushou::kFallbackFaceId;
    return candidates[static_cast<std::size_t>(random.Next()) % candidates.size()];
}

bool RandomizeEntryBushou(CEntryBushou& r, int sex, CEditorRandom& random) {
    // A stored sex above 1 counts as neither, so it differs from both choices and the confirmation
    // is asked for. It is asked before the first draw or write, which lets a refusal leave the
    // record and the generator as they were.
    const int current = r.sex <= 1 ? r.sex : -1;
    if (sex != current && !ConfirmEntrySexChange(r)) return false;
    if (IsRandomNameTableReady()) {
        for (int n = 0; n < kEntryRandomDrawLimit; ++n) {
            char family[5] = {};
            char given[5] = {};
            char second[5] = {};
            // With no entry of the kind the loop ends and the record keeps the names it had; the
            // same happens when 1000 pairs are all taken. The second texts are read into a scratch
            // buffer and not stored.
            if (!PickRandomName(sex, true, family, sizeof family, second, sizeof second, random)) break;
            if (!PickRandomName(sex, false, given, sizeof given, second, sizeof second, random)) break;
            if (IsFullNameTaken(family, given)) continue;
            r.SetFamilyName(family);
            r.SetGivenName(given);
            break;
        }
    }
    r.sex = static_cast<std::uint8_t>(sex);
    const int face = PickRandomFaceId(sex, random);
    // The sex's ranges end at 1265, so just a reused or fallback face can reach 1400 and be stored
    // as -1.
    r.faceId = static_cast<std::int16_t>(face < 1400 ? face : -1);
    r.profileCodeB = static_cast<std::uint8_t>(random.Next() % 9);
    // Women get 10-13, men 0-9.
    r.birthplace = static_cast<std::uint8_t>(sex == 1 ? kEntryRandomFirstWomanVoice + (random.Next() & 3)
                                                      : random.Next() % kEntryRandomVoiceMen);
    // Must come before DrawEntrySkills, which weighs these values.
    for (std::uint8_t& a : r.ability) a = static_cast<std::uint8_t>(random.Next() % 50 + 50);
    for (std::uint8_t& a : r.aptitude) a = static_cast<std::uint8_t>(random.Next() % 3);
    r.tacticId = static_cast<std::int16_t>(DrawEntryTactic(random));
    DrawEntrySkills(r, random);
    r.juushinSkillId = DrawEntryRetainerSkill(random);
    // The officer heads his own family, whatever head the record had before.
    r.familyHeadId = r.id;
    r.profileCodeE = static_cast<std::uint8_t>(random.Next() & 3);
    r.profileCodeF = 1;
    for (std::uint8_t& s : r.profileSwitch) s = static_cast<std::uint8_t>(random.Next() & 1);
    r.profileCodeG = static_cast<std::uint8_t>(random.Next() % 3);
    r.profileCodeH = static_cast<std::uint8_t>(random.Next() % 3);
    for (std::uint8_t& g : r.reputeCode) g = static_cast<std::uint8_t>(random.Next() % 5);
    return true;
}
