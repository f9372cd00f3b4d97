/*
 * Shows the won levels as pages of cards and starts the level whose card is tapped. OnEnter takes
 * the list of won levels once, showPage draws one page of it, and OnCard turns a card index back
 * into a level through the same levelsShown() that drew the page. leavingForLevel_ links the tap
 * to the exit: it must be set before the pop, because OnExit reads it to decide whether the main
 * menu returns.
 */
#include "home/ReplayPanel.h"

#include "characters/BaseTools.h"
#include "content/AudioMgr.h"
#include "content/BaseStaticAnim.h"
#include "content/LanaguageManager.h"
#include "core/AnimMgr.h"
#include "core/SAUtil.h"
#include "core/TGAEvent.h"
#include "core/UIManager.h"
#include "home/MainMenuPanel.h"
#include "level/LevelDataMgr.h"
#include "level/LevelReplayMgr.h"
#include "platform/core/Engine.h"
#include "platform/core/Node.h"
#include "platform/render/Texture.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Text.h"

#include <algorithm>
#include <filesystem>

using namespace engine;

namespace {

Button* buttonOf(const Handle<Node>& n) {
    return n ? n->getComponent<Button>() : nullptr;
}

} // namespace

void ReplayPanel::awake() {
    const struct {
        const Handle<Node>& button;
        void (ReplayPanel::*handler)();
    } wiring[] = {{closeButton, &ReplayPanel::OnClose},
                  {previousButton, &ReplayPanel::OnPrevious},
                  {nextButton, &ReplayPanel::OnNext}};
    for (const auto& w : wiring)
        if (Button* b = buttonOf(w.button)) b->onClick.add(this, w.handler);
    for (std::size_t i = 0; i < cards.size(); ++i)
        if (Button* b = buttonOf(cards[i])) {
            Handle<ReplayPanel> self(this);
            // The cards share one handler, so each connection carries its own index by value.
            b->onClick.add([self, i] {
                if (self) self->OnCard(int(i));
            });
        }
}

void ReplayPanel::OnEnter() {
    BasePanel::OnEnter();
    leavingForLevel_ = false;
    won_ = LevelReplayMgr::wonLevels();
    // The pictures are kept for one opening only, so a thumbnail file written since the last one
    // is picked up.
    thumbnails_.clear();
    // The latest won levels first come last: the page shown is the one with the level just won.
    showPage(std::max(0, pageCount() - 1));
    if (BaseTools* tools = BaseTools::Instance()) tools->SetCameraState(false);
    SAUtil::WindowScaleShow(node().find("BG"), popSeconds, nullptr);
    TGAEvent::TrackEvent("replay_pageclick");
}

void ReplayPanel::OnExit() {
    BasePanel::OnExit();
    if (BaseTools* tools = BaseTools::Instance()) tools->SetCameraState(true);
    // Back to the menu, unless a level is on its way: the level's end brings the menu back.
    if (!leavingForLevel_) UIManager::Instance().PushPanel(UIPanelType::MainMenu);
    Handle<ReplayPanel> self(this);
    // The node is destroyed only when the shrinking has finished, or the window would vanish at
    // once.
    SAUtil::HideWindowScale(node().find("BG"), popSeconds, [self] {
        if (self) self->node().destroy();
    });
}

int ReplayPanel::pageCount() const {
    // Rounds up, and gives one empty page when nothing is won. With six cards per page, 13 levels
    // would make (13 + 5) / 6 = 3 pages.
    return std::max(1, (int(won_.size()) + cardsPerPage - 1) / cardsPerPage);
}

std::vector<int> ReplayPanel::levelsShown() const {
    std::vector<int> shown;
    // The last page may be short: with six per page and 13 levels, page 2 runs from 12 to 12 and
    // holds a single level.
    for (int i = page_ * cardsPerPage; i < std::min(int(won_.size()), (page_ + 1) * cardsPerPage); ++i)
        shown.push_back(won_[std::size_t(i)]);
    return shown;
}

