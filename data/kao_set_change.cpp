/*
 * Picks the face set an officer should change to, from a table loaded once and shared through a
 * single static holder. Evaluation finds the officer's row, tests five conditions against the
 * officer and a snapshot of the world, and reduces them to an outcome number that selects the
 * column of the candidate face set. The caller passes the table in, and an unattached one gives no
 * change, so loading has to come first.
 */
#include "data/kao_set_change.h"

#include <algorithm>
#include <cstring>

#include "app/data_archive.h"
#include "app/game_heap.h"
#include "app/xls_binary.h"
#include "data/game.h"

namespace {

constexpr int kRankLimit = 81;
constexpr int kPostLimit = 19;
constexpr int kYearLimit = 350;
constexpr int kAppearanceFlag = 39;

// The image has to stay allocated as long as the view is attached to it, so the two are kept and
// released together.
struct LoadedTable {
    CXLSBinary view;
    void* image = nullptr;
};

LoadedTable& Loaded() {
    static LoadedTable table;
    return table;
}

// A byte column (types 3 and 6) as an unsigned byte; 0 for a column of another type.
int ByteCell(const CXLSBinary& table, std::uint32_t row, std::uint32_t column) {
    const int type = table.ColumnType(column);
    if (type != kXlsSigned8 && type != kXlsFlag8) return 0;
    const std::uint8_t* cell = table.XlsCellAddress(row, column);
    return cell != nullptr ? *cell : 0;
}

// A 16-bit column as its unsigned value.
int WordCell(const CXLSBinary& table, std::uint32_t row, std::uint32_t column) {
    return table.XlsGetU16(row, column);
}

// A cell of 0xFFFF reads as -1 here, where WordCell would give 65535.
int SignedWordCell(const CXLSBinary& table, std::uint32_t row, std::uint32_t column) {
    return static_cast<std::int16_t>(table.XlsGetU16(row, column));
}

}  // namespace

bool LoadFaceSetChangeTable() {
    LoadedTable& table = Loaded();
    if (table.view.IsAttached()) return true;
    std::uint32_t size = 0;
    void* image = LoadArchiveData(kFaceSetChangeEntry, &size);
    if (image == nullptr) return false;
    // The image is freed only if the view is really left unattached, since an attached view still
    // needs it.
    if (!table.view.XlsAttach(image, size) && !table.view.IsAttached()) {
        GameHeapFree(image);
        return false;
    }
    table.image = image;
    return true;
}

void ReleaseFaceSetChangeTable() {
    LoadedTable& table = Loaded();
    // The view is emptied before its image is freed, and the null pointer afterwards makes a
    // second call harmless. A later load can then bind the table again.
    table.view = CXLSBinary();
    if (table.image != nullptr) GameHeapFree(table.image);
    table.image = nullptr;
}

const CXLSBinary& GetFaceSetChangeTable() { return Loaded().view; }

FaceSetChangeWorld CurrentFaceSetChangeWorld() {
    const CGame& game = GetGameData();
    FaceSetChangeWorld world;
    world.year = game.GetYear();
    // Flag 39 is bit 7 of byte 4, as 39 / 8 = 4 and 39 % 8 = 7.
    world.appearanceFlag = (game.state.scenarioFlagBits[kAppearanceFlag / 8] >> (kAppearanceFlag % 8) & 1) != 0;
    world.faceAgeingLocked = game.scenario.ageSwitch != 0;
    const std::uint16_t owner = game.items[0].ownerId;
    world.firstItemOwnerId = owner < CBushou::kCount ? owner : -1;
    return world;
}

// The order of the tests is the priority: appearance outranks holder, and holder outranks lesser
// standing. Lesser standing in turn hides rankOrPost, so rankOrPost with lesser alone gives 4, not
// 2. Moving a single-condition test above its combinations would make those unreachable.
int FaceSetChangeOutcome(bool age, bool rankOrPost, bool lesser, bool appearance, bool holder) {
    if (age && rankOrPost && appearance) return 13;
    if (rankOrPost && appearance) return 12;
    if (age && appearance) return 11;
    if (appearance) return 10;
    if (age && rankOrPost && holder) return 9;
    if (rankOrPost && holder) return 8;
    if (age && holder) return 7;
    if (age && lesser) return 5;
    if (holder) return 6;
    if (lesser) return 4;
    if (rankOrPost) return age ? 3 : 2;
    return age ? 1 : 0;
}

