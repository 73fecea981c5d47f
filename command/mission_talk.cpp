/*
 * Puts numbered messages on the message window for mission conversations: the officer arguments
 * are set first, then the text is fetched and shown or asked, and closing the window is a separate
 * call.
 */
#include "command/mission_talk.h"

#include <cstddef>
#include <cstdint>

#include "command/command_trace.h"
#include "data/game.h"
#include "data/ninmujou.h"
#include "rules/record_ids.h"
#include "sound/sound_entry.h"
#include "text/message_manager.h"
#include "ui/system/message_win.h"

void MissionArgs(std::initializer_list<int> officers) {
    CMessageManager& m = GetMessageManager();
    // Slots that this message does not fill must not keep officers from an earlier one: after the
    // clear, {7, 9} sets slot 0 to 7 and slot 1 to 9.
    m.ClearArgs();
    int slot = 0;
    for (const int id : officers) m.SetBushouArg(id, slot++);
}

void MissionSpeak(int speaker, int messageId) {
    TraceMessageSlots(messageId);
    GetMessageWin().ShowSpeakerMessage(speaker, GetMessage(static_cast<std::uint32_t>(messageId)), 0);
}

void MissionSay(int speaker, std::initializer_list<int> officers, int messageId) {
    MissionArgs(officers);
    MissionSpeak(speaker, messageId);
}

bool MissionAsk(std::initializer_list<int> officers, int messageId) {
    MissionArgs(officers);
    TraceMessageSlots(messageId);
    return GetMessageWin().AskYesNo(GetMessage(static_cast<std::uint32_t>(messageId)));
}

void MissionClose() { GetMessageWin().CloseMessage(true); }

int MissionVoice(int cue, int speaker, int listener) {
    int line = -1;
    (void)PlayOfficerVoice(cue, speaker, listener, &line);
    return line;
}

CNinmujou* FindBushouLetter(int officerId) {
    const CBushou* officer = FindBushou(officerId);
    // A missing officer gives -1 as well, so the one test below covers both him and an id that
    // names no letter.
    const int id = officer != nullptr ? ReadRecordId(officer->GetNinmujouId(), CNinmujou::kCount) : -1;
    if (id < 0) return nullptr;
    CNinmujou& letter = GetGameData().ninmujous[static_cast<std::size_t>(id)];
    return letter.letterKind < 60 ? &letter : nullptr;
}
