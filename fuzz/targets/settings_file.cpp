// The settings store's file (the game's screen and sound settings under the config folder), as the
// game opens it at start-up. The file is the input. What was read must survive a write: the store
// rewrites the whole file on every change, and reading it back must give every value it held.
#include <fstream>
#include <string>
#include <string_view>

#include "fuzz/fuzz_target.h"
#include "fuzz/support/fuzz_env.h"
#include "platform/settings.h"

namespace {

constexpr const char* kKey = platform::kSystemConfigKey;
constexpr const char* kProbe = "FUZZ_PROBE_VALUE";

std::string g_path;

void SetUp() {
    zorel::fuzz::InitFuzzProcess({0, 0, false});
    platform::SettingsStore store;
    ZOREL_FUZZ_CHECK(store.Open(kKey));
    g_path = store.FilePath();
}

// The store keeps names without regard to case: a name of the file's that differs from the probe's
// only in case is the probe's own value, which the change replaces.
bool IsProbe(const std::string& name) {
    const std::string_view probe = kProbe;
    if (name.size() != probe.size()) return false;
    for (std::size_t i = 0; i < name.size(); ++i) {
        const char c = name[i] >= 'a' && name[i] <= 'z' ? static_cast<char>(name[i] - 'a' + 'A') : name[i];
        if (c != probe[i]) return false;
    }
    return true;
}

bool SameValues(const platform::SettingsStore::ValueMap& a, const platform::SettingsStore& store) {
    for (const auto& [key, value] : a) {
        if (IsProbe(value.name)) continue;
        platform::SettingType type{};
        if (store.QueryType(value.name, type) != platform::SettingResult::Ok || type != value.type) return false;
        if (type == platform::SettingType::Number) {
            std::uint32_t number = 0;
            if (store.QueryNumber(value.name, number) != platform::SettingResult::Ok || number != value.number) {
                return false;
            }
        } else {
            std::string text;
            if (store.QueryString(value.name, text) != platform::SettingResult::Ok || text != value.text) return false;
        }
    }
    return true;
}

int Run(const std::uint8_t* data, std::size_t size) {
    {
        std::ofstream out(g_path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    platform::SettingsStore store;
    if (!store.Open(kKey)) return 0;
    // Everything the file gave, as the queries answer it.
    platform::SettingsStore::ValueMap read;
    for (const std::string& name : store.ValueNames()) {
        platform::SettingsStore::Value value;
        value.name = name;
        ZOREL_FUZZ_CHECK(store.QueryType(name, value.type) == platform::SettingResult::Ok);
        if (value.type == platform::SettingType::Number) {
            ZOREL_FUZZ_CHECK(store.QueryNumber(name, value.number) == platform::SettingResult::Ok);
        } else {
            ZOREL_FUZZ_CHECK(store.QueryString(name, value.text) == platform::SettingResult::Ok);
        }
        read[name] = value;
    }
    // A change rewrites the file; the store and a second store opened on it agree with what was read.
    if (store.SetNumber(kProbe, 1)) {
        ZOREL_FUZZ_CHECK(SameValues(read, store));
        platform::SettingsStore again;
        ZOREL_FUZZ_CHECK(again.Open(kKey));
        ZOREL_FUZZ_CHECK(SameValues(read, again));
        ZOREL_FUZZ_CHECK(again.IgnoredLines() == 0);
        (void)store.Delete(kProbe);
    }
    return 0;
}

}  // namespace

ZOREL_FUZZ_TARGET(settings_file, SetUp, Run)