int EvaluateFaceSetChange(const CXLSBinary& table, int officerId) {
    if (officerId < 0 || officerId >= CBushou::kCount) return -1;
    return EvaluateFaceSetChange(table, GetGameData().bushous[static_cast<std::size_t>(officerId)],
                                 CurrentFaceSetChangeWorld());
}

int EvaluateFaceSetChange(const CXLSBinary& table, const CBushou& officer, const FaceSetChangeWorld& world) {
    if (!table.IsAttached() || officer.id >= CBushou::kCount) return -1;
    const std::uint32_t rows = table.RowCount();
    std::uint32_t row = 0;
    while (row < rows && WordCell(table, row, 0) != officer.id) ++row;
    // The scan stops at the first row with this id, so a second row for the same officer has no
    // effect.
    if (row == rows) return -1;

    // The birth year counts as age 1: born in 200, an officer is 21 in 220. Birth years above 350
    // are taken as 350.
    const int age = world.year - std::min<int>(officer.birthYear, kYearLimit) + 1;
    const int rank = officer.rankId <= kRankLimit ? officer.rankId : -1;
    const int post = officer.post <= kPostLimit ? officer.post : -1;
    const int faceSet = static_cast<std::uint16_t>(officer.faceSetId) < CKaoSet::kCount ? officer.faceSetId : -1;

    const int threshold = WordCell(table, row, 11);
    const bool below = ByteCell(table, row, 12) != 0;
    // With a threshold of 40, direction 0 is met from age 40 on, and any other direction up to 39.
    const bool ageMet = !world.faceAgeingLocked && ByteCell(table, row, 10) != 0 &&
                        (below ? age < threshold : age >= threshold);

    // A lower rank number is the better one here, so rank 10 meets a threshold of 12. A threshold
    // above 81 or a post above 19 switches that test off, and one passing test is enough.
    const int r = WordCell(table, row, 2);
    const int p1 = ByteCell(table, row, 3);
    const int p2 = ByteCell(table, row, 4);
    const bool rankOrPost = ByteCell(table, row, 1) != 0 &&
                            ((r <= kRankLimit && rank >= 0 && rank <= r) || (p1 <= kPostLimit && officer.post == p1) ||
                             (p2 <= kPostLimit && officer.post == p2));

    // Having no rank counts as lesser standing, but having no post does not. The rank test is
    // strict: with r2 = 12, rank 13 passes and rank 12 fails.
    const int r2 = WordCell(table, row, 6);
    const int y = SignedWordCell(table, row, 7);
    const int p3 = ByteCell(table, row, 8);
    const bool lesser = ByteCell(table, row, 5) != 0 &&
                        ((r2 <= kRankLimit && (rank < 0 || rank > r2)) || (y != -1 && world.year < y) ||
                         (p3 <= kPostLimit && post >= 0 && post > p3));

    const bool appearance = ByteCell(table, row, 9) != 0 &&
                            ((faceSet >= 101 && faceSet <= 104) || world.appearanceFlag);
    // An item without a valid owner gives -1, which cannot equal an officer id.
    const bool holder = ByteCell(table, row, 13) != 0 && world.firstItemOwnerId == officer.id;

    const int outcome = FaceSetChangeOutcome(ageMet, rankOrPost, lesser, appearance, holder);
    // Outcomes 0-13 map to columns 14-27, so outcome 5 reads column 19. A cell of -1 comes back as
    // no change, just like the face set already worn.
    const int candidate = SignedWordCell(table, row, static_cast<std::uint32_t>(14 + outcome));
    return candidate == faceSet ? -1 : candidate;
}
