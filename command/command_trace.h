// What a command run did, as a test or a tool reads it: the conversation trace (every message with
// its speaker and argument slots, every voice and sound effect, the main-screen layers hidden and
// shown, each dialog run, in the order they happened) and the record delta (the fields of the
// cities, officers, mission letters, player and game state that the run changed).
#pragma once

#include <memory>
#include <string>
#include <vector>

// The trace: the message, sound and call logs and the drivers' own lines in one list.
void StartCommandTrace();
[[nodiscard]] std::vector<std::string> TakeCommandTrace();
void StopCommandTrace();

// The argument slots of the message manager as the trace shows them before a message: officer
// slots 0-4, city slot 0, integer slot 0 and string slot 0.
[[nodiscard]] std::string DescribeMessageSlots();
// Adds the slots line to the trace (when it is on); the drivers call it before every message.
void TraceMessageSlots(int messageId);

// A copy of the records a command may change, taken before the run; Delta lists, one line a
// field, what differs in the game data now ("city 1 kin 5000 -> 4900").
class CRecordSnapshot {
public:
    CRecordSnapshot();
    ~CRecordSnapshot();
    CRecordSnapshot(const CRecordSnapshot&) = delete;
    CRecordSnapshot& operator=(const CRecordSnapshot&) = delete;

    void Take();
    [[nodiscard]] std::vector<std::string> Delta() const;
    // Puts the copied records back into the game data, so that a second run starts where the
    // first did.
    void Restore() const;
    // The same, the force and corps records too.
    void RestoreWithCorps() const;

private:
    struct Records;
    std::unique_ptr<Records> records_;
};
