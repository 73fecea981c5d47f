/*
 * Makes the demo's films and voices from one text source. ReadFilmSource turns the lines into
 * DemoFilm and DemoVoice records, and BuildDemoFilms writes the files under the output's movie
 * folder. The pictures are not stored: the film writer is given PaintCard and a Card as its
 * context, and the card is drawn from the frame number.
 */
#include "tools/databuild/demo_films.h"

#include <algorithm>
#include <cstdio>
#include <sstream>

#include "platform/codepage.h"
#include "platform/file.h"
#include "platform/film_file.h"
#include "tools/databuild/glyph_raster.h"

namespace databuild {

namespace {

constexpr const char* kFilmSource = "movie/films.txt";
constexpr int kWidth = 320;
constexpr int kHeight = 180;
constexpr int kFramesPerSecond = 30;
// Both the size the glyphs are rendered at and the step from one to the next.
constexpr std::uint32_t kGlyphCell = 32;

bool Fail(std::string* error, const std::string& why) {
    if (error != nullptr) *error = why;
    return false;
}

// The code points of a UTF-8 caption, by way of the game's code page (characters it lacks are
// left out).
std::vector<std::uint32_t> CodePoints(const std::string& text) {
    std::vector<std::uint32_t> out;
    std::string big5;
    if (!platform::Utf8ToCp950(text, big5)) return out;
    for (std::size_t i = 0; i < big5.size();) {
        // A lead byte that ends the text counts as one byte, so the step never passes the end.
        const std::size_t width = platform::IsCp950LeadByte(static_cast<unsigned char>(big5[i])) && i + 1 < big5.size() ? 2 : 1;
        if (const std::uint32_t cp = CodePointOfCp950(big5.substr(i, width)); cp != 0) out.push_back(cp);
        i += width;
    }
    return out;
}

// One film's card: its colour, a light frame, the caption's glyphs in the middle and a bar along
// the foot that grows with the film's time.
struct Card {
    const DemoFilm* film = nullptr;
    std::int32_t frames = 1;
    std::vector<Coverage> glyphs;
};

void PaintCard(std::int32_t frame, std::uint8_t* bgr, std::int32_t pitch, void* context) {
    const Card& card = *static_cast<const Card*>(context);
    const DemoFilm& f = *card.film;
    const auto put = [&](int x, int y, int r, int g, int b) {
        // The pixel is three bytes, blue first; the row offset is widened before the
        // multiplication by the pitch.
        std::uint8_t* p = bgr + static_cast<std::ptrdiff_t>(y) * pitch + x * 3;
        p[0] = static_cast<std::uint8_t>(b);
        p[1] = static_cast<std::uint8_t>(g);
        p[2] = static_cast<std::uint8_t>(r);
    };
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            const bool edge = x < 6 || y < 6 || x >= kWidth - 6 || y >= kHeight - 6;
            if (edge) {
                put(x, y, 230, 220, 190);
            } else {
                put(x, y, f.red, f.green, f.blue);
            }
        }
    }
    // Counting from frame + 1 makes the bar full, 280 pixels, on the last frame. With 30 frames,
    // frame 0 gives 280 * 1 / 30 = 9 pixels.
    const int bar = (kWidth - 40) * (frame + 1) / std::max(card.frames, 1);
    for (int y = kHeight - 26; y < kHeight - 18; ++y) {
        for (int x = 20; x < 20 + bar; ++x) put(x, y, 240, 240, 240);
    }
    const int total = static_cast<int>(card.glyphs.size()) * static_cast<int>(kGlyphCell);
    // Three glyphs take 96 pixels and start at 112. Eleven take 352 and start at -16, so a long
    // caption loses both ends to the bounds test below.
    int left = (kWidth - total) / 2;
    const int top = (kHeight - static_cast<int>(kGlyphCell)) / 2;
    for (const Coverage& g : card.glyphs) {
        for (std::uint32_t y = 0; y < g.height; ++y) {
            for (std::uint32_t x = 0; x < g.width; ++x) {
                const int a = g.alpha[y * g.width + x];
                const int px = left + static_cast<int>(x);
                const int py = top + static_cast<int>(y);
                if (a == 0 || px < 0 || px >= kWidth || py < 0 || py >= kHeight) continue;
                // Blends from the film's colour to white by coverage: a colour part of 100 at
                // coverage 128 becomes 177.
                const auto mix = [a](int from) { return (from * (255 - a) + 255 * a) / 255; };
                put(px, py, mix(f.red), mix(f.green), mix(f.blue));
            }
        }
        // Steps by the cell, not the glyph's own width, to agree with the total used for centring.
        left += static_cast<int>(kGlyphCell);
    }
}

}  // namespace

