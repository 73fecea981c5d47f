/*
 * Keeps one process-wide input state and stands between the native back end and the reader.
 * Reports enter through TextInputFeed, are converted to code page 950 one character at a time, and
 * leave through a first-in, first-out queue; the current composition is also kept apart, so it can
 * be read without taking an event. Mode, candidate and anchor calls go straight to the back end
 * while the state is open. Nothing here locks.
 */
#include "platform/text_input.h"

#include <deque>

#include "platform/codepage.h"
#include "platform/text_input_native.h"

namespace platform {

namespace {

struct TextInputState {
    bool open = false;
    std::uint32_t conversion = 0;  // the last conversion mode the system took
    TextComposition composition;
    std::deque<TextInputEvent> events;
};

TextInputState& State() {
    static TextInputState state;
    return state;
}

// The byte length of the UTF-8 sequence that starts with b (1 for a stray byte).
std::size_t SequenceLength(unsigned char b) {
    // Lead bytes 0xC0, 0xC1 and 0xF5 upwards, like stray trail bytes, count as 1, so a scan steps
    // over just that byte and picks up again at the next.
    if (b >= 0xF0 && b <= 0xF4) return 4;
    if (b >= 0xE0) return b <= 0xEF ? 3 : 1;
    if (b >= 0xC2) return 2;
    return 1;
}

}  // namespace

// Works byte by byte because all bytes of a multi-byte UTF-8 sequence are 0x80 or above and cannot
// match a letter. For example 'B' gives 0xFF22, written as EF BC A2.
std::string FullShapeLetters(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    for (char c : utf8) {
        const auto b = static_cast<unsigned char>(c);
        const bool upper = b >= 'A' && b <= 'Z';
        const bool lower = b >= 'a' && b <= 'z';
        if (!upper && !lower) {
            out += c;
            continue;
        }
        // U+FF21 (A) and U+FF41 (a) onwards, three bytes each.
        const std::uint32_t code = upper ? 0xFF21u + (b - 'A') : 0xFF41u + (b - 'a');
        out += static_cast<char>(0xE0u | (code >> 12));
        out += static_cast<char>(0x80u | ((code >> 6) & 0x3Fu));
        out += static_cast<char>(0x80u | (code & 0x3Fu));
    }
    return out;
}

std::string Utf8ToCp950Dropping(std::string_view utf8, std::vector<std::int32_t>* charBytes) {
    std::string out;
    std::size_t i = 0;
    while (i < utf8.size()) {
        std::size_t n = SequenceLength(static_cast<unsigned char>(utf8[i]));
        // A sequence cut off by the end of the text is shortened to what is left, so i stops
        // exactly at the size.
        if (i + n > utf8.size()) n = utf8.size() - i;
        std::string big5;
        const bool whole = Utf8ToCp950(utf8.substr(i, n), big5);
        if (!whole || big5.empty() || big5.find('\0') != std::string::npos) big5.clear();
        out += big5;
        // Dropped characters still push a 0, which keeps the entries in step with character
        // offsets.
        if (charBytes != nullptr) charBytes->push_back(static_cast<std::int32_t>(big5.size()));
        i += n;
    }
    return out;
}

bool OpenTextInput(Window* window) {
    TextInputState& s = State();
    if (window == nullptr) return false;
    s.composition = TextComposition{};
    s.events.clear();
    s.conversion = 0;
    if (!text_input_native::Open(window)) return false;
    // Set only after the back end has opened, so anything it feeds during its own Open is ignored.
    s.open = true;
    return true;
}

void CloseTextInput() {
    TextInputState& s = State();
    // The back end closes before the state is cleared, so a report it makes while closing does not
    // survive in the queue.
    if (s.open) text_input_native::Close();
    s.open = false;
    s.composition = TextComposition{};
    s.events.clear();
}

bool IsTextInputOpen() { return State().open; }

bool GetTextInputMode(std::uint32_t* conversion, std::uint32_t* sentence) {
    return State().open && text_input_native::GetMode(conversion, sentence);
}

bool SetTextInputMode(std::uint32_t conversion, std::uint32_t sentence) {
    TextInputState& s = State();
    if (!s.open || !text_input_native::SetMode(conversion, sentence)) return false;
    // Remembered only once accepted, since Typed decides on shaping from this value.
    s.conversion = conversion;
    return true;
}

const TextComposition& GetTextComposition() { return State().composition; }

bool GetTextCandidates(TextCandidateList* list) {
    return State().open && list != nullptr && text_input_native::Candidates(list);
}

void SetTextInputAnchor(std::int32_t x, std::int32_t y) {
    if (State().open) text_input_native::SetAnchor(x, y);
}

bool TakeTextInputEvent(TextInputEvent* event) {
    TextInputState& s = State();
    if (s.events.empty() || event == nullptr) return false;
    *event = std::move(s.events.front());
    s.events.pop_front();
    return true;
}

void TextInputFeed::Composition(std::string_view utf8, std::int32_t start, std::int32_t length) {
    TextInputState& s = State();
    if (!s.open) return;
    std::vector<std::int32_t> sizes;
    TextComposition composition;
    composition.text = Utf8ToCp950Dropping(utf8, &sizes);
    // Turns character offsets into byte offsets. With sizes {1, 2, 1}, start 1 and length 2 give
    // targetStart 1 and targetLength 3. A length running past the end is cut there.
    if (length > 0 && start >= 0 && static_cast<std::size_t>(start) < sizes.size()) {
        std::int32_t from = 0;
        for (std::int32_t c = 0; c < start; ++c) from += sizes[static_cast<std::size_t>(c)];
        std::int32_t bytes = 0;
        for (std::int32_t c = start; c < start + length && static_cast<std::size_t>(c) < sizes.size(); ++c)
            bytes += sizes[static_cast<std::size_t>(c)];
        // A target whose characters were all dropped is reported as no target.
        if (bytes > 0) {
            composition.targetStart = from;
            composition.targetLength = bytes;
        }
    }
    s.composition = composition;
    TextInputEvent event;
    event.kind = TextInputEvent::Kind::Composition;
    event.text = composition.text;
    event.targetStart = composition.targetStart;
    event.targetLength = composition.targetLength;
    s.events.push_back(std::move(event));
}

void TextInputFeed::Typed(std::string_view utf8) {
    TextInputState& s = State();
    if (!s.open) return;
    // Text that ends a composition is the system's own result. Keys typed straight through in
    // the native full-shape mode the game asked for are the stand-in's to shape: the code page
    // has the full-shape Latin letters and no half-shape ones that a text would take, so a letter
    // goes in as its full-shape character, while digits and signs stay as typed.
    const bool shaping = (s.conversion & kTextInputNativeFullShape) == kTextInputNativeFullShape;
    // Must be tested before Result, which clears the composition.
    if (!shaping || !s.composition.text.empty()) {
        Result(utf8);
        return;
    }
    Result(FullShapeLetters(utf8));
}

void TextInputFeed::Result(std::string_view utf8) {
    TextInputState& s = State();
    if (!s.open) return;
    // Ends the composition even when no character of the result survives conversion; in that case
    // no event is queued.
    s.composition = TextComposition{};
    TextInputEvent event;
    event.kind = TextInputEvent::Kind::Result;
    event.text = Utf8ToCp950Dropping(utf8);
    if (!event.text.empty()) s.events.push_back(std::move(event));
}

}  // namespace platform
