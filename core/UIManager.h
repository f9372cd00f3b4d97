#pragma once
#include "core/BasePanel.h"
#include "core/UIPanelInfo.h"
#include "core/UIPanelType.h"

#include "platform/core/Object.h"

#include <map>
#include <memory>
#include <optional>
#include <stack>
#include <string>
#include <vector>

namespace engine {
class Node;
}

// The stack of full-screen panels. Panels are made on first use from the templates that the packaged
// table "UIPanelType" names, put under the UI canvas and cached by type. Lives for the whole run.
class UIManager {
public:
    struct UIPanelTypeJson {
        std::vector<UIPanelInfo> infoList;
    };

    // The first access creates it and reads the panel table.
    static UIManager& Instance();
    // Forgets the manager (a new run, for tests); the next Instance() reads the table again.
    static void resetForTests();

    // The root of the UI canvas, found again by name ("Canvas") whenever the cached one is gone.
    engine::Node* CanvasTransform();
    void PushPanel(UIPanelType panelType);
    void PopPanel();
    // The live panel of that type, made when needed; null when it cannot be made.
    BasePanel* GetPanel(UIPanelType panelType);

    // Top of the stack, or null.
    BasePanel* topPanel() const;
    size_t stackSize() const { return panelStack ? panelStack->size() : 0; }
    // False when the panel table could not be read (every push then fails).
    bool isUsable() const { return usable_; }

    std::map<UIPanelType, std::string> panelPathDict;
    std::map<UIPanelType, engine::Handle<BasePanel>> panelDict;
    std::optional<std::stack<engine::Handle<BasePanel>>> panelStack;

private:
    UIManager();
    void ParseUIPanelTypeJson();

    engine::Handle<engine::Node> canvasTransform_;
    bool usable_ = false;
};
