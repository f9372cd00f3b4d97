/*
 * Marks its node to outlive scene loads before the base class's own awake runs, and creates copies
 * of templates through the running engine, if there is one.
 */
#include "core/PrefebSpawner.h"

#include "platform/core/Engine.h"
#include "platform/core/Node.h"
#include "platform/core/Object.h"

using namespace engine;

void PrefebSpawner::awake() {
    if (Engine::exists()) Engine::current().keepAcrossLoads(node());
    YaSingleMono::awake();
}

Node* PrefebSpawner::spawn(const std::string& path, Node* parent) {
    if (!Engine::exists()) return nullptr;
    return Engine::current().instantiate(path, parent);
}
