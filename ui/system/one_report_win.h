// The notice window: a small window that keeps the last six lines of text (each with a value)
// in a ring and stays up while the game runs on. Until it is drawn it only holds its lines; it
// shows from its first line until the player closes it (CloseOneReportWin, which a test calls).
#pragma once

#include <array>
#include <cstddef>

class COneReportWinBase {
public:
    static constexpr int kLineCount = 6;
    // A line holds at most 63 bytes of text.
    static constexpr std::size_t kLineBytes = 63;

    // Opens the window when it shows nothing (its lines emptied), then puts the text, cut to 63
    // bytes at a character boundary, with the value into the next line; the oldest line goes
    // when all six are taken.
    void AddLine(const char* text, int value);
    // Whether the window is still showing.
    [[nodiscard]] bool IsActive() const { return active_; }
    // The player closes the window; its lines stay until it opens again.
    void Close() { active_ = false; }

    // The lines held, oldest first (i below LineCount()).
    [[nodiscard]] int LineCount() const { return count_; }
    [[nodiscard]] const char* LineText(int i) const;
    [[nodiscard]] int LineValue(int i) const;

private:
    struct Line {
        std::array<char, kLineBytes + 1> text{};
        int value = 0;
    };
    std::array<Line, kLineCount> lines_{};
    int head_ = 0;  // the oldest line
    int count_ = 0;
    bool active_ = false;
};

// The notice window; null while the program is quitting or the strategy loop is past the end
// of the game (mode above 2).
[[nodiscard]] COneReportWinBase* GetOneReportWin();

// Closes the notice window and empties it (a new game, and tests).
void ResetOneReportWin();
