/*
 * Turns a line-based text description into a G1T texture pack, computing the pixels instead of
 * loading pictures. BuildAccessoryTextures does the work: it splits each line into words, checks
 * them, fills one image through Mix or RippleNormal, and hands the collected textures to WriteG1t
 * after the last line. The two demo functions differ only in which text file BuildDemoPack reads
 * for them. No state is kept between calls, and the first bad line ends the build before the pack
 * is touched.
 */
#include "tools/databuild/accessory_textures.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <sstream>
#include <vector>

#include "tools/databuild/g1t_writer.h"

namespace databuild {

namespace {

constexpr std::uint8_t kFormatA8R8G8B8 = 1;

// Accepts exact powers of two from 1 to 4096 only. Zero and negative sizes match no step, so a
// word that atoll turns into 0 is refused here too.
bool Log2(long long size, std::uint8_t* out) {
    for (std::uint8_t k = 0; k <= 12; ++k) {
        if ((1LL << k) == size) {
            *out = k;
            return true;
        }
    }
    return false;
}

// Base 0 lets the source write decimal or 0x hexadecimal. The end pointer check refuses empty
// words and trailing characters, and the range check keeps the value within 32 bits.
bool Colour(const std::string& word, std::uint32_t* out) {
    char* end = nullptr;
    const unsigned long long v = std::strtoull(word.c_str(), &end, 0);
    if (end == word.c_str() || *end != '\0' || v > 0xFFFFFFFFull) return false;
    *out = static_cast<std::uint32_t>(v);
    return true;
}

// Blends each 8-bit channel separately, so no carry crosses into its neighbour. Step 0 gives a and
// step n - 1 gives b exactly; adding (n - 1) / 2 rounds to nearest. From 0 to 255 with n = 4, step
// 1 is (255 + 1) / 3 = 85.
std::uint32_t Mix(std::uint32_t a, std::uint32_t b, std::uint32_t i, std::uint32_t n) {
    // A picture one texel wide or high has no second end, and n - 1 would divide by zero below.
    if (n <= 1) return a;
    std::uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const std::uint32_t ca = a >> shift & 0xFF;
        const std::uint32_t cb = b >> shift & 0xFF;
        const std::uint32_t c = (ca * (n - 1 - i) + cb * i + (n - 1) / 2) / (n - 1);
        out |= c << shift;
    }
    return out;
}

// A tiling ripple pattern as a normal map: the height is a sum of sine waves whose wave vectors
// are whole numbers of periods across the picture; each texel holds its surface normal
// (x, y, z) in red, green and blue, each mapped from -1..1 to 0..255, alpha 255.
std::uint32_t RippleNormal(std::uint32_t x, std::uint32_t y, std::uint32_t width, std::uint32_t height,
                           std::uint32_t waves) {
    // The table has six rows, so waves must not exceed 6; the parser checks this before calling.
    static constexpr int kWaves[6][2] = {{1, 0}, {0, 1}, {1, 1}, {2, -1}, {-1, 3}, {3, 2}};
    constexpr double kTau = 6.283185307179586;
    double dx = 0.0;
    double dy = 0.0;
    for (std::uint32_t k = 0; k < waves; ++k) {
        const double fx = kWaves[k][0] / static_cast<double>(width);
        const double fy = kWaves[k][1] / static_cast<double>(height);
        const double amplitude = 3.0 / (1.0 + k);  // in texels: slopes up to about 0.5
        const double phase = kTau * (fx * x + fy * y) + 0.7 * k;
        // Adds the derivative of amplitude * sin(phase) along x, and the next line does so along
        // y. The height itself is never needed, only its slopes.
        dx += amplitude * kTau * fx * std::cos(phase);
        dy += amplitude * kTau * fy * std::cos(phase);
    }
    const double length = std::sqrt(dx * dx + dy * dy + 1.0);
    // Maps 0 to 128 after rounding, so a level spot is stored as red 128, green 128, blue 255.
    const auto channel = [](double v) { return static_cast<std::uint32_t>(std::lround(v * 127.5 + 127.5)); };
    return 0xFF000000u | channel(-dx / length) << 16 | channel(-dy / length) << 8 | channel(1.0 / length);
}

}  // namespace

