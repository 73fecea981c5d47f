// The headless text input: a fake input method that a test scripts. It opens unless told to
// refuse, keeps a conversion and a sentence mode, refuses the sentence modes it is told to, notes
// every mode the game sets, offers the candidate list it is given, and turns compositions and
// results into the stand-in's events (platform/text_input.h).
#pragma once

#include <cstdint>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/text_input.h"

namespace platform {

class HeadlessTextInput {
public:
    // Closed, opening allowed, modes (0, 0), nothing refused, noted or offered.
    static void Reset();
    static void RefuseOpen(bool refuse);
    static void SetCurrentMode(std::uint32_t conversion, std::uint32_t sentence);
    static void RefuseSentenceModes(std::vector<std::uint32_t> modes);
    // Every pair the game asked to set, accepted or not.
    [[nodiscard]] static const std::vector<std::pair<std::uint32_t, std::uint32_t>>& ModeCalls();
    static void SetCandidates(const TextCandidateList& list);
    static void ClearCandidates();
    // A composition (UTF-8, target clause in characters) and a result, as the system gives them.
    static void Compose(std::string_view utf8, std::int32_t start = -1, std::int32_t length = 0);
    static void Commit(std::string_view utf8);
    // Keys typed straight through (UTF-8), as the system's text input reports them.
    static void Type(std::string_view utf8);
    // The last anchor the game gave.
    [[nodiscard]] static std::pair<std::int32_t, std::int32_t> Anchor();
    [[nodiscard]] static int OpenCount();
};

}  // namespace platform
