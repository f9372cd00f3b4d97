#pragma once
#include <string>

// One milestone rule: a counter name, a comparison with a threshold, and an optional divide number.
class KeyEvent {
public:
    std::string eventname;
    std::string eventoperators; // "=", ">", "<", ">=", "<="
    float eventnum = 0;
    int limit_num =
        -1; // -1: the value as reported; otherwise only reports with this divide number, divided by it

    // Whether value meets the rule; an unknown operator never does (logged).
    bool KeyEventsJudge(float checknum) const;
    // The analytics event of a met rule.
    void BaseEventTrigger() const;
};
