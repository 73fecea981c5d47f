// Return home (the city gate's command): the officer sets out for his home city, on foot or by
// giving the army he travels in his home city as its target. Main thread only.
#pragma once

class CCmdKikanExec {
public:
    // The officer and the army he travels in (1000 or more, or -1, for none); reads his home
    // city (-1 none). An officer id of 1300 or more clears every field to -1.
    void Init(int officer, int army);
    // True when the officer or his army set out.
    bool Run();

    int officerId = -1;
    int homeCityId = -1;
    int armyId = -1;
    int spare = -1;

private:
    bool ConfirmTravel() const;
    bool MoveArmy() const;
    void Apply() const;
};
