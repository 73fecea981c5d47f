// The help topics and their pages: 55 topics in six categories, each with one or more pages of a
// text and one or two pictures of the help picture pack; and the seen mark of each topic, kept in
// the play options of the system data. Main thread only.
#pragma once

#include <array>
#include <cstdint>

inline constexpr int kHelpTopicCount = 55;
inline constexpr int kHelpPageCount = 94;
inline constexpr int kHelpMaxTopicPages = 15;
// The seen marks: 100 bits, topic n at bit n % 8 of play-option byte 7 + n / 8.
inline constexpr int kHelpSeenBitCount = 100;

struct SHelpTopic {
    std::int16_t titleTextId;  // system text
    std::int8_t category;      // 0-5
    std::int8_t topic;         // equal to its row
};

struct SHelpPage {
    std::int16_t messageId;     // the page's text
    std::int16_t firstPicture;  // item of the help picture pack
    std::int16_t secondPicture; // -1 none
    std::int8_t topic;
};

extern const std::array<SHelpTopic, kHelpTopicCount> g_HelpTopicTable;
extern const std::array<SHelpPage, kHelpPageCount> g_HelpPageTable;

// The topic's row, null outside 0-54.
[[nodiscard]] const SHelpTopic* GetHelpTopic(int topic);
// Up to `capacity` pages of the topic in table order into `out`; returns how many.
int CollectHelpPages(int topic, const SHelpPage** out, int capacity);

// The seen mark of topic n (false outside 0-99), and setting it (nothing outside 0-99).
[[nodiscard]] bool IsHelpTopicSeen(int topic);
void MarkHelpTopicSeen(int topic);
