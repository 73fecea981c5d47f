/*
 * Compiles a line-based cloth text into binary chunk entries whose shapes are measured from the
 * figure's bones. ParseFigureCloth turns bone names into indices and hands each statement to the
 * builder of its kind, which fills a zeroed head by byte offset and packs its arrays as raw bytes.
 * Entries gather in one list per kind and are wrapped into chunks after the last line, so the
 * chunk order does not depend on the text. Each pinned cloth also adds a map entry and a matrix at
 * the same index, which its bindings refer to. The caller's result is replaced only on success.
 */
#include "tools/databuild/cloth_source.h"

#include <cmath>
#include <cstring>
#include <sstream>

namespace databuild {

namespace {

// An entry's head words, filled field by field at byte offsets.
class Head {
public:
    // The size is in words but Put's offsets are in bytes: a head of 25 words takes offsets 0 to
    // 99, and a value must end within them. Fields that are never put stay zero.
    explicit Head(std::size_t words) : words_(words, 0) {}
    template <typename T>
    void Put(std::size_t offset, T value) {
        // A byte copy lets 8- and 16-bit fields share a word with others.
        std::memcpy(reinterpret_cast<std::uint8_t*>(words_.data()) + offset, &value, sizeof value);
    }
    [[nodiscard]] std::vector<std::uint32_t> Words() const { return words_; }

private:
    std::vector<std::uint32_t> words_;
};

template <typename T>
void Append(std::string& out, T value) {
    // The argument's type decides how many bytes go out, which is why callers spell out types such
    // as std::uint32_t{1}.
    char b[sizeof value];
    std::memcpy(b, &value, sizeof value);
    out.append(b, sizeof value);
}
void AppendPoint(std::string& out, float x, float y, float z) {
    // Four floats a point, the fourth fixed at 1.
    for (float f : {x, y, z, 1.0f}) Append(out, f);
}
// A neighbour record: the first direction's previous and next, the second's, and both rest lengths.
void AppendLinks(std::string& out, std::int32_t a, std::int32_t b, std::int32_t c, std::int32_t d, float first,
                 float second) {
    // Four indices and two lengths, 24 bytes; an index of -1 means that there is no neighbour on
    // that side.
    for (std::int32_t i : {a, b, c, d}) Append(out, i);
    Append(out, first);
    Append(out, second);
}
// A binding of a pinned point: its normal, one bone at full weight (palette entry `entry`).
std::string PinBinding(std::uint8_t entry) {
    // 48 bytes in all: eight floats, a word, four bone bytes and eight zero bytes. The count of
    // bindings has to match the pinned points given in the head.
    std::string b;
    for (float f : {0.0f, 0.0f, -1.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f}) Append(b, f);
    Append(b, std::uint32_t{1});
    const std::uint8_t bones[4] = {entry, 0, 0, 0};
    b.append(reinterpret_cast<const char*>(bones), 4);
    b.append(8, '\0');
    return b;
}

std::array<float, 3> Minus(const std::array<float, 3>& a, const std::array<float, 3>& b) {
    return {a[0] - b[0], a[1] - b[1], a[2] - b[2]};
}
float Length(const std::array<float, 3>& v) { return std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]); }

struct Grid {
    int columns = 0;
    int rows = 0;
    float spacing = 0;
    std::array<float, 3> top{};  // the top row's centre from the root bone
};

