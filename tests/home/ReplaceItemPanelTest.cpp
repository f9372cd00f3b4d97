/*
 * Exercises the look chooser in its two uses: as a step of a task and after a long press on a
 * decorated piece. Tapping a cell only previews a look on the piece; confirming stores it and
 * closing puts the old one back. During a task, confirming also hides the change behind smoke and
 * hands the task back through the check event. The house must be open and the records parsed
 * before either way in is used.
 */
#include "HouseFixture.h"
#include "core/SettingKeys.h"
#include "support/RecordingNative.h"

#include "characters/MesCallBack.h"
#include "core/UIManager.h"
#include "home/ReplaceCell.h"
#include "home/ReplaceItemManager.h"
#include "home/ReplaceItemPanel.h"
#include "home/ReplaceScrollView.h"
#include "platform/ui/Button.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/SpriteRenderer.h"
#include "scenes/ReplaceScene.h"

#include <memory>
#include <string>
#include <vector>

using namespace engine;
using namespace housetest;

namespace {

// Each look has its own y, so a piece that kept the place of an earlier look would be noticed.
const std::string kRoom = layout(R"(
    "1loushafa0": {"a": {"x": 450, "y": 800, "canClick": true}},
    "1loushafa1": {"a": {"x": 450, "y": 700}},
    "1loushafa2": {"a": {"x": 450, "y": 710}},
    "1loushafa3": {"a": {"x": 450, "y": 720}}
)");
// Four looks: a phone row holds three of them.
const std::string kRecords = R"({
    "ReplaceConfig": {"item": [{"name": "1loushafa0",
                                "replaceItems": ["1loushafa1", "1loushafa2", "1loushafa3", "1louchaji2"]}]},
    "ClearConfig": {"item": []}
})";

// Holds the open house, the replace manager and the tasks completed so far; the cells are read
// from the panel afresh by each test.
class ReplaceItemPanelTest : public HouseTest {
protected:
    void SetUp() override {
        HouseTest::SetUp();
        mira::test::RecordingNative::install();
        ReplaceScene::registerWith(engine());
        token_ = MesCallBack::checkEvent.add(
            [this](const std::shared_ptr<TaskEventArgs>& e) { finished.push_back(e); });
    }
    void TearDown() override {
        // Unsubscribes first, since the callback writes into this fixture's list.
        MesCallBack::checkEvent.remove(token_);
        mira::test::RecordingNative::uninstall();
        HouseTest::TearDown();
    }
    // Replaces the packaged records once they have loaded, so they cannot overwrite the test's
    // own. The last assertion leaves only this helper when it fails; the test itself goes on.
    void openHouse() {
        startManager(kRoom);
        openHome();
        replace = Node::create("ReplaceItemManager", &engine().persistentScene().root())
                      ->addComponent<ReplaceItemManager>();
        for (int i = 0; i < 600 && !replace->replaceLoadFinished; ++i)
            frames();
        replace->replaceItemList.clear();
        replace->clearItemList.clear();
        ASSERT_TRUE(replace->ParsingContent(kRecords));
    }
    // Null when the stack's top is another kind of panel or there is none, so callers check it
    // before use.
    ReplaceItemPanel* panel() { return dynamic_cast<ReplaceItemPanel*>(UIManager::Instance().topPanel()); }
    // The panel on top after the list has slid in.
    ReplaceItemPanel* settle() {
        runFor(ReplaceItemPanel::slideSeconds + 0.05);
        return panel();
    }
    // Walks the list's items until there is no further one and leaves out inactive ones, so index
    // 0 is the first look on show.
    std::vector<ReplaceCell*> shownCells(ReplaceItemPanel* p) {
        std::vector<ReplaceCell*> cells;
        for (int i = 0; Node* n = p->scrollView()->getItem(i); ++i)
            if (n->activeSelf()) cells.push_back(n->getComponent<ReplaceCell>());
        return cells;
    }
    static void press(const Handle<Node>& button) { button->getComponent<Button>()->onClick.raise(); }
    static void tap(ReplaceCell* cell) { cell->selectButton->onClick.raise(); }
    std::string shownLook() { return data("1loushafa0")->spriteRenderer()->sprite->name(); }

    ReplaceItemManager* replace = nullptr;
    std::vector<std::shared_ptr<TaskEventArgs>> finished;
    Event<std::shared_ptr<TaskEventArgs>>::Token token_ = 0;
};

