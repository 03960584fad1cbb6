#pragma once

// The free hints left: its own integer preference, apart from the progress record.
class HintBalance {
public:
    static constexpr const char* kKey = "HintCount";
    static constexpr int kInitial = 3;

    // kInitial when nothing is stored yet.
    static int Get();
    static void Set(int count);
    // A hint used: one less.
    static void Use();
    // A rewarded video watched for hints: with none left (0 or less) the balance becomes exactly 1;
    // otherwise it stays.
    static void GrantAfterVideo();
};