// The rest positions (from the root) and neighbour records of a grid; the top row comes first.
void GridArrays(const Grid& g, std::string& rest, std::string& links) {
    // Half the row's width to the left of its centre: five columns 0.1 apart start at -0.2 and end
    // at 0.2.
    const float left = -0.5f * g.spacing * static_cast<float>(g.columns - 1);
    for (int r = 0; r < g.rows; ++r) {
        for (int c = 0; c < g.columns; ++c) {
            // Points are numbered row by row, so the top row has the indices 0 to columns - 1; the
            // pinning and the chains rely on this.
            const int i = r * g.columns + c;
            // Rows go down along y and the whole grid keeps the z of its top row.
            AppendPoint(rest, g.top[0] + left + g.spacing * static_cast<float>(c), g.top[1] - g.spacing * static_cast<float>(r),
                        g.top[2]);
            // With 3 columns and 3 rows, point 4 gets 3, 5, 1 and 7, while corner 0 gets -1, 1, -1
            // and 3. The edge tests keep a row's last point from linking to the first of the next
            // row.
            AppendLinks(links, c > 0 ? i - 1 : -1, c + 1 < g.columns ? i + 1 : -1, r > 0 ? i - g.columns : -1,
                        r + 1 < g.rows ? i + g.columns : -1, g.spacing, g.spacing);
        }
    }
}

// Builds a grid entry of five arrays: positions, links, pin bindings and chain starts, with the
// fifth left empty. `pinEntry` picks the bone within the map that `pinMap` names.
G1mEntry Sheet(std::int32_t root, const Grid& g, std::uint8_t pinEntry, std::uint32_t pinMap) {
    const auto n = static_cast<std::uint32_t>(g.columns * g.rows);
    Head h(25);
    h.Put<std::int32_t>(0, root);
    h.Put<std::uint32_t>(4, n);
    h.Put<std::uint32_t>(8, static_cast<std::uint32_t>(g.columns));  // the top row is pinned
    // The numbers of column chains and row chains; they must agree with the starts appended to
    // arrays[3] below.
    h.Put<std::uint32_t>(12, static_cast<std::uint32_t>(g.columns));
    h.Put<std::uint32_t>(16, static_cast<std::uint32_t>(g.rows - 1));
    h.Put<std::uint32_t>(20, 0);  // no collider groups
    h.Put<std::uint32_t>(32, pinMap);
    const float params[] = {1.0f, 0.1f, 0.05f, 0.5f, 0.5f, 0.1f, 1.1f, 0.5f, 1.0f};
    // Nine floats fill the offsets 36 to 71, right up to the field at 72.
    for (std::size_t k = 0; k < std::size(params); ++k) h.Put<float>(36 + 4 * k, params[k]);
    h.Put<std::uint16_t>(72, 60);
    h.Put<std::uint8_t>(75, 1);
    h.Put<float>(76, 0.5f);
    h.Put<float>(80, 1.0f / 60);
    h.Put<float>(92, 0.5f);
    G1mEntry e{h.Words(), std::vector<std::string>(5)};
    GridArrays(g, e.arrays[0], e.arrays[1]);
    // One binding for each point of the top row, all to the same palette entry.
    for (int c = 0; c < g.columns; ++c) e.arrays[2] += PinBinding(pinEntry);
    // Column chains from the top row, row chains below it.
    for (int c = 0; c < g.columns; ++c) Append(e.arrays[3], std::int32_t{c});
    // Row 0 is pinned and gets no row chain. For 3 columns and 3 rows the array holds 0, 1, 2 and
    // then 3, 6.
    for (int r = 1; r < g.rows; ++r) Append(e.arrays[3], std::int32_t{r * g.columns});
    return e;
}

// Shares the grid and the bindings with Sheet but has no chain array, and its head places the
// fields differently: the pin map goes to offset 16 rather than 32.
G1mEntry Verlet(std::int32_t root, const Grid& g, std::uint8_t pinEntry, std::uint32_t pinMap) {
    Head h(25);
    h.Put<std::int32_t>(0, root);
    h.Put<std::uint32_t>(4, static_cast<std::uint32_t>(g.columns * g.rows));
    h.Put<std::uint32_t>(8, static_cast<std::uint32_t>(g.columns));
    h.Put<std::uint32_t>(12, 0);
    h.Put<std::uint32_t>(16, pinMap);
    const float params[] = {1.0f, 0.1f, 0.05f, 0.02f, 1.0f, 1.0f, 0.5f};
    // Seven floats, at offsets 20 to 47.
    for (std::size_t k = 0; k < std::size(params); ++k) h.Put<float>(20 + 4 * k, params[k]);
    h.Put<float>(72, 0.5f);
    h.Put<float>(76, 60.0f);
    h.Put<float>(80, 0.2f);
    h.Put<float>(84, 1.0f / 60);
    h.Put<std::uint8_t>(96, 1);
    h.Put<std::uint8_t>(98, 4);
    G1mEntry e{h.Words(), std::vector<std::string>(4)};
    GridArrays(g, e.arrays[0], e.arrays[1]);
    for (int c = 0; c < g.columns; ++c) e.arrays[2] += PinBinding(pinEntry);
    return e;
}

