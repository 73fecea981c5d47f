// The name page: the registered officer's family name, given name and style name, each typed
// through the text input on its button, tested and stored at once; Cancel puts back the names
// the page opened with.
#pragma once

#include <array>

#include "editor/edit_page.h"
#include "setup/setup_paint.h"
#include "ui/sprites/painter_common.h"
#include "ui/toolkit/buttons.h"
#include "ui/toolkit/text_label.h"
#include "ui/toolkit/window.h"

class CEntryBushou;

inline constexpr int kNamePageFamilyButton = 2977;  // then the given name and the style name
inline constexpr int kNamePageOk = 2980;
inline constexpr int kNamePageCancel = 2981;
inline constexpr int kNamePageGuide = 117;

// The three names' kinds: the refusal message and where each is stored.
enum class ENamePageField { kFamily, kGiven, kStyle };
// Tests a typed name for the field and stores it in the record (its first 4 bytes); false, the
// record unchanged, when refused.
[[nodiscard]] bool StoreNamePageText(CEntryBushou& entry, ENamePageField field, const char* typed);

class CBushouNameEditWin : public CBushouEditPage {
public:
    CBushouNameEditWin();
    void Open() override;
    void Close() override;
    void Draw() override;
    // A right click or Escape presses Cancel.
    void Input() override;
    // The three buttons show the record's names.
    void RefreshNames();
    // Until OK or Cancel (or the end of the frame).
    bool RunLoop();

    std::array<CStringButton, 3> nameButtons;
    std::array<CTextLabel, 3> labels;
    std::array<std::array<char, 16>, 3> backup{};

private:
    // The text input for a name until it is refused no more or is cancelled.
    void AskName(ENamePageField field);
};
