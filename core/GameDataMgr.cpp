#include "core/GameDataMgr.h"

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

int GameDataMgr::getStar() const { return store().getInt("allStar", 0); }
void GameDataMgr::setStar(int star) const { store().setInt("allStar", star); }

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

int GameDataMgr::getScanNum() const { return store().getInt("scan", 0); }
void GameDataMgr::setScanNum(int num) const { store().setInt("scan", num); }
int GameDataMgr::getFindNum() const { return store().getInt("find", 1); }
void GameDataMgr::setFindNum(int num) const { store().setInt("find", num); }
int GameDataMgr::GetCurDay() const { return store().getInt("_curDays", 0); }
void GameDataMgr::SetCurDay(int day) const { store().setInt("_curDays", day); }
