#pragma once

namespace engine {
class Engine;
class Node;
} // namespace engine

// The templates of the compliance screens: the real-name verification panel, the anti-addiction
// warning and the page of legal links (which the main menu holds as a node of its own).
class ComplianceScene {
public:
    static constexpr const char* certifictionPath = "UI/CertifictionPanel";
    static constexpr const char* warningPath = "UI/WarningPanel";
    static constexpr int panelSortingOrder = 950; // over the screens, under the curtain

    static void registerWith(engine::Engine& engine);
    static engine::Node* buildCertifiction(engine::Node* parent);
    static engine::Node* buildWarning(engine::Node* parent);
    static engine::Node* buildCompliancePanel(engine::Node* parent);
};
