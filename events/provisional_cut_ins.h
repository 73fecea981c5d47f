// Stand-in until the duel scene is built.
// The bond cut-ins, the short full-screen pictures that greet a new bond and a
// strengthened one. Until the one-on-one scenes exist each plays at once and records itself in
// the call log (app/call_log.h) as "KizunaCutIn <a> <b> <bond>" and "KizunaKyoukaCutIn <b> <bond>".
#pragma once

class CKizunaCutIn {
public:
    CKizunaCutIn(int a, int b, int bond);
    // Runs the cut-in until it ends.
    void Run();

private:
    int a_;
    int b_;
    int bond_;
};

class CKizunaKyoukaCutIn {
public:
    CKizunaKyoukaCutIn(int b, int bond);
    void Run();

private:
    int b_;
    int bond_;
};
