#pragma once

// The player's progress: the star balance (also held in memory), the scan and find hint stocks and
// the task day, each one key of the stored settings.
class GameDataMgr {
public:
    static GameDataMgr& Instance();

    int allStar = 0;   // the balance the game shows and spends
    bool init = false; // allStar has been read from the stored settings

    // Reads the stored balance once per process.
    void Init();
    int getStar() const;          // the stored "allStar", not the in-memory value
    void setStar(int star) const; // stores "allStar"; memory unchanged
    void addStar(int added);
    // False, changing nothing, when the balance is short.
    bool costStar(int added);
    int getScanNum() const;
    void setScanNum(int num) const;
    int getFindNum() const;
    void setFindNum(int num) const;
    int GetCurDay() const;
    void SetCurDay(int day) const;

    // Forgets the in-memory state (a new process, for tests).
    static void resetForTests();
};
