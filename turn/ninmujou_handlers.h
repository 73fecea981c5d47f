// The mission letters' daily checks: every day each letter in use is handed to the check of its
// kind, which withdraws a letter that can no longer be carried out (the city is at its ceiling,
// the target is gone or out of reach, the target force can no longer pay), tells the player when
// he is concerned and takes the holder out of the action that carried the letter out.
#pragma once

#include <array>

class CNinmujou;

// What a check works on: the letter being checked, null between letters.
struct SNinmujouContext {
    CNinmujou* letter = nullptr;
};
[[nodiscard]] SNinmujouContext& GetNinmujouContext();

using NinmujouHandler = void (*)(SNinmujouContext& context);
// By the letter kind (0-59); an empty entry: the kind has no daily check.
extern const std::array<NinmujouHandler, 60> g_NinmujouHandlers;

// Every letter in use (0-3159, in id order) to the check of its kind.
void RunNinmujouHandlers();
// The same for one letter; nothing for a letter out of range or of a kind of 60 or more.
void RunNinmujouHandler(int letterId);
// The check of the letter the officer (0-1299) holds, when he holds one.
void RunBushouNinmujouHandler(int officerId);

// The player's officer issued the letter, is the issuer's superior, holds it, or takes part in
// the holder's action when that action carries the letter out.
[[nodiscard]] bool IsNinmujouPlayerConcerned(const CNinmujou& letter);

// The daily checks by kind.
void CheckNaiseiNinmujou(SNinmujouContext& context);
void CheckKunrenNinmujou(SNinmujouContext& context);
void CheckJunsatsuNinmujou(SNinmujouContext& context);
void CheckTargetBushouNinmujou(SNinmujouContext& context);
void CheckKaijuuNinmujou(SNinmujouContext& context);
void CheckGaikouNinmujou30(SNinmujouContext& context);
void CheckGaikouNinmujou31(SNinmujouContext& context);
void CheckGaikouNinmujou32(SNinmujouContext& context);
void CheckGaikouNinmujou33(SNinmujouContext& context);
void CheckGaikouNinmujou34(SNinmujouContext& context);
void CheckGaikouNinmujou35(SNinmujouContext& context);
