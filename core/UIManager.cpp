/*
 * Opens and closes panels on a stack. A push pauses the top panel, then finds or makes the new one
 * and enters it; a pop exits the top and resumes the one beneath. GetPanel makes panels from the
 * type-to-path table, which the constructor reads once. Stack and cache hold handles, so a panel
 * destroyed elsewhere reads as null and its callbacks are skipped.
 */
#include "core/UIManager.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Node.h"
#include "platform/core/Resources.h"
#include "platform/core/Services.h"

#include <nlohmann/json.hpp>

using namespace engine;

UIManager& UIManager::Instance() {
    // The constructor is private, so std::make_unique could not call it; this lambda, written
    // inside a member, can.
    return engine::Services::current().get<UIManager>(
        [] { return std::unique_ptr<UIManager>(new UIManager()); });
}

void UIManager::resetForTests() {
    engine::Services::current().replace<UIManager>(nullptr);
}

UIManager::UIManager() {
    ParseUIPanelTypeJson();
}

void UIManager::ParseUIPanelTypeJson() {
    auto text = Resources::loadText("UIPanelType");
    if (!text) {
        Log::error("UI", "the panel table \"UIPanelType\" is missing");
        return;
    }
    // The false turns parse exceptions off: malformed JSON gives a discarded value, which
    // is_object() then rejects.
    auto doc = nlohmann::json::parse(*text, nullptr, false);
    if (!doc.is_object() || !doc.contains("infoList") || !doc["infoList"].is_array()) {
        Log::error("UI", "the panel table \"UIPanelType\" is not an object with an \"infoList\" array");
        return;
    }
    UIPanelTypeJson table;
    // Filled aside and moved into panelPathDict only after the last row passes, so a bad row
    // leaves no half-read table behind.
    std::map<UIPanelType, std::string> paths;
    for (auto& row : doc["infoList"]) {
        UIPanelInfo info;
        // A row that is no object keeps an empty name, which matches no panel type and so rejects
        // the table.
        if (row.is_object()) {
            info.panelTypeString = row.value("panelTypeString", "");
            info.path = row.value("path", "");
        }
        auto type = panelTypeFromName(info.panelTypeString);
        // A name that is no panel type, or a type twice, makes the table unusable.
        if (!type) {
            Log::error("UI", "panel table: \"" + info.panelTypeString + "\" is not a panel type");
            return;
        }
        if (paths.count(*type)) {
            Log::error("UI", "panel table: " + info.panelTypeString + " appears twice");
            return;
        }
        info.panelType = *type;
        paths[*type] = info.path;
        table.infoList.push_back(info);
    }
    panelPathDict = std::move(paths);
    usable_ = true;
}

Node* UIManager::CanvasTransform() {
    if (!canvasTransform_) canvasTransform_ = Engine::current().findNode("Canvas");
    return canvasTransform_.get();
}

// Null also when the top panel has been destroyed, so null does not prove the stack empty;
// stackSize() tells that.
BasePanel* UIManager::topPanel() const {
    if (!panelStack || panelStack->empty()) return nullptr;
    return panelStack->top().get();
}

void UIManager::PushPanel(UIPanelType panelType) {
    if (!panelStack) panelStack.emplace();
    if (!panelStack->empty())
        if (BasePanel* top = panelStack->top().get()) top->OnPause();
    BasePanel* panel = GetPanel(panelType);
    if (!panel) {
        Log::error("UI", std::string("cannot open the panel ") + panelTypeName(panelType));
        return;
    }
    // During OnEnter the new panel is not on the stack yet: a PopPanel called from there would
    // take off the panel below it.
    panel->OnEnter();
    panelStack->push(panel);
}

void UIManager::PopPanel() {
    if (!panelStack) panelStack.emplace();
    if (panelStack->empty()) return;
    Handle<BasePanel> top = panelStack->top();
    // Off the stack before OnExit runs, so a panel pushed from OnExit lands above the remaining
    // ones and not above the one leaving.
    panelStack->pop();
    if (BasePanel* p = top.get()) p->OnExit();
    // OnExit may have pushed a panel; whatever is on top now resumes.
    if (!panelStack->empty())
        if (BasePanel* now = panelStack->top().get()) now->OnResume();
}

BasePanel* UIManager::GetPanel(UIPanelType panelType) {
    auto live = panelDict.find(panelType);
    if (live != panelDict.end())
        if (BasePanel* p = live->second.get()) return p;
    auto pathIt = panelPathDict.find(panelType);
    // A type without a row and a row without a path both end as an empty path, and so as null.
    std::string path = pathIt != panelPathDict.end() ? pathIt->second : std::string();
    Log::line("path------>   " + path);
    if (path.empty()) return nullptr;
    Node* canvas = CanvasTransform();
    Node* made = Engine::current().instantiate(path, canvas);
    if (!made) return nullptr;
    // Attached with its local layout kept.
    if (canvas && made->parent() != canvas) made->setParent(canvas, false);
    auto* panel = made->getComponent<BasePanel>();
    if (!panel) {
        Log::error("UI", "the template " + path + " has no panel component");
        // Nothing else refers to this copy, so it would stay under the canvas if it were not
        // destroyed here.
        made->destroy();
        return nullptr;
    }
    // An entry that points at a destroyed panel is kept: that panel is made anew at every request.
    if (live == panelDict.end()) panelDict.emplace(panelType, panel);
    return panel;
}
