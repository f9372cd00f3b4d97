/*
 * Judges reported counters against milestone rules and sends analytics events for the rules that
 * are met. awake restores the time of the first run and registers the receiver, and start loads
 * the rules, which JsonDecoder turns into packages and channels. Reports then arrive through
 * KeyEventReport in KeyEvents, which does nothing until a package matching this application has
 * been decoded. The names already reported and their count live in the stored settings, so they
 * carry over between runs.
 */
#include "monetisation/KeyEventMgr.h"

#include "content/ConfigLoad.h"
#include "core/Analytics.h"
#include "core/SettingKeys.h"
#include "monetisation/AndroidNativeCode.h"
#include "monetisation/KeyEventReport.h"
#include "platform/core/JsonNumber.h"
#include "platform/core/Log.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/core/Time.h"
#include "platform/settings/Settings.h"

#include <climits>
#include <nlohmann/json.hpp>

#include <chrono>
#include <cmath>
#include <sstream>

using namespace engine;

namespace {

constexpr const char* kTag = "KeyEventMgr";

// A missing member and one that is not an integer both give the fallback.
int intOf(const nlohmann::json& object, const char* key, int fallback) {
    auto it = object.find(key);
    return it != object.end() ? JsonNumber::integer(*it).value_or(fallback) : fallback;
}

std::string textOf(const nlohmann::json& object, const char* key) {
    auto it = object.find(key);
    return it != object.end() && it->is_string() ? it->get<std::string>() : std::string();
}

} // namespace

void KeyEventMgr::awake() {
    YaSingleMono::awake();
    allpackages.clear();
    curPackage = nullptr;
    serverTime = Clock::now();
    auto& settings = Settings::current();
    std::optional<Clock::TimePoint> stored;
    if (settings.hasKey(SettingKeys::KeyEventReqTime))
        stored = Clock::parse(settings.get(SettingKeys::KeyEventReqTime));
    // A stored time that cannot be parsed counts as none: the first-run time then starts over from
    // now and is written back.
    if (stored) {
        regtime = *stored;
    } else {
        regtime = serverTime;
        settings.set(SettingKeys::KeyEventReqTime, Clock::format(serverTime));
    }
    hasReqTime = true;
    // Looks the instance up at each report and captures no pointer, so a report that finds no
    // instance is dropped.
    KeyEventReport::setReceiver([](const std::string& eventName, double num, int dividenum) {
        if (KeyEventMgr* mgr = Instance()) mgr->KeyEvents(eventName, num, dividenum);
    });
}

void KeyEventMgr::start() {
    LoadConfig();
}

void KeyEventMgr::onDestroy() {
    // An object that is not the instance must leave the receiver alone, since it serves the
    // instance.
    if (!isInstance()) return;
    YaSingleMono::onDestroy();
    KeyEventReport::setReceiver({});
}

void KeyEventMgr::LoadConfig() {
    ConfigLoad::Source source;
    source.url = ConfigLoad::resourceUrl(rulesFile);
    source.cacheFile = cacheFile;
    source.accepts = &KeyEventMgr::IsRulesDocument;
    startRoutine(ConfigLoad::remoteIntoCache(std::move(source),
                                             [this](const std::string& text) { return JsonDecoder(text); }));
}

// Stricter than JsonDecoder: one bad entry or an empty array refuses the whole text, whereas the
// decoder skips bad entries and accepts an empty array.
bool KeyEventMgr::IsRulesDocument(const std::string& text) {
    // With exceptions switched off, malformed text gives a discarded value, which is not an array
    // and so fails the next test.
    auto document = nlohmann::json::parse(text, nullptr, false);
    if (!document.is_array() || document.empty()) return false;
    for (const auto& entry : document) {
        if (!entry.is_object()) return false;
        auto name = entry.find("packageName");
        auto events = entry.find("events");
        if (name == entry.end() || !name->is_string() || events == entry.end() || !events->is_object())
            return false;
    }
    return true;
}

