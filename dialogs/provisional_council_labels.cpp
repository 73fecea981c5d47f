#include "dialogs/provisional_council_labels.h"

#include <array>
#include <cstddef>
#include <string>

#include "text/text_tables.h"

namespace {

constexpr std::array<int, 5> kKindTexts{1173, 1174, 1175, 1201, 1202};
constexpr std::array<int, 5> kLevelTexts{1312, 1183, 1184, 1313, 1314};

const char* Label(const std::array<int, 5>& ids, int n) {
    static std::array<std::array<std::string, 5>, 2> kept;
    static std::array<bool, 2> looked{};
    const std::size_t table = &ids == &kKindTexts ? 0 : 1;
    if (!looked[table]) {
        for (std::size_t i = 0; i < ids.size(); ++i) {
            const char* text = GetSystemText(ids[i]);
            kept[table][i] = text == nullptr ? "" : text;
        }
        looked[table] = true;
    }
    if (n < 0 || n >= static_cast<int>(ids.size())) return "";
    return kept[table][static_cast<std::size_t>(n)].c_str();
}

}  // namespace

const char* GetHyoujouKindLabel(int kind) { return Label(kKindTexts, kind); }

const char* GetHyoujouLevelLabel(int level) { return Label(kLevelTexts, level); }
