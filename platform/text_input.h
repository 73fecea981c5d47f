// The text-input stand-in: what the game's one text dialog reads of the system's input method.
// While it is open, typed text arrives as results and the characters being composed as a
// composition with its target clause; both are kept in the game's code page 950 (characters it
// lacks are dropped at the edge). The dialog can ask for a conversion and sentence mode, for the
// candidate list, and tell where the candidates belong on the screen. Main thread only.
//
// The sdl back end takes the system's text input (its composition and results; it offers no
// candidate list and keeps no modes: the system shows its own candidates at the anchor). Keys
// typed with nothing composing are shaped by the mode the game set (TextInputFeed::Typed), so
// that a system with no input method of its own still gives the game the characters it asked
// for. The headless back end is a fake that a test scripts (platform/headless/text_input_feed.h).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class Window;

// The characters being composed, as code page 950 bytes, and the target clause (byte offsets;
// start -1: none).
struct TextComposition {
    std::string text;
    std::int32_t targetStart = -1;
    std::int32_t targetLength = 0;
};

struct TextCandidateList {
    std::vector<std::string> items;  // code page 950 bytes, as the system gives them
    std::uint32_t selection = 0;
    std::uint32_t pageSize = 0;
};

struct TextInputEvent {
    enum class Kind : std::uint8_t { Composition, Result };
    Kind kind = Kind::Result;
    std::string text;  // code page 950 bytes
    std::int32_t targetStart = -1;
    std::int32_t targetLength = 0;
};

// Opens the input method for the window (none: false, nothing opens); the queue starts empty.
bool OpenTextInput(Window* window);
void CloseTextInput();
[[nodiscard]] bool IsTextInputOpen();
// The current conversion and sentence modes; false when the system keeps none.
bool GetTextInputMode(std::uint32_t* conversion, std::uint32_t* sentence);
// False when the system refuses the pair.
bool SetTextInputMode(std::uint32_t conversion, std::uint32_t sentence);
// The composition now (empty when nothing composes).
[[nodiscard]] const TextComposition& GetTextComposition();
// False when the system offers no candidates now.
bool GetTextCandidates(TextCandidateList* list);
// Where the candidate list belongs, in client coordinates.
void SetTextInputAnchor(std::int32_t x, std::int32_t y);
// The oldest event not yet taken; false when there is none.
bool TakeTextInputEvent(TextInputEvent* event);

// The conversion mode bits of the native, full-shape mode (native 1, full shape 8).
inline constexpr std::uint32_t kTextInputNativeFullShape = 9;

// The text with every Latin letter (A-Z, a-z) turned into its full-shape form (U+FF21 onwards);
// everything else as it was.
[[nodiscard]] std::string FullShapeLetters(std::string_view utf8);

// UTF-8 to code page 950 with every character the code page lacks (and every malformed byte)
// left out; *charBytes (may be null) gets the bytes each kept or dropped character became (0
// when dropped), one entry per character.
[[nodiscard]] std::string Utf8ToCp950Dropping(std::string_view utf8, std::vector<std::int32_t>* charBytes = nullptr);

// What a back end reports (only while open; ignored otherwise). Offsets count characters of the
// UTF-8 text, as the system gives them.
class TextInputFeed {
public:
    static void Composition(std::string_view utf8, std::int32_t start, std::int32_t length);
    // A result: the system's input method ended a composition with this text.
    static void Result(std::string_view utf8);
    // Text typed on the keyboard, which the system's text input reports as it reports a result:
    // while nothing composes and the game holds the native full-shape mode, the stand-in turns
    // its Latin letters into full-shape characters, as an input method in that mode does.
    static void Typed(std::string_view utf8);
};

}  // namespace platform
