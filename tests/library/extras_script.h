// What a player does in the start menu's extras, one click at a time, for the windows they show:
// the collection's officer entry, the encyclopaedia's first line, the page's picture button, a
// right click out of the picture view, the page and the list, the collection's film entry, a right
// click out of the gallery, and the collection's close button. The scene on a real window and its
// headless twin both note the screen each click is taken on, so both must give the same screens
// in the same order (tests/library/golden/extras_screens.txt).
#pragma once

#include <string>

#include "library/extras_menu.h"
#include "library/film_gallery.h"
#include "library/meikan_lists.h"
#include "ui/toolkit/window_layers.h"

namespace zorel::test {

inline constexpr const char* kExtrasScreensGolden = "tests/library/golden/extras_screens.txt";

template <class T>
T* FindExtrasShown() {
    const CWindowLayerSet& layers = GetWindowLayers();
    for (int layer = 0; layer < kWindowLayerCount; ++layer)
        for (CCmnControl* control : layers.Layer(layer))
            if (auto* found = dynamic_cast<T*>(control); found != nullptr && found->IsVisible()) return found;
    return nullptr;
}

// The extras' screen on top, by name; "none" when no extras window is shown.
inline const char* ShownExtrasScreen() {
    if (FindExtrasShown<CBushouMeikanStillBase>() != nullptr) return "officer picture view";
    if (FindExtrasShown<CBushouMeikanDetail>() != nullptr) return "officer page";
    if (FindExtrasShown<CBushouMeikanList>() != nullptr) return "officer list";
    if (FindExtrasShown<CMovieAppreciationWinBase>() != nullptr) return "film gallery";
    if (FindExtrasShown<CCollectionWinBase>() != nullptr) return "collection";
    return "none";
}

// One click of the script: on a control, or a right click anywhere; `window` is the window that
// must stand still first.
struct SExtrasClick {
    const CCmnControl* window = nullptr;
    const CCmnControl* control = nullptr;
    bool right = false;
    [[nodiscard]] bool Ready() const { return window != nullptr && (right || control != nullptr); }
};

struct SExtrasScript {
    static constexpr int kSteps = 9;

    // The click of the current step, not ready while its window is not shown.
    [[nodiscard]] SExtrasClick Next() const {
        switch (step) {
            case 0:
            case 6:
            case 8:
                if (const CCollectionWinBase* c = FindExtrasShown<CCollectionWinBase>()) {
                    if (step == 8) return {c, &c->closeButton};
                    return {c, &c->entries[(step == 0 ? kExtrasOfficers : kExtrasFilms) - 1]};
                }
                return {};
            case 1:
                if (const CBushouMeikanList* list = FindExtrasShown<CBushouMeikanList>())
                    return {list, &list->lineObjects[0]};
                return {};
            case 2:
                if (const CBushouMeikanDetail* page = FindExtrasShown<CBushouMeikanDetail>();
                    page != nullptr && page->pictureButton.IsVisible())
                    return {page, &page->pictureButton};
                return {};
            case 3: return {FindExtrasShown<CBushouMeikanStillBase>(), nullptr, true};
            case 4: return {FindExtrasShown<CBushouMeikanDetail>(), nullptr, true};
            case 5: return {FindExtrasShown<CBushouMeikanList>(), nullptr, true};
            case 7: return {FindExtrasShown<CMovieAppreciationWinBase>(), nullptr, true};
            default: return {};
        }
    }
    // The click is taken on the screen now up.
    void Taken() {
        seen += ShownExtrasScreen();
        seen += '\n';
        ++step;
    }
    [[nodiscard]] bool Finished() const { return step == kSteps; }

    int step = 0;
    std::string seen;
};

}  // namespace zorel::test
