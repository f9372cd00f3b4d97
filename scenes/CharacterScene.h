#pragma once
#include "platform/core/Math.h"

namespace engine {
class Engine;
class Node;
} // namespace engine

// The home's characters: the registry with its walkable area and floor zones, the character templates
// "Characters/Role1" and "Characters/Role2" (a body with its skeleton, animation controller and touch
// box under a root that carries the behaviour), the speech bubble template "UI/RoleDialogueWindow" and
// the story window template "UI/DialogueWindow".
class CharacterScene {
public:
    static constexpr const char* role1Path = "Characters/Role1";
    static constexpr const char* role2Path = "Characters/Role2";
    static constexpr const char* bubblePath = "UI/RoleDialogueWindow";
    static constexpr const char* storyPath = "UI/DialogueWindow";
    static constexpr const char* storyPortrait = "UI/Story/portrait_mira";
    // Where character 1 stands in the house when no tutorial places it (a point of the default view).
    static constexpr engine::Vec2 defaultRoleViewPoint{300, -245};

    static void registerWith(engine::Engine& engine);
    // The action data holder and the registry under root (created after the scene tools and the house,
    // which the registry waits for).
    static void buildRoles(engine::Node* root);

    static engine::Node* buildRole(engine::Node* parent, const char* name, const char* skeleton);
    static engine::Node* buildBubble(engine::Node* parent);
    static engine::Node* buildStoryWindow(engine::Node* parent);
};
