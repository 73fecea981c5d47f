// Film files: the demo films and voice track beside the programs, and small ones made by the
// film writer (one picture, no sound; a short voice track).
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/seed_writer.h"
#include "fuzz/support/fuzz_env.h"
#include "platform/film_file.h"

namespace {

void Grey(std::int32_t, std::uint8_t* bgr, std::int32_t pitch, void*) {
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 48; ++x) bgr[static_cast<std::ptrdiff_t>(y) * pitch + x] = 0x80;
    }
}

bool Write(zorel::fuzz::SeedSink& sink) {
    zorel::fuzz::InitFuzzProcess();
    for (const char* name : {"movie/M02L.wmv", "movie/M03_01.wma"}) {
        const std::vector<std::uint8_t> bytes = zorel::fuzz::ReadWholeFile(sink.DataFolder() + "/" + name);
        if (!bytes.empty()) sink.Add(name + 6, bytes);
    }
    const std::string film = zorel::fuzz::FuzzRoot() + "/seed.wmv";
    const std::string voice = zorel::fuzz::FuzzRoot() + "/seed.wma";
    platform::FilmFileSpec params;
    params.width = 16;
    params.height = 16;
    params.frames = 1;
    params.toneHz = 0.0;
    if (!platform::WriteFilmFile(film, params, &Grey, nullptr, nullptr) ||
        !platform::WriteVoiceFile(voice, 0.1, 440.0, nullptr)) {
        return false;
    }
    sink.Add("one-picture", zorel::fuzz::ReadWholeFile(film));
    sink.Add("short-voice", zorel::fuzz::ReadWholeFile(voice));
    return true;
}

}  // namespace

ZOREL_FUZZ_SEEDS(film_file, Write)