bool ReadFilmSource(const std::string& text, std::vector<DemoFilm>& films, std::vector<DemoVoice>& voices,
                    std::string* error) {
    // Both lists are emptied first; after a failure they still hold the records before the bad
    // line.
    films.clear();
    voices.clear();
    std::istringstream lines(text);
    std::string line;
    for (int number = 1; std::getline(lines, line); ++number) {
        // The cut comes before any parsing, so a caption cannot contain '#'. Blank and comment
        // lines are skipped but still counted.
        if (const std::size_t hash = line.find('#'); hash != std::string::npos) line.resize(hash);
        std::istringstream words(line);
        std::string kind;
        if (!(words >> kind)) continue;
        const std::string where = "line " + std::to_string(number) + ": ";
        if (kind == "film") {
            DemoFilm f;
            // The caption is the rest of the line, spaces included, and a film without one is
            // refused.
            const bool ok = static_cast<bool>(words >> f.film >> f.seconds >> f.red >> f.green >> f.blue >> f.tone) &&
                            std::getline(words >> std::ws, f.caption);
            if (!ok || f.film < 0 || f.film > 34 || f.seconds < 1 || f.seconds > 30 || f.tone < 0) {
                return Fail(error, where + "film FILM SECONDS RED GREEN BLUE TONE CAPTION");
            }
            films.push_back(f);
        } else if (kind == "voice") {
            DemoVoice v;
            // A voice needs a tone above zero, whereas a film may give 0.
            if (!(words >> v.film >> v.language >> v.seconds >> v.tone) || v.film < 0 || v.film > 34 ||
                v.language < 0 || v.language > 1 || v.seconds < 1 || v.tone <= 0) {
                return Fail(error, where + "voice FILM LANGUAGE SECONDS TONE");
            }
            voices.push_back(v);
        } else {
            return Fail(error, where + "film or voice");
        }
    }
    return true;
}

bool BuildDemoFilms(const std::string& demoFolder, const std::string& outFolder, std::string* error) {
    std::string text;
    if (!platform::ReadWholeFile(platform::JoinPath(demoFolder, kFilmSource), text)) {
        return Fail(error, std::string("cannot read ") + kFilmSource);
    }
    std::vector<DemoFilm> films;
    std::vector<DemoVoice> voices;
    // The source is parsed in full before the folder is made, so a bad line leaves no output
    // behind.
    if (!ReadFilmSource(text, films, voices, error)) return false;
    const std::string folder = platform::JoinPath(outFolder, "movie");
    if (!platform::CreateFolders(folder)) return Fail(error, "cannot make " + folder);
    GlyphRasteriser raster;
    const std::string font = FindCjkFont();
    // A missing font is no error: the cards are then made without captions.
    const bool haveFont = !font.empty() && raster.Open(font, nullptr);
    for (const DemoFilm& f : films) {
        Card card;
        card.film = &f;
        // A film of 5 seconds has 150 frames.
        card.frames = f.seconds * kFramesPerSecond;
        for (const std::uint32_t cp : CodePoints(f.caption)) {
            Coverage g;
            // A glyph that cannot be rendered is left out and the others close up.
            if (haveFont && raster.Render(cp, kGlyphCell, true, &g)) card.glyphs.push_back(std::move(g));
        }
        platform::FilmFileSpec params;
        params.width = kWidth;
        params.height = kHeight;
        params.framesPerSecond = kFramesPerSecond;
        params.frames = card.frames;
        params.toneHz = f.tone;
        // Both qualities are written from the same parameters and card; film 7 gives M07L.wmv and
        // M07H.wmv.
        for (const char quality : {'L', 'H'}) {
            char name[32];
            std::snprintf(name, sizeof name, "M%02d%c.wmv", f.film, quality);
            if (!platform::WriteFilmFile(platform::JoinPath(folder, name), params, &PaintCard, &card, error)) return false;
        }
    }
    for (const DemoVoice& v : voices) {
        char name[32];
        // Film 7 in language 1 gives M07_01.wma. A failure stops here with the earlier files
        // already written.
        std::snprintf(name, sizeof name, "M%02d_%02d.wma", v.film, v.language);
        if (!platform::WriteVoiceFile(platform::JoinPath(folder, name), v.seconds, v.tone, error)) return false;
    }
    return true;
}

}  // namespace databuild