TEST_F(ReplaceItemPanelTest, DuringATaskTheFirstLookIsOfferedAndConfirmingStoresItBehindSmoke) {
    openHouse();
    auto e = std::make_shared<TaskEventArgs>();
    // A replace record makes the task wait for the player: it opens the panel instead of
    // completing.
    replace->TaskFinished("1loushafa0", e);
    ReplaceItemPanel* p = settle();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(BaseTools::Instance()->topPanel, UIPanelType::ReplaceItem);
    EXPECT_EQ(shownLook(), "1loushafa1") << "shown at once";
    // The piece's own name stands for its default look, so storage is untouched by the preview.
    EXPECT_EQ(Settings::current().get(SettingKeys::furniture("1loushafa0"), ""), "1loushafa0")
        << "but not stored";
    EXPECT_EQ(replace->willReplaceName, "1loushafa1");
    auto cells = shownCells(p);
    ASSERT_EQ(cells.size(), 3u);
    // btnTrans marks the selected cell, and just one may carry it.
    EXPECT_TRUE(cells[0]->btnTrans->activeSelf());
    EXPECT_FALSE(cells[1]->btnTrans->activeSelf());
    EXPECT_FALSE(p->CloseOtherButton->activeSelf()) << "no second way out during a task";
    EXPECT_EQ(data("1loushafa0")->spriteRenderer()->material, SpriteRenderer::Material::HighlightFlash);

    // Confirming blanks the piece, stores the look, completes the task and closes the panel in one
    // step; the smoke only delays what is seen.
    press(p->ConfirmButton);
    EXPECT_EQ(shownLook(), "defaultSprite");
    EXPECT_EQ(Settings::current().get(SettingKeys::furniture("1loushafa0")), "1loushafa1")
        << "the blank is only shown: the chosen look is stored with the task's completion";
    EXPECT_TRUE(replace->smokeAnimation->activeInHierarchy());
    ASSERT_EQ(finished.size(), 1u);
    EXPECT_EQ(finished[0], e);
    EXPECT_FALSE(replace->taskEventarg);
    EXPECT_EQ(BaseTools::Instance()->topPanel, UIPanelType::None);
    runFor(ReplaceItemManager::closeAnimSeconds + 0.05);
    EXPECT_EQ(Settings::current().get(SettingKeys::furniture("1loushafa0"), ""), "1loushafa1");
    EXPECT_EQ(shownLook(), "1loushafa1");
    // The highlight from the choosing phase must not stay on the piece.
    EXPECT_EQ(data("1loushafa0")->spriteRenderer()->material, SpriteRenderer::Material::Default);
}

TEST_F(ReplaceItemPanelTest, PreviewsAreRevertedOnCloseAndALongPressChangeIsStoredAtOnce) {
    Settings::current().set(SettingKeys::furniture("1loushafa0"), "1loushafa1");
    openHouse();
    data("1loushafa0")->OnLongPress();
    ReplaceItemPanel* p = settle();
    ASSERT_NE(p, nullptr);
    auto cells = shownCells(p);
    ASSERT_EQ(cells.size(), 3u) << "a phone row shows the first three of four looks";
    EXPECT_TRUE(cells[0]->btnTrans->activeSelf()) << "the look on show is preselected";
    EXPECT_TRUE(p->CloseOtherButton->activeSelf());
    // Ends on the first cell, so going back to the look that was already stored is covered as well
    // as moving away from it.
    for (ReplaceCell* cell : {cells[1], cells[2], cells[0]}) {
        tap(cell);
        EXPECT_EQ(shownLook(), cell->itemData.name);
    }
    tap(cells[2]);
    runFor(1.0); // the bounce ends on the look's own place
    // For "1loushafa3" that is (720 - 800) / 100 = -0.8, while the stored look "1loushafa1" lies
    // at -1.
    EXPECT_FLOAT_EQ(object("1loushafa0")->localPosition().y,
                    manager->GetFurnitureByName("1loushafa3")->localPostion.y);
    EXPECT_TRUE(cells[2]->btnTrans->activeSelf());
    EXPECT_FALSE(cells[0]->btnTrans->activeSelf());

    // Closed while "1loushafa3" is previewed, so the revert has a real difference to undo.
    press(p->CloseButton);
    frames();
    EXPECT_EQ(shownLook(), "1loushafa1");
    EXPECT_EQ(Settings::current().get(SettingKeys::furniture("1loushafa0"), ""), "1loushafa1");
    EXPECT_TRUE(replace->willReplaceName.empty());
    EXPECT_FALSE(replace->currentReplaceItem);
    EXPECT_EQ(BaseTools::Instance()->topPanel, UIPanelType::None);

    data("1loushafa0")->OnLongPress();
    // Panel and cells are fetched again, as nothing here promises that those of the first opening
    // are still the ones on show.
    p = settle();
    ASSERT_NE(p, nullptr);
    tap(shownCells(p)[1]);
    press(p->ConfirmButton);
    EXPECT_EQ(Settings::current().get(SettingKeys::furniture("1loushafa0"), ""), "1loushafa2")
        << "stored without smoke";
    EXPECT_EQ(shownLook(), "1loushafa2");
    // The smoke object may not exist at all, as no task has run in this test.
    EXPECT_FALSE(replace->smokeAnimation && replace->smokeAnimation->activeInHierarchy());
    EXPECT_TRUE(finished.empty()) << "no task completes";
}

} // namespace
