// The kind-to-model table: runs of kinds, each mapping one to one onto a run of model ids (or
// all onto one id).
#include "stage/objects/object_model_table.h"

#include <array>
#include <cstdint>

namespace {

struct SKindModelRun {
    std::uint8_t firstKind;
    std::uint8_t lastKind;
    std::int16_t firstModel;
    bool sameModel;  // every kind of the run takes firstModel
};

constexpr SKindModelRun kKindModelRuns[] = {
    {0, 0, 246, false},     {1, 1, 275, false},     {2, 2, 262, false},     {3, 4, 300, false},
    {5, 12, 306, true},     {13, 16, 318, true},    {17, 18, 346, false},   {19, 20, 316, false},
    {21, 21, 348, false},   {22, 22, 319, false},   {23, 35, 349, false},   {36, 37, 320, false},
    {38, 43, 340, false},   {44, 45, 302, false},   {46, 51, 294, false},   {52, 53, 333, true},
    {54, 58, 308, false},   {59, 63, 333, false},   {64, 67, 322, false},   {68, 70, 330, false},
    {71, 74, 326, false},   {75, 77, 313, false},   {78, 87, 246, false},   {88, 118, 258, false},
    {119, 122, 290, false}, {123, 123, 104, false}, {124, 128, 289, true},  {129, 130, 338, false},
};

constexpr std::array<std::int16_t, kObjectKinds> BuildKindModelTable() {
    std::array<std::int16_t, kObjectKinds> table{};
    for (const SKindModelRun& run : kKindModelRuns) {
        for (int k = run.firstKind; k <= run.lastKind; ++k) {
            table[static_cast<std::size_t>(k)] =
                static_cast<std::int16_t>(run.sameModel ? run.firstModel : run.firstModel + (k - run.firstKind));
        }
    }
    return table;
}

// The runs follow each other without a gap and end at the last kind.
constexpr bool KindModelRunsJoin() {
    int next = 0;
    for (const SKindModelRun& run : kKindModelRuns) {
        if (run.firstKind != next || run.lastKind < run.firstKind) return false;
        next = run.lastKind + 1;
    }
    return next == kObjectKinds;
}
static_assert(KindModelRunsJoin());

constexpr std::array<std::int16_t, kObjectKinds> kKindModelIds = BuildKindModelTable();

}  // namespace

int ObjectKindModelId(int kind) {
    if (kind < 0 || kind >= kObjectKinds) kind = 0;
    return kKindModelIds[static_cast<std::size_t>(kind)];
}
