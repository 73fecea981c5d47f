/*
 * Serves three lists, troop types, siege weapons and ships, from one template that picks its
 * tables and caption by kind. For siege weapons and ships, Open saves the filter window's caption
 * and puts in its own, and Close puts the saved one back, so the two must be paired. Troop types
 * leave the caption alone and hand a unit context to their lines instead.
 */
#include "lists/heika_lists.h"

#include "data/heika.h"
#include "text/text_tables.h"
#include "ui/system/filter_win_mgr.h"

namespace {

constexpr std::int16_t kHeikaTroopPresets[4][kIchiranColumnCount] = {
    {1, 6, 20, 7, 8, 9, 10, 11, 18, -1, -1, -1, -1, -1, -1, -1, -1},
    {1, 16, 17, 5, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1},
    {1, 6, 16, 20, 21, 22, 7, 8, 9, 10, 11, 18, -1, -1, -1, -1, -1},
    {1, 6, 16, 20, 7, 8, 9, 10, 11, 18, -1, -1, -1, -1, -1, -1, -1},
};
constexpr std::int16_t kHeikaSiegePresets[2][kIchiranColumnCount] = {
    {2, 7, 8, 9, 11, 18, 19, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1},
    {2, 15, 5, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1},
};
constexpr std::int16_t kHeikaShipPresets[2][kIchiranColumnCount] = {
    {3, 7, 9, 10, 11, 18, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1},
    {3, 15, 5, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1},
};

}  // namespace

// Troop tabs 2 and 3 have no label of their own and share 808.
const char* GetHeikaTabLabel(int tab) { return GetSystemText(tab == 0 ? 793 : tab == 1 ? 807 : 808); }

template <ETroopListKind K>
int THeikaListTraits<K>::PresetColumn(int tab, int index) {
    // kPresetCount must not exceed the rows of the kind's table, since this is the only bound on
    // the tab. For ships, tab 1 and index 1 give column 15.
    if (tab < 0 || tab >= kPresetCount || index < 0 || index >= kIchiranColumnCount) return -1;
    const auto t = static_cast<std::size_t>(tab);
    const auto i = static_cast<std::size_t>(index);
    if constexpr (K == ETroopListKind::TroopTypes) return kHeikaTroopPresets[t][i];
    if constexpr (K == ETroopListKind::SiegeWeapons) return kHeikaSiegePresets[t][i];
    return kHeikaShipPresets[t][i];
}

template <ETroopListKind K>
int THeikaListTraits<K>::RecordId(const CHeika* heika) {
    return heika != nullptr ? static_cast<int>(heika->id) : -1;
}

template <ETroopListKind K>
void TIchiranHeikaList<K>::Open() {
    if constexpr (K == ETroopListKind::TroopTypes) {
        // The lines get a copy at this point, so unitContext has to be set before Open.
        for (THeikaListLine<K>& line : this->lineObjects) line.unitContext = unitContext;
    }
    Base::Open();
    if constexpr (K != ETroopListKind::TroopTypes) {
        if (CFilterWinMgr* manager = GetFilterWinMgr()) {
            // Saved before the next line overwrites it; Close has no other source for the old
            // caption.
            savedGuideTextId = manager->Caption().captionImage;
            manager->Caption().captionImage = K == ETroopListKind::SiegeWeapons ? 92 : 93;
            manager->Caption().SetVisible(true);
        }
    }
}

template <ETroopListKind K>
void TIchiranHeikaList<K>::Close() {
    if constexpr (K != ETroopListKind::TroopTypes) {
        if (CFilterWinMgr* manager = GetFilterWinMgr()) {
            manager->Caption().captionImage = savedGuideTextId;
            // The caption is shown again only if the restored id is below the limit; otherwise it
            // is hidden.
            manager->Caption().SetVisible(savedGuideTextId < kHeikaShownGuideLimit);
        }
    }
    Base::Close();
}

template <ETroopListKind K>
void TIchiranHeikaList<K>::SetTabs(int firstTab, int /*unused*/) {
    if (K == ETroopListKind::TroopTypes && firstTab >= 0 && firstTab <= 3) {
        // The asked-for tab goes first: 2 gives tabs 2, 0, 1. Other kinds, and a first tab outside
        // 0-3, get 0 and 1.
        this->SetTabList({firstTab, 0, 1});
    } else {
        this->SetTabList({0, 1});
    }
}

template <ETroopListKind K>
int TIchiranHeikaList<K>::GetSelectedHeika() const {
    const CHeika* chosen = this->GetChosen();
    // RecordId sets no upper limit, so the id is checked here; nothing chosen also gives -1.
    if (chosen == nullptr || chosen->id >= CHeika::kCount) return -1;
    return chosen->id;
}

// The member bodies are in this .cpp, so other files can link just the kinds instantiated here; a
// new kind needs its own two lines.
template struct THeikaListTraits<ETroopListKind::TroopTypes>;
template struct THeikaListTraits<ETroopListKind::SiegeWeapons>;
template struct THeikaListTraits<ETroopListKind::Ships>;
template class TIchiranHeikaList<ETroopListKind::TroopTypes>;
template class TIchiranHeikaList<ETroopListKind::SiegeWeapons>;
template class TIchiranHeikaList<ETroopListKind::Ships>;

void RunHeikaListView(ETroopListKind kind, const std::vector<CHeika*>& rows, int guide) {
    CFilterWinMgr* manager = GetFilterWinMgr();
    // Kept before the guide goes in and written back after the run under the same test: guide 50
    // over caption 12 ends at 12 again. A negative guide changes nothing here.
    const int kept = manager != nullptr ? manager->Caption().captionImage : -1;
    if (manager != nullptr && guide >= 0) manager->Caption().captionImage = guide;
    switch (kind) {
    case ETroopListKind::TroopTypes: RunRecordListView<CIchiranHeikaList>(rows); break;
    case ETroopListKind::SiegeWeapons: RunRecordListView<CIchiranHeikiList>(rows); break;
    case ETroopListKind::Ships: RunRecordListView<CIchiranKansenList>(rows); break;
    }
    if (manager != nullptr && guide >= 0) manager->Caption().captionImage = kept;
}
