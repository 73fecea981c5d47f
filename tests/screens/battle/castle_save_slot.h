// The driver's saves of the castle battles for the scenes that load them from the start menu, on
// SDL's offscreen driver and headless alike: the save copied from the driver's home into the
// scene's own save folder, so that the load window offers it, and that window's line of the slot.
#pragma once

#include <filesystem>
#include <string>
#include <system_error>

#include "data/save_slot.h"
#include "platform/folders.h"
#include "ui/system/save_load_win.h"
#include "ui/toolkit/window_layers.h"

namespace zorel::test {

// The save of slot 0-49 found under the driver's home `from`, copied to that slot of the player's
// save folder; false with the reason in `failure`.
[[nodiscard]] inline bool CopyDriverSave(const std::string& from, int slot, std::string* failure) {
    namespace fs = std::filesystem;
    std::error_code error;
    fs::path save;
    for (const fs::directory_entry& e : fs::recursive_directory_iterator(from, error))
        if (e.path().filename() == "savedata0" + std::to_string(slot + 1) + ".zrl") save = e.path();
    std::string to;
    if (save.empty() || !platform::CreateUserFolders() || !SaveSlotPath(to, slot)) {
        *failure = "no save of the castle battle under " + from;
        return false;
    }
    fs::copy_file(save, to, fs::copy_options::overwrite_existing, error);
    if (error) *failure = "the castle battle's save was not copied to " + to;
    return !error;
}

// The load window's line of the slot, shown and enabled; null while there is none.
[[nodiscard]] inline const CSaveLoadSelectButton* FindSaveSlotLine(int slot) {
    const CWindowLayerSet& layers = GetWindowLayers();
    for (int layer = 0; layer < kWindowLayerCount; ++layer)
        for (const CCmnControl* control : layers.Layer(layer))
            if (const auto* line = dynamic_cast<const CSaveLoadSelectButton*>(control);
                line != nullptr && line->IsVisible() && line->IsEnabled() && line->slotNumber == slot)
                return line;
    return nullptr;
}

}  // namespace zorel::test
