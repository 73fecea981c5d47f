// The outcomes of an envoy's diplomatic work on its due day: the demand that the target force
// makes of the envoy's force when he brings its goodwill, and the stay in a city of the target
// force, where he meets an officer or the court's official and may debate him. Each block is a
// single instance that the due day sets up and runs; the clock never ticks inside a run, so a
// run never starts inside another. Main thread only.
#pragma once

class CBushou;

struct SGaikouDemand {
    int envoy = -1;
    int envoyRuler = -1;
    int targetRuler = -1;
    // The officer of the target force who receives the envoy in his present city.
    int receiver = -1;
    int envoyForce = -1;
    int targetForce = -1;
    CBushou* envoyRecord = nullptr;
    CBushou* envoyRulerRecord = nullptr;
    CBushou* targetRulerRecord = nullptr;
    CBushou* receiverRecord = nullptr;
    int city = -1;
    // 0 gold, 1 food, anything else nothing.
    int choice = -1;
    // 0 nothing, 1 paid, 2 refused.
    int acceptance = 0;
    // 0 envoy and target ruler meet with the player's officer one of them; 1 the player's officer
    // is the envoy; 2 he is the target ruler; 3 otherwise.
    int classOf = 3;
    int gold = 0;
    int food = 0;
    int musicBefore = -1;
    // The office background pushed for the player's envoy, popped when the demand closes.
    bool officeShown = false;
    bool running = false;

    // From the envoy already in the block: his force and ruler, his city, the target force of his
    // letter, its ruler and the receiver. Any step that finds nothing resets the whole block.
    void Setup();
    void Reset();
};

// The one demand block.
[[nodiscard]] SGaikouDemand& GetGaikouDemand();
// Clears the block (every officer -1, amounts and acceptance 0).
void InitGaikouDemandArgs();
// Plays the demand out: the greeting, what is demanded, the answer, the payment, the relations
// and the envoy's mission. Nothing for an envoy of 1300 or more.
void RunGaikouDemand(SGaikouDemand& block);

struct SGaikouStay {
    int envoy = -1;
    // The officer the envoy meets; 970 the court's official.
    int counterpart = -1;
    int targetRuler = -1;
    int targetForce = -1;
    CBushou* envoyRecord = nullptr;
    CBushou* counterpartRecord = nullptr;
    // 0 the debate won, 1 and 2 the other debate results, 3 no debate.
    int result = -1;
    int valueBefore = -1;
    // The debate was left (the game is being quit): nothing after it is done.
    bool contestLeft = false;
    bool running = false;

    // From the envoy: his record, the target force of his letter (0-59) and its ruler; else the
    // block is reset. True when set up.
    bool Setup(int envoyId);
    void Reset();
};

[[nodiscard]] SGaikouStay& GetGaikouStay();
// The steps of the stay in their order; the debate only when the question allows it.
void ChooseGaikouStayOpponent(SGaikouStay& block);
void GreetGaikouStay(const SGaikouStay& block);
[[nodiscard]] bool AskGaikouStayDebate(SGaikouStay& block);
void DebateGaikouStay(SGaikouStay& block);
void SpeakGaikouStayResult(const SGaikouStay& block);
void ApplyGaikouStay(SGaikouStay& block);
void SpeakGaikouStayProgress(const SGaikouStay& block);
// All of them, as the due day runs them.
void RunGaikouStay(SGaikouStay& block);
