#include "stage/objects/object_model_table.h"

#include <array>
#include <cstddef>

namespace {

// Kinds first..last draw models firstModel..lastModel one to one, or all the one model when
// both model ids are equal.
struct SKindModelRow {
    int first;
    int last;
    int firstModel;
    int lastModel;
};

constexpr std::array<SKindModelRow, 28> kKindModelRows{{
    {0, 0, 246, 246},      {1, 1, 275, 275},      {2, 2, 262, 262},      {3, 4, 300, 301},
    {5, 12, 306, 306},     {13, 16, 318, 318},    {17, 18, 346, 347},    {19, 20, 316, 317},
    {21, 21, 348, 348},    {22, 22, 319, 319},    {23, 35, 349, 361},    {36, 37, 320, 321},
    {38, 43, 340, 345},    {44, 45, 302, 303},    {46, 51, 294, 299},    {52, 53, 333, 333},
    {54, 58, 308, 312},    {59, 63, 333, 337},    {64, 67, 322, 325},    {68, 70, 330, 332},
    {71, 74, 326, 329},    {75, 77, 313, 315},    {78, 87, 246, 255},    {88, 118, 258, 288},
    {119, 122, 290, 293},  {123, 123, 104, 104},  {124, 128, 289, 289},  {129, 130, 338, 339},
}};

constexpr std::array<short, kObjectKinds> BuildKindModels() {
    std::array<short, kObjectKinds> models{};
    for (const SKindModelRow& row : kKindModelRows) {
        for (int k = row.first; k <= row.last; ++k) {
            const int model = row.firstModel == row.lastModel ? row.firstModel : row.firstModel + (k - row.first);
            models[static_cast<std::size_t>(k)] = static_cast<short>(model);
        }
    }
    return models;
}

constexpr std::array<short, kObjectKinds> kKindModels = BuildKindModels();

}  // namespace

int ObjectKindModelId(int kind) {
    if (kind < 0 || kind >= kObjectKinds) kind = 0;
    return kKindModels[static_cast<std::size_t>(kind)];
}
