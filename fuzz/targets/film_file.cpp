// Film files and voice tracks as the film player opens them: the bytes written to a file, then
// opened as a film (container, picture decoder, the film's whole sound track decoded) and as a
// voice track (decoded whole). Pictures are decoded only while a film runs, in real time, and are
// left to the player's tests.
//
// Checks, beyond the sanitizers: a film that opens offers the renderer a positive size with a
// pitch that holds a row.
#include <cstdint>
#include <cstdio>
#include <string>

#include "fuzz/fuzz_target.h"
#include "fuzz/support/fuzz_env.h"
#include "platform/film_file.h"

namespace {

std::string g_path;

class CheckingRenderer final : public platform::FilmRenderer {
public:
    platform::FilmResult CheckFormat(const platform::FilmVideoFormat* format) override {
        ZOREL_FUZZ_CHECK(format != nullptr && format->width > 0 && format->height > 0 &&
                         format->pitch >= format->width * 3);
        return platform::FilmResult::Ok;
    }
    platform::FilmResult SetFormat(const platform::FilmVideoFormat&) override { return platform::FilmResult::Ok; }
    platform::FilmResult RenderPicture(const std::uint8_t*) override { return platform::FilmResult::Ok; }
};

void SetUp() {
    zorel::fuzz::InitFuzzProcess();
    g_path = zorel::fuzz::FuzzRoot() + "/film.bin";
}

int Run(const std::uint8_t* data, std::size_t size) {
    std::FILE* f = std::fopen(g_path.c_str(), "wb");
    if (f == nullptr) return 0;
    // An empty input comes as a null pointer, which fwrite may not be given.
    const bool written = size == 0 || std::fwrite(data, 1, size, f) == size;
    std::fclose(f);
    if (!written) return 0;
    CheckingRenderer renderer;
    auto player = platform::CreateDecodingFilmPlayer();
    if (player->Open(g_path.c_str(), &renderer)) {
        std::int32_t w = 0;
        std::int32_t h = 0;
        player->VideoSize(&w, &h);
        ZOREL_FUZZ_CHECK(w > 0 && h > 0);
    }
    (void)player->OpenVoice(g_path.c_str());
    return 0;
}

}  // namespace

ZOREL_FUZZ_TARGET(film_file, SetUp, Run)