// Textures enter the pack in source order, so moving a line changes the entry numbers. The error
// pointer must not be null.
bool BuildAccessoryTextures(const std::string& source, std::string* pack, std::string* error) {
    G1tPack out;
    std::istringstream lines(source);
    std::string line;
    int number = 0;
    while (std::getline(lines, line)) {
        ++number;
        const std::size_t hash = line.find('#');
        if (hash != std::string::npos) line.resize(hash);
        std::istringstream words(line);
        std::vector<std::string> w;
        for (std::string word; words >> word;) w.push_back(word);
        if (w.empty()) continue;
        auto fail = [&](const char* why) {
            *error = "line " + std::to_string(number) + ": " + why;
            return false;
        };
        // Six words are the minimum because every kind needs at least one value after it: a colour
        // or a wave count.
        if (w[0] != "texture" || w.size() < 6) return fail("expected: texture NAME WIDTH HEIGHT KIND COLOUR...");
        G1tTexture t;
        t.format = kFormatA8R8G8B8;
        t.mipFilter = 0;
        const long long width = std::atoll(w[2].c_str());
        const long long height = std::atoll(w[3].c_str());
        if (!Log2(width, &t.log2Width) || !Log2(height, &t.log2Height)) return fail("sizes are powers of two to 4096");
        std::uint32_t from = 0;
        std::uint32_t to = 0;
        // Index of the first optional word: 6 after a single value, 7 once a gradient has taken
        // its second colour.
        std::size_t next = 6;
        const bool ripples = w[4] == "ripples";
        if (ripples) {
            // For ripples this holds the wave count, not a colour. A negative number becomes huge
            // in the unsigned cast and fails the range check.
            from = static_cast<std::uint32_t>(std::atoll(w[5].c_str()));
            if (from < 1 || from > 6) return fail("ripples take 1 to 6 waves");
        } else if (!Colour(w[5], &from)) {
            return fail("bad colour");
        }
        // Equal ends let a flat texture go through the same Mix call as a vertical gradient and
        // come out unchanged.
        to = from;
        if (w[4] == "across" || w[4] == "down") {
            if (w.size() < 7 || !Colour(w[6], &to)) return fail("a gradient takes two colours");
            next = 7;
        } else if (w[4] != "flat" && !ripples) {
            return fail("the kind is flat, across, down or ripples");
        }
        if (next < w.size()) {
            if (w[next] != "rgbs" || next + 1 >= w.size()) return fail("expected: rgbs SCALE");
            const float scale = std::strtof(w[next + 1].c_str(), nullptr);
            std::uint32_t bits = 0;
            // Copies the float's bit pattern rather than its numeric value: a scale of 1.0 is
            // stored as 0x3F800000.
            std::memcpy(&bits, &scale, sizeof bits);
            t.blocks.push_back({0, {1u, bits}});
        }
        const auto wx = static_cast<std::uint32_t>(width);
        const auto hy = static_cast<std::uint32_t>(height);
        t.image.resize(static_cast<std::size_t>(wx) * hy * 4);
        for (std::uint32_t y = 0; y < hy; ++y) {
            for (std::uint32_t x = 0; x < wx; ++x) {
                const std::uint32_t p = ripples            ? RippleNormal(x, y, wx, hy, from)
                                        : w[4] == "across" ? Mix(from, to, x, wx)
                                                           : Mix(from, to, y, hy);
                // Lowest byte first, so 0xFF102030 is stored as 30 20 10 FF: blue, green, red,
                // alpha.
                const char bytes[4] = {static_cast<char>(p & 0xFF), static_cast<char>((p >> 8) & 0xFF),
                                       static_cast<char>((p >> 16) & 0xFF), static_cast<char>(p >> 24)};
                std::memcpy(&t.image[(static_cast<std::size_t>(y) * wx + x) * 4], bytes, 4);
            }
        }
        out.textures.push_back(std::move(t));
    }
    // A source with only comments and blank lines is an error, not an empty pack.
    if (out.textures.empty()) {
        *error = "no texture";
        return false;
    }
    if (!WriteG1t(out, pack)) {
        *error = "the pack cannot be written";
        return false;
    }
    return true;
}

namespace {

bool BuildDemoPack(const std::string& demoFolder, const char* file, std::string* pack, std::string* error) {
    const std::string path = demoFolder + "/shaders/" + file;
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        *error = "cannot read " + path;
        return false;
    }
    std::stringstream text;
    text << in.rdbuf();
    return BuildAccessoryTextures(text.str(), pack, error);
}

}  // namespace

bool BuildDemoAccessoryTextures(const std::string& demoFolder, std::string* pack, std::string* error) {
    return BuildDemoPack(demoFolder, "accessory_textures.txt", pack, error);
}

bool BuildDemoWaterTextures(const std::string& demoFolder, std::string* pack, std::string* error) {
    return BuildDemoPack(demoFolder, "water_textures.txt", pack, error);
}

}  // namespace databuild