// Segment k runs from bone k to bone k + 1; the last one is as long as the one before it.
G1mEntry Ponytail(std::int32_t root, const std::vector<int>& chain, const std::vector<FigureClothBone>& bones) {
    // Two arrays: one 32-byte record per chain bone, and a second that stays empty.
    Head h(20);
    h.Put<std::int32_t>(0, root);
    h.Put<std::int32_t>(4, -1);
    h.Put<std::uint32_t>(8, static_cast<std::uint32_t>(chain.size()));
    h.Put<std::uint32_t>(12, 0);
    h.Put<float>(16, 1.0f);
    h.Put<float>(20, 0.05f);
    for (std::size_t k : {28u, 32u, 36u}) h.Put<float>(k, 1.0f);
    h.Put<float>(40, 1.1f);
    h.Put<float>(44, 0.5f);
    h.Put<float>(48, 60.0f);
    h.Put<std::uint8_t>(52, 1);
    h.Put<float>(56, 0.2f);
    h.Put<float>(60, 1.0f / 60);
    G1mEntry e{h.Words(), std::vector<std::string>(2)};
    // Only a chain of one bone would keep this value; ParseFigureCloth demands two, so the first
    // pass replaces it.
    float length = 0.1f;
    for (std::size_t k = 0; k < chain.size(); ++k) {
        // The last bone has no successor and keeps the length before it: bones at heights 0, 0.3
        // and 0.5 give 0.3, 0.2 and 0.2.
        if (k + 1 < chain.size()) {
            length = Length(Minus(bones[static_cast<std::size_t>(chain[k + 1])].world, bones[static_cast<std::size_t>(chain[k])].world));
        }
        // The bone index, 12 zero bytes and four floats make up the 32-byte record.
        Append(e.arrays[0], std::int32_t{chain[k]});
        e.arrays[0].append(12, '\0');
        for (float f : {length, 1.0f, 1.0f, 0.0f}) Append(e.arrays[0], f);
    }
    return e;
}

