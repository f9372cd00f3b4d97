#include "compliance/addictionData.h"

#include "platform/core/Clock.h"
#include "platform/settings/Settings.h"

using engine::Settings;

int addictionData::getVerifyTime() { return Settings::current().getInt("verifyTime", 0); }
void addictionData::SetVerifyTime(int count) { Settings::current().setInt("verifyTime", count); }

std::string addictionData::getVerifyDate() {
    return Settings::current().getString("verifyDate", engine::Clock::format(engine::Clock::now()));
}
void addictionData::saveVerifyDate(const std::string& date) { Settings::current().setString("verifyDate", date); }

int addictionData::getAdult() { return Settings::current().getInt("Adult", notVerified); }
void addictionData::setAdult(int adult) { Settings::current().setInt("Adult", adult); }
