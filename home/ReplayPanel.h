#pragma once
#include "core/BasePanel.h"

#include "platform/core/Object.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class Node;
class Sprite;
class Text;
} // namespace engine

// The won levels, a page of cards at a time, each with the room's thumbnail and its number; a card
// replays its level with the items elsewhere (LevelReplayMgr). Opened from the main menu, which it
// covers, and back to it when closed; made anew at every opening.
class ReplayPanel : public BasePanel {
public:
    static constexpr float popSeconds = 0.35f;
    static constexpr int cardsPerPage = 9;

    // Set by the template.
    engine::Handle<engine::Node> closeButton, previousButton, nextButton;
    engine::Handle<engine::Text> pageText;
    // Each with the children "Thumb" (picture), "Number" (shown without a thumbnail) and "Caption".
    std::vector<engine::Handle<engine::Node>> cards;

    void OnEnter() override;
    void OnExit() override;
    void OnClose();
    void OnPrevious();
    void OnNext();
    // Replays the level of the card at index on the page shown.
    void OnCard(int index);

    int page() const { return page_; }
    // The level numbers of the page shown, in card order.
    std::vector<int> levelsShown() const;

protected:
    void awake() override;

private:
    void showPage(int page);
    int pageCount() const;
    std::shared_ptr<engine::Sprite> thumbnailOf(const std::string& levelName);

    std::vector<int> won_;
    int page_ = 0;
    bool leavingForLevel_ = false;
    // Pictures read once per opening, by level name (an empty one: none on disk).
    std::map<std::string, std::shared_ptr<engine::Sprite>> thumbnails_;
};