// A strip hanging from its first bone: one particle per bone, the first attached to `attach`,
// with one blend-weight chunk ("0WLB") and one range over the free particles.
G1mEntry Strip(std::int32_t root, std::int32_t attach, const std::vector<int>& chain,
               const std::vector<FigureClothBone>& bones) {
    // The chain must not be empty: n is unsigned and n - 1 is written below. ParseFigureCloth lets
    // through two bones or more.
    const auto n = static_cast<std::uint32_t>(chain.size());
    Head h(48);
    h.Put<std::int32_t>(0, root);
    h.Put<std::uint32_t>(4, n);
    h.Put<std::uint32_t>(8, n - 1);
    h.Put<std::uint32_t>(12, 0);
    h.Put<std::uint32_t>(16, 1);
    h.Put<std::uint32_t>(20, 1);
    // Equals the byte size of the weights in arrays[6], one float per particle.
    h.Put<std::uint32_t>(24, 4 * n);
    h.Put<std::uint32_t>(28, 1);
    const float params[] = {1.0f, 0.1f, 0.05f, 0.02f, 1.0f, 1.0f, 0.5f};
    // From offset 48 the values and gaps are those of Verlet's block at offset 20, moved on by 28
    // bytes: its field at 72 is here at 48 + 52.
    for (std::size_t k = 0; k < std::size(params); ++k) h.Put<float>(48 + 4 * k, params[k]);
    h.Put<float>(48 + 52, 0.5f);
    h.Put<float>(48 + 56, 60.0f);
    h.Put<float>(48 + 60, 0.2f);
    h.Put<float>(48 + 64, 1.0f / 60);
    h.Put<std::uint8_t>(48 + 76, 1);
    h.Put<std::uint8_t>(48 + 78, 4);
    // Eight arrays, of which arrays[3] stays empty; the position of each in the entry is fixed, so
    // it still has to be there.
    G1mEntry e{h.Words(), std::vector<std::string>(8)};
    const std::array<float, 3>& from = bones[static_cast<std::size_t>(root)].world;
    for (std::uint32_t i = 0; i < n; ++i) {
        // Rest positions are measured from the root bone, not from the attach bone.
        const std::array<float, 3> p = Minus(bones[static_cast<std::size_t>(chain[i])].world, from);
        AppendPoint(e.arrays[0], p[0], p[1], p[2]);
        const float down = i + 1 < n ? Length(Minus(bones[static_cast<std::size_t>(chain[i + 1])].world,
                                                    bones[static_cast<std::size_t>(chain[i])].world))
                                     : 0.0f;
        // A strip is a single line of particles, so the first direction has no neighbours and a
        // length of 0; the second links each particle to the one above and below.
        AppendLinks(e.arrays[1], -1, -1, i > 0 ? static_cast<std::int32_t>(i) - 1 : -1,
                    i + 1 < n ? static_cast<std::int32_t>(i) + 1 : -1, 0.0f, down);
        // These two words make the strip's link record 32 bytes, against 24 in a grid. The first
        // is 1 for the attached particle alone.
        Append(e.arrays[1], std::uint32_t{i == 0 ? 1u : 0u});
        Append(e.arrays[1], std::uint32_t{0});
        // The bone that belongs to particle i, in chain order.
        Append(e.arrays[2], std::int32_t{chain[i]});
    }
    // The attachment: particle 0 on the attach bone at full weight.
    for (std::int32_t v : {0, 1, attach, 0, 0, 0}) Append(e.arrays[4], v);
    // Full weight on the first of four; with the six words before and the eight zero bytes after,
    // the record is 48 bytes.
    for (float f : {1.0f, 0.0f, 0.0f, 0.0f}) Append(e.arrays[4], f);
    e.arrays[4].append(8, '\0');
    e.arrays[5] = std::string("0WLB", 4) + std::string(12, '\0');
    for (std::uint32_t i = 0; i < n; ++i) Append(e.arrays[6], 1.0f);
    // The range starts at particle 1, past the attached one, and covers n - 1: a chain of five
    // gives 1 and 4.
    Append(e.arrays[7], std::uint32_t{1});
    Append(e.arrays[7], n - 1);
    return e;
}

std::array<float, 16> Translation(const std::array<float, 3>& t) {
    return {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, t[0], t[1], t[2], 1};
}

bool Fail(std::string* error, int line, const std::string& what) {
    // The message is optional here: a null `error` drops it and the parse still fails.
    if (error != nullptr) *error = "cloth source line " + std::to_string(line) + ": " + what;
    return false;
}

}  // namespace

