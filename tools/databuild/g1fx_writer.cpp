/*
 * Builds effect files and the particle blocks they carry as byte strings. WriteG1fx lays out
 * containers and effects in sequence and can report where each began. WriteParticleBlock goes
 * through BlockAssembler, which lets a word point to a place not yet written: a label is made,
 * referred to, placed, and resolved in Finish. The block's items arrive with indices and owner
 * words inside them, which are turned into self-relative offsets while the items are copied.
 */
#include "tools/databuild/g1fx_writer.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace databuild {

namespace {

void Le32(std::string* out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out->push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

void Le16(std::string* out, std::uint16_t v) {
    out->push_back(static_cast<char>(v & 0xFF));
    out->push_back(static_cast<char>(v >> 8));
}

void Float(std::string* out, float v) {
    std::uint32_t bits = 0;
    std::memcpy(&bits, &v, sizeof bits);
    Le32(out, bits);
}

void Matrix(std::string* out, const Matrix16& m) {
    for (float v : m) Float(out, v);
}

void Timing(std::string* out, const G1fxTiming& t) {
    Float(out, t.time);
    Float(out, t.startDelay);
    Float(out, t.endTime);
    Le32(out, t.state);
}

}  // namespace

bool WriteG1fx(const G1fxFile& file, std::string* out, G1fxLayout* layout) {
    // The version fills exactly four header bytes, and a data offset below the header size would
    // make the padding length below wrap to a huge value.
    if (file.version.size() != 4 || file.dataOffset < kG1fxHeaderSize) return false;
    std::string bytes = "XF1G" + file.version;
    Le32(&bytes, file.word8);
    Le16(&bytes, file.word12);
    Le16(&bytes, file.flags);
    Le32(&bytes, static_cast<std::uint32_t>(file.containers.size()));
    Le32(&bytes, file.dataOffset);
    bytes.append(file.dataOffset - kG1fxHeaderSize, '\0');
    // Positions are taken from the size just before each part is written, so they are offsets from
    // the start of the file; effects and blocks hold one inner list per container.
    G1fxLayout where;
    for (const G1fxContainer& container : file.containers) {
        where.containers.push_back(bytes.size());
        where.effects.emplace_back();
        where.blocks.emplace_back();
        Matrix(&bytes, container.matrix);
        Timing(&bytes, container.timing);
        Le32(&bytes, static_cast<std::uint32_t>(container.effects.size()));
        for (const G1fxEffect& effect : container.effects) {
            where.effects.back().push_back(bytes.size());
            Le32(&bytes, static_cast<std::uint32_t>(effect.kind));
            Matrix(&bytes, effect.matrix);
            Timing(&bytes, effect.timing);
            where.blocks.back().push_back(bytes.size());
            bytes += effect.block;
        }
    }
    *out = std::move(bytes);
    if (layout != nullptr) *layout = std::move(where);
    return true;
}

BlockAssembler::Label BlockAssembler::NewLabel() {
    labels_.push_back(-1);
    return static_cast<Label>(labels_.size() - 1);
}

void BlockAssembler::Place(Label label) { labels_.at(static_cast<std::size_t>(label)) = static_cast<std::ptrdiff_t>(bytes_.size()); }

void BlockAssembler::U16(std::uint16_t v) { Le16(&bytes_, v); }

void BlockAssembler::U32(std::uint32_t v) { Le32(&bytes_, v); }

void BlockAssembler::F32(float v) { Float(&bytes_, v); }

void BlockAssembler::Bytes(const std::string& bytes) { bytes_ += bytes; }

void BlockAssembler::AlignTo(std::size_t alignment) {
    while (bytes_.size() % alignment != 0) bytes_.push_back('\0');
}

void BlockAssembler::OffsetTo(Label label) {
    references_.emplace_back(bytes_.size(), label);
    Le32(&bytes_, 0);
}

// Patches a copy, so the assembler itself stays unchanged. An offset is the target minus the
// word's own position: a word at 8 for a label at 40 gets 32, the reverse -32. A label that is
// referenced but never placed (still -1) fails the call; an unreferenced one does not matter.
bool BlockAssembler::Finish(std::string* out) const {
    std::string bytes = bytes_;
    for (const auto& [at, label] : references_) {
        const std::ptrdiff_t target = labels_.at(static_cast<std::size_t>(label));
        if (target < 0) return false;
        const auto offset = static_cast<std::uint32_t>(static_cast<std::int32_t>(target - static_cast<std::ptrdiff_t>(at)));
        for (int i = 0; i < 4; ++i) bytes[at + static_cast<std::size_t>(i)] = static_cast<char>((offset >> (8 * i)) & 0xFF);
    }
    *out = std::move(bytes);
    return true;
}

namespace {

std::int32_t ReadI32(const std::string& s, std::size_t at) {
    std::int32_t v = 0;
    // Reading past the end gives 0, which makes counts in a short item end their loops at once.
    if (at + 4 <= s.size()) std::memcpy(&v, s.data() + at, sizeof v);
    return v;
}

// Where entry k of the table whose self-relative word lies at `field` leads.
std::size_t TableEntry(const std::string& s, std::size_t field, std::uint32_t k) {
    // A negative relative word wraps when widened, and the unsigned sum wraps back to the right
    // position before the field.
    return field + static_cast<std::size_t>(ReadI32(s, field)) + 4 * std::size_t{k};
}

// A group's words inside an element item (a group of its own at `at`): the owner words of its
// children, where they start, and the words naming burst items (their index plus one).
void GroupWords(const std::string& item, std::size_t at, std::vector<std::size_t>* owners,
                std::vector<std::size_t>* childStarts, std::vector<std::size_t>* burstWords, int depth) {
    // Only kinds 3 and 8 are walked as groups, and only if 0x240 bytes are there; the depth limit
    // ends the descent even if offsets form a circle.
    const std::int32_t kind = ReadI32(item, at + 4);
    if ((kind != 3 && kind != 8) || depth > 4 || at + 0x240 > item.size()) return;
    // Each count has its table word 0x10 further on: 0x218 with 0x228, 0x21C with 0x22C, 0x220
    // with 0x230.
    const auto count = [&](std::size_t field) { return static_cast<std::uint32_t>(ReadI32(item, at + field)); };
    for (std::uint32_t k = 0; k < count(0x21C); ++k) burstWords->push_back(TableEntry(item, at + 0x22C, k));
    for (std::uint32_t k = 0; k < count(0x218); ++k) {
        const std::size_t entry = TableEntry(item, at + 0x228, k);
        const std::size_t sub = entry + static_cast<std::size_t>(ReadI32(item, entry));
        for (std::uint32_t r = 0; r < static_cast<std::uint32_t>(ReadI32(item, sub + 8)); ++r) {
            burstWords->push_back(TableEntry(item, sub + 20, r));
        }
    }
    for (std::uint32_t k = 0; k < count(0x220); ++k) {
        const std::size_t entry = TableEntry(item, at + 0x230, k);
        const std::size_t child = entry + static_cast<std::size_t>(ReadI32(item, entry));
        // Only direct children can be aimed at by index, so deeper ones add an owner word but no
        // start.
        if (depth == 0) childStarts->push_back(child);
        owners->push_back(child + 0x18);
        GroupWords(item, child, owners, childStarts, burstWords, depth + 1);
    }
}

}  // namespace

bool WriteParticleBlock(const ParticleBlock& block, std::string* out) {
    // Labels for the tables, the items and the direct children of groups exist before any item is
    // copied, because items refer to each other in both directions.
    BlockAssembler a;
    std::array<BlockAssembler::Label, 4> tables{};
    for (auto& t : tables) t = a.NewLabel();
    a.U32(0);  // the size, filled in below
    a.U32(block.word4);
    for (const auto& list : block.lists) a.U32(static_cast<std::uint32_t>(list.size()));
    for (std::size_t i = 0; i < 4; ++i) {
        // An empty list keeps a zero word and its label is never placed, so referring to it here
        // would make Finish fail.
        if (block.lists[i].empty()) {
            a.U32(0);
        } else {
            a.OffsetTo(tables[i]);
        }
    }
    a.U16(block.fading);
    a.U16(block.fadeMode);
    a.F32(block.fadeDuration);
    a.F32(block.fadeTime);
    a.F32(block.fadeLevel);
    a.U32(0);  // the owning effect: eight bytes, filled at load
    a.U32(0);
    a.U32(block.warmUpSteps);
    a.F32(block.warmUpStep);
    std::array<std::vector<BlockAssembler::Label>, 4> items;
    // The children of the groups of the element list, for the bursts aimed at them.
    std::vector<std::vector<std::size_t>> childStarts(block.lists[2].size());
    std::vector<std::vector<BlockAssembler::Label>> childLabels(block.lists[2].size());
    std::vector<std::vector<std::size_t>> owners(block.lists[2].size()), burstWords(block.lists[2].size());
    for (std::size_t k = 0; k < block.lists[2].size(); ++k) {
        GroupWords(block.lists[2][k], 0, &owners[k], &childStarts[k], &burstWords[k], 0);
        for (std::size_t c = 0; c < childStarts[k].size(); ++c) childLabels[k].push_back(a.NewLabel());
    }
    for (std::size_t i = 0; i < 4; ++i) {
        if (block.lists[i].empty()) continue;
        a.Place(tables[i]);
        for (std::size_t k = 0; k < block.lists[i].size(); ++k) {
            items[i].push_back(a.NewLabel());
            a.OffsetTo(items[i].back());
        }
    }
    for (std::size_t i = 0; i < 4; ++i) {
        for (std::size_t k = 0; k < block.lists[i].size(); ++k) {
            a.AlignTo(8);
            // Alignment comes first, or the label would mark the padding. Nothing is written
            // between here and the copying below, so a.Size() remains the item's start for the
            // owner words.
            a.Place(items[i][k]);
            std::string item = block.lists[i][k];
            // An element's owner reference (its word at 0x18) leads back to the block's start.
            if (i == 2 && item.size() >= 0x20) {
                // For an item starting at 256 the word lies at 280, so it gets -280.
                const auto owner = static_cast<std::uint32_t>(-static_cast<std::int32_t>(a.Size() + 0x18));
                for (int b = 0; b < 4; ++b) item[0x18 + static_cast<std::size_t>(b)] = static_cast<char>((owner >> (8 * b)) & 0xFF);
                for (const std::size_t word : owners[k]) {
                    if (word + 4 > item.size()) continue;
                    const auto childOwner = static_cast<std::uint32_t>(-static_cast<std::int32_t>(a.Size() + word));
                    std::memcpy(item.data() + word, &childOwner, sizeof childOwner);
                }
            }
            // Words that name another item by its index plus one become record words to it: a
            // burst emitter's target element, a continuous emitter's children.
            std::vector<std::pair<std::size_t, BlockAssembler::Label>> links;
            // Indices count from 1 and 0 names nothing. For list 2 the high half may name a child:
            // 0x00020001 is child 2 of element 1, childLabels[0][1]. A plain 3 is items[list][2].
            // A word out of range gets no link and is copied as it stands.
            auto link = [&](std::size_t at, std::size_t list) {
                std::int32_t index = 0;
                if (at + 4 <= item.size()) std::memcpy(&index, item.data() + at, sizeof index);
                const auto element = static_cast<std::size_t>(index & 0xFFFF);
                const auto child = static_cast<std::size_t>(index >> 16 & 0xFFFF);
                if (list == 2 && child > 0 && element > 0 && element <= childLabels.size() &&
                    child <= childLabels[element - 1].size()) {
                    links.emplace_back(at, childLabels[element - 1][child - 1]);
                } else if (index > 0 && static_cast<std::size_t>(index) <= block.lists[list].size()) {
                    links.emplace_back(at, items[list][static_cast<std::size_t>(index - 1)]);
                }
            };
            if (i == 1) link(32, 2);
            if (i == 2) {
                for (const std::size_t word : burstWords[k]) link(word, 1);
            }
            if (i == 0 && item.size() >= 416) {
                // The block word leads back to the block's start.
                const auto owner = static_cast<std::uint32_t>(-static_cast<std::int32_t>(a.Size() + 148));
                std::memcpy(item.data() + 148, &owner, sizeof owner);
                std::uint32_t count = 0;
                std::int32_t table = 0;
                std::memcpy(&count, item.data() + 120, sizeof count);
                std::memcpy(&table, item.data() + 136, sizeof table);
                // The table word is relative to its own place at 136: a value of 64 puts entry 1
                // at 136 + 64 + 4 = 204. Zero or less means no table to follow.
                for (std::uint32_t k = 0; k < count && table > 0; ++k) link(136 + static_cast<std::size_t>(table) + 4 * k, 1);
            }
            // The links in the order of their words, the children's labels where they start.
            std::vector<std::pair<std::size_t, BlockAssembler::Label>> places;
            if (i == 2) {
                for (std::size_t c = 0; c < childStarts[k].size(); ++c) places.emplace_back(childStarts[k][c], childLabels[k][c]);
            }
            std::sort(links.begin(), links.end());
            std::sort(places.begin(), places.end());
            std::size_t done = 0, next = 0;
            // Copies up to each child start not beyond the given position, then places its label
            // there. This relies on both lists being sorted. A start equal to a link's position is
            // placed before the link word.
            const auto placeUpTo = [&](std::size_t at) {
                for (; next < places.size() && places[next].first <= at; ++next) {
                    a.Bytes(item.substr(done, places[next].first - done));
                    done = places[next].first;
                    a.Place(places[next].second);
                }
            };
            for (const auto& [at, label] : links) {
                placeUpTo(at);
                a.Bytes(item.substr(done, at - done));
                // The offset takes the place of the four index bytes, so the item's length and its
                // inner offsets stay valid.
                a.OffsetTo(label);
                done = at + 4;
            }
            // A child start beyond the item's end stays unplaced, which fails the block if a word
            // refers to it.
            placeUpTo(item.size());
            a.Bytes(item.substr(done));
        }
    }
    a.AlignTo(8);
    std::string bytes;
    if (!a.Finish(&bytes)) return false;
    const auto size = static_cast<std::uint32_t>(bytes.size());
    // The size covers the whole block with its final padding, so it is written only after Finish.
    for (int i = 0; i < 4; ++i) bytes[static_cast<std::size_t>(i)] = static_cast<char>((size >> (8 * i)) & 0xFF);
    *out = std::move(bytes);
    return true;
}

}  // namespace databuild
