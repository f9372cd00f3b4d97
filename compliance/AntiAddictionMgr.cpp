#include "compliance/AntiAddictionMgr.h"

#include "platform/core/Log.h"
#include "platform/core/Object.h"

#include <string>

namespace {
engine::Handle<AntiAddictionMgr> shared;
}

AntiAddictionMgr* AntiAddictionMgr::instance() {
    return shared.get();
}

void AntiAddictionMgr::awake() {
    if (!shared) shared = this;
}

void AntiAddictionMgr::setSystemSwitch(int value) {
    systemSwitch_ = value;
    engine::Log::line("_systemSwitch: " + std::to_string(value));
}