bool KeyEventMgr::JsonDecoder(const std::string& text) {
    auto document = nlohmann::json::parse(text, nullptr, false);
    if (!document.is_array()) {
        Log::warning(kTag, "the key-event rules are not a JSON array; no milestone is reported this run");
        return false;
    }
    // curPackage points into allpackages, so both are reset together. This comes after the array
    // test, so a malformed text leaves earlier rules in place.
    allpackages.clear();
    curPackage = nullptr;
    for (const auto& entry : document) {
        if (!entry.is_object()) continue;
        EventPackage package;
        package.id = intOf(entry, "id", 0);
        package.packageName = textOf(entry, "packageName");
        package.eventHourTime = intOf(entry, "eventHourTime", 0);
        if (auto events = entry.find("events"); events != entry.end() && events->is_object()) {
            for (const auto& [channelName, rules] : events->items()) {
                EventChannel channel;
                channel.name = channelName;
                if (rules.is_array())
                    for (const auto& rule : rules) {
                        if (!rule.is_object()) continue;
                        KeyEvent event;
                        event.eventname = textOf(rule, "eventname");
                        event.eventoperators = textOf(rule, "eventoperators");
                        if (auto n = rule.find("eventnum"); n != rule.end())
                            event.eventnum = JsonNumber::real(*n).value_or(event.eventnum);
                        event.limit_num = intOf(rule, "limit_num", -1);
                        // Rules are keyed by counter name, so of two rules with the same name in a
                        // channel the later one wins.
                        channel.events[event.eventname] = event;
                    }
                package.eventChannels[channelName] = std::move(channel);
            }
        }
        allpackages[package.packageName] = std::move(package);
    }
    auto own = allpackages.find(AndroidNativeCode::getPackageName());
    if (own != allpackages.end()) {
        // The pointer stays valid after this because a std::map does not move its elements; only
        // clearing or erasing would break it.
        curPackage = &own->second;
        const EventChannel* channel = curPackage->getCurChannel();
        allEventCount = channel ? int(channel->events.size()) : 0;
    }
    decoded = true;
    return true;
}

void KeyEventMgr::KeyEvents(const std::string& eventName, double num, int dividenum) {
    std::ostringstream line;
    line << "eventName: " << eventName << " check num: " << num << "dividenum: " << dividenum;
    Log::line(line.str());
    if (!curPackage || !hasReqTime) return;
    auto& settings = Settings::current();
    const std::string reported = settings.get(SettingKeys::KeyEventsName);
    if (reported.find(eventName) != std::string::npos) return;

    const auto sinceLaunch = std::chrono::duration<double>(Time::time());
    // Time since the first run: the clock reading from awake plus the running time, less regtime.
    // With a first run at 10:00, awake at 12:30 and 1800 seconds of running, this is 3 hours.
    const auto elapsed =
        serverTime + std::chrono::duration_cast<Clock::TimePoint::duration>(sinceLaunch) - regtime;
    time = std::chrono::duration<double>(elapsed).count();
    // The hours part of the time (0 to 23), as the window is compared.
    const int hours = int(std::floor(time / 3600.0)) % 24;
    // The window includes its last hour: with eventHourTime 2, a time of 2 h 59 min has hours 2
    // and passes, and 3 h is refused.
    if (curPackage->eventHourTime < hours) return;

    const EventChannel* channel = curPackage->getCurChannel();
    if (!channel) return;
    auto rule = channel->events.find(eventName);
    if (rule == channel->events.end()) return;
    double value = num;
    if (rule->second.limit_num != -1) {
        // A rule with a divide number ignores reports made with another one. With limit_num 5, a
        // report of 20 with dividenum 5 is judged as 4.
        if (dividenum != rule->second.limit_num) return;
        value = num / rule->second.limit_num;
    }
    if (!rule->second.KeyEventsJudge(float(value))) return;

    rule->second.BaseEventTrigger();
    settings.set(SettingKeys::KeyEventsName, reported + "|" + eventName);
    // The count stays at INT_MAX instead of overflowing.
    const int count = math::addChecked(settings.get(SettingKeys::KeyEventsTriggerCount), 1).value_or(INT_MAX);
    settings.set(SettingKeys::KeyEventsTriggerCount, count);
    // Equality sends the closing events at one count only: a channel with 3 rules sends them on
    // the third report, not on the second or a fourth.
    if (count != allEventCount) return;
    OrbSDK::Analytics::LogReYunEvent("event_11");
    OrbSDK::PropertyMap properties;
    properties["event_id"] = curPackage->id;
    // Whole minutes since the first run, rounded down: 119 seconds gives 1.
    properties["event_duration"] = int(time / 60.0);
    OrbSDK::Analytics::SetThinkTrackEvent("KeyEventTrigger", &properties);
}
