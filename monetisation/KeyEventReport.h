#pragma once
#include <functional>
#include <string>

// Where the ad code reports its counters for the key-event rules ("inter_num", "ltv_0", "inter_ecpm",
// "reward_ecpm", "reward_num"). The key-event owner installs itself as the receiver; until then a
// report is logged only.
class KeyEventReport {
public:
    using Receiver = std::function<void(const std::string& eventName, double num, int dividenum)>;

    static void KeyEvents(const std::string& eventName, double num, int dividenum);
    // Replaces the receiver; an empty one leaves only the log line.
    static void setReceiver(Receiver receiver);
};
