#include "core/PrefebSpawner.h"

#include "platform/core/Engine.h"
#include "platform/core/Node.h"
#include "platform/core/Object.h"

using namespace engine;

namespace {
Handle<PrefebSpawner> shared;
} // namespace

PrefebSpawner* PrefebSpawner::instance() {
    return shared.get();
}

void PrefebSpawner::awake() {
    if (Engine::exists()) Engine::current().keepAcrossLoads(node());
    if (!shared) shared = this;
}

void PrefebSpawner::onDestroy() {
    if (shared.get() == this) shared.reset();
}

Node* PrefebSpawner::spawn(const std::string& path, Node* parent) {
    if (!Engine::exists()) return nullptr;
    return Engine::current().instantiate(path, parent);
}
