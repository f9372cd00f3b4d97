/*
 * Reads and writes three values straight through the current settings. Nothing is cached here, so
 * a read reflects the latest write, and the setters do not flush.
 */
#include "compliance/addictionData.h"

#include "core/SettingKeys.h"
#include "platform/core/Clock.h"
#include "platform/settings/Settings.h"

using engine::Settings;

int addictionData::getVerifyTime() {
    return Settings::current().get(SettingKeys::verifyTime);
}
void addictionData::SetVerifyTime(int count) {
    Settings::current().set(SettingKeys::verifyTime, count);
}

std::string addictionData::getVerifyDate() {
    // The fallback is computed on each call and not stored, so an absent date keeps reading as the
    // present moment until saveVerifyDate runs.
    return Settings::current().get(SettingKeys::verifyDate, engine::Clock::format(engine::Clock::now()));
}
void addictionData::saveVerifyDate(const std::string& date) {
    Settings::current().set(SettingKeys::verifyDate, date);
}

int addictionData::getAdult() {
    return Settings::current().get(SettingKeys::Adult);
}
void addictionData::setAdult(int adult) {
    Settings::current().set(SettingKeys::Adult, adult);
}
