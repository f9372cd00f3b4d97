#include "core/GameDataMgr.h"

#include "core/SettingKeys.h"
#include "platform/settings/Settings.h"

namespace {
engine::Settings& store() { return engine::Settings::current(); }
} // namespace

GameDataMgr& GameDataMgr::instance() {
    static GameDataMgr mgr;
    return mgr;
}

void GameDataMgr::resetForTests() { instance() = GameDataMgr(); }

void GameDataMgr::Init() {
    if (!init) allStar = getStar();
    init = true;
}

int GameDataMgr::getStar() const { return store().get(SettingKeys::allStar); }
void GameDataMgr::setStar(int star) const { store().set(SettingKeys::allStar, star); }

void GameDataMgr::addStar(int added) {
    allStar += added;
    setStar(allStar);
}

bool GameDataMgr::costStar(int added) {
    if (allStar < added) return false;
    allStar -= added;
    setStar(allStar);
    return true;
}

int GameDataMgr::getScanNum() const { return store().get(SettingKeys::scan); }
void GameDataMgr::setScanNum(int num) const { store().set(SettingKeys::scan, num); }
int GameDataMgr::getFindNum() const { return store().get(SettingKeys::find); }
void GameDataMgr::setFindNum(int num) const { store().set(SettingKeys::find, num); }
int GameDataMgr::GetCurDay() const { return store().get(SettingKeys::_curDays); }
void GameDataMgr::SetCurDay(int day) const { store().set(SettingKeys::_curDays, day); }
