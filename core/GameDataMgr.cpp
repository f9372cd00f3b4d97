/*
 * Keeps the star balance both in memory and in the stored settings, and passes the hint stocks and
 * the task day straight through to the settings. Init has to run before stars are added or spent:
 * it loads the stored balance, and addStar and costStar then calculate from the value in memory
 * and write the result back. A change whose result does not fit an int is refused with a warning,
 * leaving both copies as they were.
 */
#include "core/GameDataMgr.h"

#include "platform/core/Services.h"

#include "core/SettingKeys.h"
#include "platform/core/Log.h"
#include "platform/core/Math.h"
#include "platform/settings/Settings.h"

#include <cstdint>
#include <limits>
#include <optional>
#include <string>

namespace {
constexpr const char* kTag = "GameDataMgr";
engine::Settings& store() {
    return engine::Settings::current();
}
} // namespace

GameDataMgr& GameDataMgr::Instance() {
    return engine::Services::current().get<GameDataMgr>();
}

void GameDataMgr::resetForTests() {
    // A fresh object has allStar at 0 and init at false, so the next Init reads the settings
    // again; the stored values stay.
    Instance() = GameDataMgr();
}

void GameDataMgr::Init() {
    if (!init) allStar = getStar();
    init = true;
}

int GameDataMgr::getStar() const {
    return store().get(SettingKeys::allStar);
}
void GameDataMgr::setStar(int star) const {
    store().set(SettingKeys::allStar, star);
}

void GameDataMgr::addStar(int added) {
    const std::optional<int> sum = engine::math::addChecked(allStar, added);
    if (!sum) {
        engine::Log::warning(kTag, "the star balance " + std::to_string(allStar) + " cannot take " +
                                       std::to_string(added) + " more; it stays");
        return;
    }
    allStar = *sum;
    setStar(allStar);
}

bool GameDataMgr::costStar(int added) {
    if (allStar < added) return false;
    // Only a negative cost can overflow: it pays stars out.
    const std::int64_t left = std::int64_t{allStar} - added;
    // The test above leaves no negative result, so only the upper limit matters: a balance of
    // 2147483647 with a cost of -1 gives 2147483648 and is refused.
    if (left > std::numeric_limits<int>::max()) {
        engine::Log::warning(kTag, "the star balance " + std::to_string(allStar) + " cannot take " +
                                       std::to_string(-std::int64_t{added}) + " more; nothing is paid");
        return false;
    }
    allStar = int(left);
    setStar(allStar);
    return true;
}

int GameDataMgr::getScanNum() const {
    return store().get(SettingKeys::scan);
}
void GameDataMgr::setScanNum(int num) const {
    store().set(SettingKeys::scan, num);
}
int GameDataMgr::getFindNum() const {
    return store().get(SettingKeys::find);
}
void GameDataMgr::setFindNum(int num) const {
    store().set(SettingKeys::find, num);
}
int GameDataMgr::GetCurDay() const {
    return store().get(SettingKeys::_curDays);
}
void GameDataMgr::SetCurDay(int day) const {
    store().set(SettingKeys::_curDays, day);
}
