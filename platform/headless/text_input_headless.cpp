/*
 * Backs the text_input_native functions with one in-memory record that the HeadlessTextInput calls
 * write and read. The native side's questions about mode and candidates are answered from that
 * record, while modes and anchors it is asked to set are stored there for a test to look up.
 * Compositions, results and typed text bypass the record and go straight to TextInputFeed.
 */
#include <algorithm>

#include "platform/headless/text_input_feed.h"
#include "platform/text_input_native.h"

namespace platform {

namespace {

struct FakeInputMethod {
    bool refuseOpen = false;
    std::uint32_t conversion = 0;
    std::uint32_t sentence = 0;
    std::vector<std::uint32_t> refused;
    std::vector<std::pair<std::uint32_t, std::uint32_t>> calls;
    bool hasCandidates = false;
    TextCandidateList candidates;
    std::pair<std::int32_t, std::int32_t> anchor{0, 0};
    int opens = 0;
};

FakeInputMethod& Fake() {
    static FakeInputMethod fake;
    return fake;
}

}  // namespace

namespace text_input_native {

// A refused open is not counted, so OpenCount gives the successful opens since the last Reset.
bool Open(Window*) {
    if (Fake().refuseOpen) return false;
    ++Fake().opens;
    return true;
}

void Close() {}

bool GetMode(std::uint32_t* conversion, std::uint32_t* sentence) {
    if (conversion != nullptr) *conversion = Fake().conversion;
    if (sentence != nullptr) *sentence = Fake().sentence;
    return true;
}

bool SetMode(std::uint32_t conversion, std::uint32_t sentence) {
    FakeInputMethod& f = Fake();
    // Noted before the refusal check, so that refused pairs show up in ModeCalls too.
    f.calls.emplace_back(conversion, sentence);
    // Only the sentence half is matched, but a refusal leaves both halves as they were: with 8
    // refused, setting (1, 8) over (0, 0) returns false and GetMode still gives (0, 0).
    if (std::find(f.refused.begin(), f.refused.end(), sentence) != f.refused.end()) return false;
    f.conversion = conversion;
    f.sentence = sentence;
    return true;
}

bool Candidates(TextCandidateList* list) {
    // With nothing offered, the caller's list is left untouched.
    if (!Fake().hasCandidates) return false;
    *list = Fake().candidates;
    return true;
}

void SetAnchor(std::int32_t x, std::int32_t y) { Fake().anchor = {x, y}; }

}  // namespace text_input_native

void HeadlessTextInput::Reset() {
    CloseTextInput();
    Fake() = FakeInputMethod{};
}
void HeadlessTextInput::RefuseOpen(bool refuse) { Fake().refuseOpen = refuse; }
void HeadlessTextInput::SetCurrentMode(std::uint32_t conversion, std::uint32_t sentence) {
    Fake().conversion = conversion;
    Fake().sentence = sentence;
}
void HeadlessTextInput::RefuseSentenceModes(std::vector<std::uint32_t> modes) { Fake().refused = std::move(modes); }
// The reference is to the live list: later SetMode calls add to it and Reset empties it.
const std::vector<std::pair<std::uint32_t, std::uint32_t>>& HeadlessTextInput::ModeCalls() { return Fake().calls; }
void HeadlessTextInput::SetCandidates(const TextCandidateList& list) {
    Fake().candidates = list;
    Fake().hasCandidates = true;
}
void HeadlessTextInput::ClearCandidates() {
    Fake().candidates = TextCandidateList{};
    Fake().hasCandidates = false;
}
void HeadlessTextInput::Compose(std::string_view utf8, std::int32_t start, std::int32_t length) {
    TextInputFeed::Composition(utf8, start, length);
}
void HeadlessTextInput::Commit(std::string_view utf8) { TextInputFeed::Result(utf8); }
void HeadlessTextInput::Type(std::string_view utf8) { TextInputFeed::Typed(utf8); }
std::pair<std::int32_t, std::int32_t> HeadlessTextInput::Anchor() { return Fake().anchor; }
int HeadlessTextInput::OpenCount() { return Fake().opens; }

}  // namespace platform
