// Settings files as the store itself writes them: numbers, strings with quotes, backslashes,
// control bytes and Big5 bytes, names that need quoting; and a hand-kept file with comments and
// lines the store does not read.
#include <string>

#include "fuzz/seed_writer.h"
#include "fuzz/support/fuzz_env.h"
#include "platform/settings.h"

namespace {

bool Write(zorel::fuzz::SeedSink& sink) {
    zorel::fuzz::InitFuzzProcess({0, 0, false});
    platform::SettingsStore store;
    if (!store.Open(platform::kSystemConfigKey)) return false;
    const bool set = store.SetNumber("SCREEN_W", 1280) && store.SetNumber("SCREEN_H", 720) &&
                     store.SetNumber("Full Screen", 0) && store.SetString("TITLE", "a \"quoted\" text\\ with \n") &&
                     store.SetString("BIG5", "\xA4\xA4\xA4\xE5") && store.SetString("EMPTY", "") &&
                     store.SetString(std::string("NAME\twith \"tab\""), "x") && store.SetNumber("MAX", 0xFFFFFFFFu);
    if (!set) return false;
    sink.Add("written-by-the-store", zorel::fuzz::ReadWholeFile(store.FilePath()));
    const std::string kept =
        "# kept by hand\n"
        "\n"
        "SCREEN_W = number 1024\n"
        "SOUND = string \"on\"\n"
        "broken line\n"
        "\"Quoted Name\" = string \"\\x41\\\\\"\n"
        "NEGATIVE = number -1\n";
    sink.Add("kept-by-hand", kept.data(), kept.size());
    return true;
}

}  // namespace

ZOREL_FUZZ_SEEDS(settings_file, Write)