std::shared_ptr<Sprite> ReplayPanel::thumbnailOf(const std::string& levelName) {
    auto it = thumbnails_.find(levelName);
    if (it != thumbnails_.end()) return it->second;
    std::shared_ptr<Sprite> sprite;
    const std::string path = LevelReplayMgr::thumbnailPath(levelName);
    // With an error code, exists() reports a file system failure as false instead of throwing, and
    // the level falls back to its number.
    std::error_code ec;
    if (!path.empty() && std::filesystem::exists(path, ec))
        if (auto texture = Texture::loadFile(path); texture && !texture->isEmpty())
            sprite = Sprite::whole(texture, levelName);
    // A missing picture is stored as null too, so turning back to a page does not search the disk
    // for it again.
    thumbnails_[levelName] = sprite;
    return sprite;
}

void ReplayPanel::showPage(int page) {
    // Clamping here lets OnPrevious and OnNext pass page_ - 1 and page_ + 1 unchecked, even when a
    // second tap lands on the first or last page.
    page_ = std::clamp(page, 0, pageCount() - 1);
    const std::vector<int> shown = levelsShown();
    const auto& levels = LevelDataMgr::Instance();
    for (std::size_t i = 0; i < cards.size(); ++i) {
        Node* card = cards[i].get();
        if (!card) continue;
        // Cards past the end of a short page are hidden, and shown again when a fuller page is
        // drawn.
        card->setActive(i < shown.size());
        if (i >= shown.size()) continue;
        const int number = shown[i];
        // A level won before thumbnails were kept, or on another device, shows its number instead.
        const auto picture = thumbnailOf(levels.GetLevelName(number));
        if (Node* thumb = card->find("Thumb")) {
            thumb->setActive(picture != nullptr);
            if (auto* image = thumb->getComponent<Image>()) image->setSprite(picture);
        }
        if (Node* big = card->find("Number")) {
            big->setActive(picture == nullptr);
            if (auto* text = big->getComponent<Text>()) text->setText(std::to_string(number));
        }
        if (Node* caption = card->find("Caption"))
            if (auto* text = caption->getComponent<Text>())
                text->setText(LanaguageManager::Localize("UI_level") + " " + std::to_string(number));
    }
    // page_ counts from zero, so the last of three pages has page_ 2 and reads "3 / 3".
    if (Text* text = pageText.get())
        text->setText(std::to_string(page_ + 1) + " / " + std::to_string(pageCount()));
    if (Node* previous = previousButton.get()) previous->setActive(page_ > 0);
    if (Node* next = nextButton.get()) next->setActive(page_ + 1 < pageCount());
}

void ReplayPanel::OnPrevious() {
    Handle<ReplayPanel> self(this);
    BaseStaticAnim::ButtonShiny(previousButton.get(), [self] {
        if (self) self->showPage(self->page_ - 1);
    });
}

void ReplayPanel::OnNext() {
    Handle<ReplayPanel> self(this);
    BaseStaticAnim::ButtonShiny(nextButton.get(), [self] {
        if (self) self->showPage(self->page_ + 1);
    });
}

void ReplayPanel::OnClose() {
    Handle<ReplayPanel> self(this);
    BaseStaticAnim::ButtonShiny(closeButton.get(), [self] {
        if (self) UIManager::Instance().PopPanel();
    });
}

void ReplayPanel::OnCard(int index) {
    const std::vector<int> shown = levelsShown();
    // A tap on a second card while the first one's button animation still runs is ignored, so only
    // one level is started.
    if (index < 0 || index >= int(shown.size()) || leavingForLevel_) return;
    const int number = shown[std::size_t(index)];
    leavingForLevel_ = true;
    if (CanvasGroup* group = canvasGroup.get()) group->interactable = false;
    // Captures the level number and no panel, so the level starts even if the panel is gone when
    // the animation ends.
    BaseStaticAnim::ButtonShiny(cards[std::size_t(index)].get(), [number] {
        LevelReplayMgr::Instance().replayLevel = number;
        if (AnimMgr* curtain = AnimMgr::Instance()) curtain->PlaySwitchSceneAnimClose();
        if (AudioMgr* audio = AudioMgr::Instance()) audio->PlayBgmByType(2);
        // This runs OnExit with leavingForLevel_ set, so no main menu is pushed over the coming
        // level.
        UIManager::Instance().PopPanel();
        // Started on the engine because this panel's node is destroyed soon after the pop, while
        // entering the level has to go on.
        Engine::current().startRoutine(MainMenuPanel::enterLevel(false), nullptr);
    });
}
