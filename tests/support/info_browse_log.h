// The information browse as a player walks it, for the scenes and the headless tests that click
// through the same lists: which list stands on top, noted each time it changes.
#pragma once

#include <string>
#include <vector>

#include "lists/butai_list.h"
#include "lists/info_butai_list.h"
#include "lists/info_gunzei_list.h"
#include "ui/toolkit/window_layers.h"

namespace zorel::test {

// The shown list of the army and unit browses nearest the top: "army info", "unit pick",
// "unit info", or "" when none is shown.
inline std::string InfoBrowseTopList() {
    const auto& layer = GetWindowLayers().Layer(kIchiranWindowLayer);
    for (auto it = layer.rbegin(); it != layer.rend(); ++it) {
        const CCmnControl* control = *it;
        if (!control->IsVisible()) continue;
        if (dynamic_cast<const CInfoIchiranGunzeiList*>(control) != nullptr) return "army info";
        if (dynamic_cast<const CInfoIchiranButaiList*>(control) != nullptr) return "unit info";
        if (dynamic_cast<const CIchiranButaiList*>(control) != nullptr) return "unit pick";
    }
    return {};
}

inline void NoteInfoBrowseTop(std::vector<std::string>* log) {
    std::string top = InfoBrowseTopList();
    if (log->empty() || log->back() != top) log->push_back(std::move(top));
}

// An army's information list, its units button, the first unit picked, then right clicks back up
// and out: the lists a player sees, in order.
inline const std::vector<std::string>& ArmyUnitsBrowseLog() {
    static const std::vector<std::string> log{"army info", "unit pick", "unit info", "unit pick", "army info", ""};
    return log;
}

}  // namespace zorel::test