bool ParseFigureCloth(const std::string& text, const std::vector<FigureClothBone>& bones, std::uint32_t pinMap,
                      std::uint32_t firstMatrix, FigureCloth* out, std::string* error) {
    // Finds the first bone of that name, or -1. Names must match exactly.
    auto boneIndex = [&](const std::string& name) {
        for (std::size_t i = 0; i < bones.size(); ++i) {
            if (bones[i].name == name) return static_cast<int>(i);
        }
        return -1;
    };
    // Collects the result here, so that a fault on a late line leaves *out as it was.
    FigureCloth cloth;
    std::vector<G1mEntry> sheets, ponytails, verlets, strips;
    std::istringstream lines(text);
    std::string line;
    int number = 0;
    while (std::getline(lines, line)) {
        ++number;
        if (const auto hash = line.find('#'); hash != std::string::npos) line.resize(hash);
        std::istringstream in(line);
        std::string word;
        if (!(in >> word)) continue;
        std::string rootName;
        std::string second;
        // All four statements start with two bones, so they are read before the word is looked at.
        // The second is the pin bone of a sheet or verlet, the first driven bone of a ponytail and
        // the attach bone of a skinned strip.
        if (!(in >> rootName >> second)) return Fail(error, number, word + " needs a root bone and a second bone");
        const int root = boneIndex(rootName);
        const int other = boneIndex(second);
        if (root < 0 || other < 0) return Fail(error, number, "no bone " + (root < 0 ? rootName : second));
        if (word == "sheet" || word == "verlet") {
            Grid g;
            // The limits are tested only after all six values have been read. Two rows are the
            // least, since the top one is pinned and would leave nothing to move.
            if (!(in >> g.columns >> g.rows >> g.spacing >> g.top[0] >> g.top[1] >> g.top[2]) || g.columns < 1 ||
                g.columns > 16 || g.rows < 2 || g.rows > 16 || !(g.spacing > 0.0f)) {
                return Fail(error, number, word + " <root> <pin bone> <columns 1-16> <rows 2-16> <spacing> <x> <y> <z>");
            }
            // The entry number is stored in one byte of each binding, so the map stops at 255
            // entries, numbered 0 to 254.
            if (cloth.pinEntries.size() >= 255) return Fail(error, number, "too many pinned cloths");
            const auto entry = static_cast<std::uint8_t>(cloth.pinEntries.size());
            // Both numbers are taken before the lists grow: with firstMatrix 40 and two cloths
            // already read, this one gets entry 2 and matrix 42. Sheets and verlets share the
            // numbering.
            const auto matrix = firstMatrix + static_cast<std::uint32_t>(cloth.pinMatrices.size());
            cloth.pinEntries.push_back(G1mBoneMapEntry{matrix, static_cast<std::uint32_t>(other), static_cast<std::uint32_t>(other)});
            // Rest (from the root) + root - pin: the point from the pin bone.
            cloth.pinMatrices.push_back(Translation(Minus(bones[static_cast<std::size_t>(root)].world,
                                                          bones[static_cast<std::size_t>(other)].world)));
            (word == "sheet" ? sheets : verlets).push_back((word == "sheet" ? Sheet : Verlet)(root, g, entry, pinMap));
        } else if (word == "ponytail" || word == "skinned") {
            std::vector<int> chain;
            // "ponytail root a b" drives a and b, whereas "skinned root a b c" drives b and c and
            // only hangs from a.
            if (word == "ponytail") chain.push_back(other);
            std::string name;
            while (in >> name) {
                const int b = boneIndex(name);
                if (b < 0) return Fail(error, number, "no bone " + name);
                chain.push_back(b);
            }
            // With two bones there is at least one real segment to measure, which both builders
            // count on.
            if (chain.size() < 2) return Fail(error, number, word + " needs two bones or more to drive");
            if (word == "ponytail") ponytails.push_back(Ponytail(root, chain, bones));
            else strips.push_back(Strip(root, other, chain, bones));
        } else {
            return Fail(error, number, "unknown word " + word);
        }
    }
    // Sheets and ponytails go into one chunk as sub-chunks 1 and 2, and a kind without entries is
    // left out.
    std::vector<G1mSubChunk> nuno;
    if (!sheets.empty()) nuno.push_back(G1mSubChunk{1, sheets});
    if (!ponytails.empty()) nuno.push_back(G1mSubChunk{2, ponytails});
    // The chunk names are given last letter first: "ONUN" for NUNO.
    if (!nuno.empty()) cloth.chunks.push_back(WrappedChunk("ONUN", "3300", nuno));
    if (!verlets.empty()) cloth.chunks.push_back(WrappedChunk("VNUN", "0100", {G1mSubChunk{1, verlets}}));
    if (!strips.empty()) cloth.chunks.push_back(WrappedChunk("SNUN", "0100", {G1mSubChunk{1, strips}}));
    *out = std::move(cloth);
    return true;
}

}  // namespace databuild
