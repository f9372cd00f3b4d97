/*
 * Holds the compliance switch and creates two panels on request; only CheckCertifiction consults
 * the switch, while ShowWarning creates its panel regardless.
 */
#include "compliance/AntiAddictionMgr.h"

#include "compliance/CertifictionPanel.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Node.h"
#include "platform/core/Object.h"
#include "platform/core/Scene.h"

#include <string>

void AntiAddictionMgr::awake() {
    YaSingleMono::awake();
}

void AntiAddictionMgr::setSystemSwitch(int value) {
    systemSwitch_ = value;
    engine::Log::line("_systemSwitch: " + std::to_string(value));
}

void AntiAddictionMgr::CheckCertifiction() {
    engine::Log::line("CheckCertifiction: " + std::to_string(systemSwitch_));
    if (systemSwitch_ == 0) return;
    certifiction = engine::Engine::current().instantiate(cetifictionPrefeb, nullptr);
    auto* panel = certifiction ? certifiction->getComponent<CertifictionPanel>() : nullptr;
    if (!panel) return;
    // Init picks what is visible from the stored result, so it runs before the slide-in starts.
    panel->Init();
    panel->ShowPanel();
}

void AntiAddictionMgr::ShowWarning() {
    auto& engine = engine::Engine::current();
    // Parented under the persistent scene's root, which is what carries it across scene changes.
    warning = engine.instantiate(warningPrefeb, &engine.persistentScene().root());
}
