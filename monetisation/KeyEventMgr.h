#pragma once
#include "core/YaSingleMono.h"
#include "monetisation/EventPackage.h"
#include "platform/core/Clock.h"

#include <map>
#include <string>

// Reports, once per device, each marketing milestone that a new player reaches within a window after
// the first launch: the rules come from a remote file (kept in "KeyEvent.db"), the counters from the
// ad code. The last one created is the instance and receives the counters.
class KeyEventMgr : public YaSingleMono<KeyEventMgr> {
public:
    static constexpr const char* rulesFile = "Mira-yy-fenbao.json";
    static constexpr const char* cacheFile = "KeyEvent.db";

    std::map<std::string, EventPackage> allpackages;
    const EventPackage* curPackage = nullptr; // into allpackages
    int allEventCount = 0;
    engine::Clock::TimePoint regtime;
    bool hasReqTime = false;
    engine::Clock::TimePoint serverTime; // the device clock at creation
    double time = 0;                     // seconds since the first launch, at the last report
    bool decoded = false;                // the rule file has been read this run

    void LoadConfig();
    // Decodes the rule file and picks this application's package; false (logged) for another text.
    bool JsonDecoder(const std::string& text);
    // A JSON array of one or more packages, each an object with a "packageName" text and an "events"
    // object: what may replace the cache file.
    static bool IsRulesDocument(const std::string& text);
    void KeyEvents(const std::string& eventName, double num, int dividenum);

protected:
    void awake() override;
    void start() override;
    void onDestroy() override;
};
