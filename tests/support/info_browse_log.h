// The information browse as a player walks it, for the scenes and the headless tests that click
// through the same lists: which list stands on top, noted each time it changes.
#pragma once

#include <string>
#include <vector>

#include "lists/butai_list.h"
#include "lists/city_list.h"
#include "lists/force_list.h"
#include "lists/info_butai_list.h"
#include "lists/info_city_list.h"
#include "lists/info_force_list.h"
#include "lists/info_gunzei_list.h"
#include "ui/toolkit/window_layers.h"

namespace zorel::test {

// The shown list of the army and unit browses nearest the top: "army info", "unit pick",
// "unit info", or "" when none is shown.
// The name `name` gives the shown control nearest the top of the list layer that it names at all
// (a non-empty name), or "".
template <class Name>
std::string TopListOnListLayer(Name name) {
    const auto& layer = GetWindowLayers().Layer(kIchiranWindowLayer);
    for (auto it = layer.rbegin(); it != layer.rend(); ++it) {
        const CCmnControl* control = *it;
        if (!control->IsVisible()) continue;
        if (std::string found = name(control); !found.empty()) return found;
    }
    return {};
}

inline std::string InfoBrowseTopList() {
    return TopListOnListLayer([](const CCmnControl* control) -> std::string {
        if (dynamic_cast<const CInfoIchiranGunzeiList*>(control) != nullptr) return "army info";
        if (dynamic_cast<const CInfoIchiranButaiList*>(control) != nullptr) return "unit info";
        if (dynamic_cast<const CIchiranButaiList*>(control) != nullptr) return "unit pick";
        return {};
    });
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

// The shown list of the city and force browses nearest the top: "city pick", "city page N" (the
// information list on its page N), "force pick", "force info", or "" when none is shown.
inline std::string CityForceBrowseTopList() {
    return TopListOnListLayer([](const CCmnControl* control) -> std::string {
        if (const auto* city = dynamic_cast<const CInfoIchiranCityList*>(control); city != nullptr)
            return "city page " + std::to_string(city->GetSelectedTabId());
        if (dynamic_cast<const CInfoIchiranForceList*>(control) != nullptr) return "force info";
        if (dynamic_cast<const CIchiranCityList*>(control) != nullptr) return "city pick";
        if (dynamic_cast<const CIchiranForceList*>(control) != nullptr) return "force pick";
        return {};
    });
}

// Noted from the first list shown on, each change once.
inline void NoteCityForceBrowseTop(std::vector<std::string>* log) {
    std::string top = CityForceBrowseTopList();
    if (log->empty() && top.empty()) return;
    if (log->empty() || log->back() != top) log->push_back(std::move(top));
}

// The city browse's first city on its four pages, left by right clicks, then the force browse's
// first force, left the same way: the lists a player sees, in order.
inline const std::vector<std::string>& CityForceBrowseLog() {
    static const std::vector<std::string> log{"city pick",   "city page 0", "city page 1", "city page 2",
                                              "city page 3", "city pick",   "",            "force pick",
                                              "force info",  "force pick",  ""};
    return log;
}

}  // namespace zorel::test
