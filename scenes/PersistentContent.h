#pragma once

namespace engine {
class Node;
}

// The persistent node of the configuration owners that start-up relies on. Their loads begin when the node's
// components start, in the frame after create().
class PersistentContent {
public:
    static constexpr const char* nodeName = "PersistentContent";

    // Creates the node in the engine's persistent scene (kept across scene loads) with AntiAddictionMgr,
    // NetConfigManager, ConfigCN, ConfigRoot, OnLineConfig, LanaguageManager and the other owners of
    // configuration files (replacement, tasks, home layout, key events, action data, dialogues, ad rules,
    // placement policy, ads switch), and beside it the nodes of the audio manager, the ad bridge object
    // ("AdsManager"), the ad event monitor, the template holder, the guide overlay and the tip tool.
    // Call once at start.
    static engine::Node* create();
};
