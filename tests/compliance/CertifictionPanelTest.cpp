// The real-name check against a loopback verification server, on a fixed clock.
#include "content/ContentFixtures.h"
#include "support/RecordingNative.h"

#include "compliance/AntiAddictionMgr.h"
#include "compliance/CertifictionPanel.h"
#include "compliance/CompliancePanel.h"
#include "compliance/addictionData.h"
#include "content/LanaguageManager.h"
#include "content/LocalizedText.h"
#include "platform/core/BuildSettings.h"
#include "platform/core/Clock.h"
#include "platform/core/Device.h"
#include "platform/core/Node.h"
#include "platform/core/Scene.h"
#include "platform/net/Md5.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Text.h"
#include "scenes/ComplianceScene.h"
#include "scenes/TipScene.h"

#include <nlohmann/json.hpp>

using namespace engine;

namespace {

// The three replies carry the same code and msg, so the outcome hangs on records. valid 0 counts
// as a failed check; with valid 1 the adult field decides between letting the player in and
// stopping them.
constexpr const char* kAdult =
    R"({"code":"6000","msg":"ok","records":{"valid":1,"birthday":"19900101","adult":1}})";
constexpr const char* kMinor =
    R"({"code":"6000","msg":"ok","records":{"valid":1,"birthday":"20150101","adult":0}})";
constexpr const char* kMismatch =
    R"({"code":"6000","msg":"ok","records":{"valid":0,"birthday":"","adult":0}})";
// Has the 18 characters the panel asks for; X is a regular last character in Chinese ID numbers,
// standing for a check value of 10. The refused ids further down have 16, 17, 19 and 0 characters.
constexpr const char* kId = "11010519491231002X";

// Runs the identity check with a recording native layer, a clock that stands still and a local
// server, so a test decides both the reply and the date. The usual path is answer() to set the
// reply, open() to get the panel through the manager, submit() to send, and then a look at the
// tips and at what addictionData kept.
class CertifictionPanelTest : public contenttest::ContentTest {
protected:
    void SetUp() override {
        ContentTest::SetUp();
        native_ = &mira::test::RecordingNative::install();
        // The source reads now_ at each call, so a test moves the date by changing that member. It
        // captures this, so TearDown has to clear it before the fixture is gone.
        Clock::setSource([this] { return now_; });
        BuildSettings::instance().set("verifyBaseUrl", server_.base());
        BuildSettings::instance().set("verifySecret", "0123456789abcdef0123456789abcdef");
        BuildSettings::instance().set("verifyAppId", "com.mirahome.find.hidden.object.house.cn");
        ComplianceScene::registerWith(engine());
        mgr_ = Node::create("Anti")->addComponent<AntiAddictionMgr>();
    }
    void TearDown() override {
        Clock::setSource({});
        mira::test::RecordingNative::uninstall();
        ContentTest::TearDown();
    }
    // A null result means the manager made no panel, which is what the switched-off case expects.
    // Calling this again in a test stands for the next entry to the main menu.
    CertifictionPanel* open() {
        mgr_->CheckCertifiction();
        return mgr_->certifiction ? mgr_->certifiction->getComponent<CertifictionPanel>() : nullptr;
    }
    // Types the two texts and submits; steps until the reply came (or nothing was sent).
    void submit(CertifictionPanel* panel, const std::string& name, const std::string& id) {
        panel->nameInput->setText(name);
        panel->idInput->setText(id);
        panel->submit();
        // The wait ends at once if submit sent nothing, and after 300 frames at the latest. The
        // extra frame lets the result show on the panel.
        framesUntil([panel] { return !panel->isVerifying(); }, 300);
        frames();
    }
    void answer(const char* reply) { server_.serve(CertifictionPanel::checkPath, reply); }
    static bool shown(const Handle<Node>& n) { return n && n->activeSelf(); }

    mira::test::RecordingNative* native_ = nullptr;
    AntiAddictionMgr* mgr_ = nullptr;
    Clock::TimePoint now_ = Clock::parse("2026-12-23 10:00:00").value();
};

TEST_F(CertifictionPanelTest, AnIdOfAnyOtherLengthIsRefusedWithoutARequestAndTheTipSaysSo) {
    // The tip tool and the language table as the game makes them, in English.
    Device::setLanguageOverride("English");
    TipScene::registerWith(engine());
    TipScene::buildTipTool(&engine().persistentScene().root());
    auto* language = Node::create("language")->addComponent<LanaguageManager>();
    ASSERT_TRUE(framesUntil([language] { return language->GetIsReady(); }, 600));
    const std::string tip = language->GetLocalizedValue(CertifictionPanel::wrongIdTip);
    EXPECT_EQ(tip, "Please enter a valid 18-character ID number.");

    CertifictionPanel* panel = open();
    ASSERT_NE(panel, nullptr);
    for (const char* id : {"1101051949123100", "11010519491231002", "11010519491231002XY", ""}) {
        SCOPED_TRACE(id);
        panel->nameInput->setText("张三");
        panel->idInput->setText(id);
        panel->submit();
        // The alpha is looked at part way through the fade, hence the loose bound of 0.1. The 240
        // frames further down outlast the tip, so the next id starts without one left over.
        frames(30); // half of the fade in
        Node* shown = panel->node().find("Tip");
        ASSERT_NE(shown, nullptr) << "the tip shows at the panel";
        Text* label = shown->child(0)->getComponent<Text>();
        EXPECT_EQ(label->text(), tip);
        EXPECT_GT(label->color().a, 0.1f);
        EXPECT_LT(label->color().r, 0.01f) << "black on the light form";
        EXPECT_FALSE(label->raycastTarget()) << "the touches under a tip go through";
        EXPECT_TRUE(logged(tip));
        frames(240); // faded out and gone
        EXPECT_EQ(panel->node().find("Tip"), nullptr);
    }
    EXPECT_TRUE(server_.posts().empty());
    EXPECT_EQ(addictionData::getVerifyTime(), 0) << "no count";
    Device::setLanguageOverride("");
}

TEST_F(CertifictionPanelTest, TheRequestIsSignedJsonInTheAgreedOrder) {
    answer(kAdult);
    CertifictionPanel* panel = open();
    submit(panel, "张三", kId);
    auto posts = server_.posts();
    ASSERT_EQ(posts.size(), 1u);
    EXPECT_EQ(posts[0].contentType, "application/json;charset=utf-8");
    // ordered_json keeps the keys in the order they were sent; the plain json type would sort them
    // and hide a wrong order.
    auto body = nlohmann::ordered_json::parse(posts[0].body);
    std::vector<std::string> order;
    for (const auto& [key, value] : body.items())
        order.push_back(key);
    EXPECT_EQ(order, (std::vector<std::string>{"packageName", "name", "cardNo", "shushuDistinctId", "sign"}));
    const std::string distinct = body["shushuDistinctId"];
    // The signature is the MD5 hex of secret, app id, name, ID number and distinct id, joined
    // without separators. The distinct id is taken from the body because the test does not set it.
    EXPECT_EQ(body["sign"], Md5::hex(std::string("0123456789abcdef0123456789abcdef") +
                                     "com.mirahome.find.hidden.object.house.cn" + "张三" + kId + distinct));
    EXPECT_FALSE(logged("0123456789abcdef0123456789abcdef")) << "the secret never reaches the log";
    EXPECT_FALSE(logged(kId)) << "nor the ID number";
}

TEST_F(CertifictionPanelTest, FailedChecksCountToTwoADayAndANewDayStartsAgain) {
    answer(kMismatch);
    CertifictionPanel* panel = open();
    submit(panel, "A", kId);
    EXPECT_TRUE(shown(panel->firstTip));
    EXPECT_EQ(addictionData::getVerifyTime(), 1);
    panel->FirstConfirm();
    submit(panel, "A", kId);
    EXPECT_TRUE(shown(panel->SecondTip));
    EXPECT_EQ(addictionData::getVerifyTime(), 2);
    panel->SecondConfirm();
    submit(panel, "A", kId);
    EXPECT_TRUE(shown(panel->SecondTip)) << "a third submit the same day";
    EXPECT_EQ(server_.posts().size(), 2u) << "sends nothing";
    EXPECT_EQ(addictionData::getVerifyDate(), "2026-12-23 10:00:00");

    // The hour stays the same and only the date changes. The count is back to 0 once the panel is
    // opened, before anything is submitted.
    now_ += std::chrono::hours(24);
    CertifictionPanel* next = open();
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(addictionData::getVerifyTime(), 0);
}

TEST_F(CertifictionPanelTest, NoReplyIsAFailedCheck) {
    CertifictionPanel* panel = open(); // nothing served: 404
    // A failed request ends in the same first tip as a mismatch, and the loading sign has to go
    // away on this path too.
    submit(panel, "A", kId);
    EXPECT_TRUE(logged("Http 请求失败"));
    EXPECT_TRUE(shown(panel->firstTip));
    EXPECT_FALSE(shown(panel->loading));
}

TEST_F(CertifictionPanelTest, AMinorIsStoppedNowAndAtTheNextEntry) {
    answer(kMinor);
    CertifictionPanel* panel = open();
    // No notice shows before the reply, so the stored value before a check must differ from 0. The
    // second panel shows the notice without a submit, from the 0 that was kept.
    EXPECT_FALSE(shown(panel->NonAdultTip));
    submit(panel, "B", kId);
    EXPECT_EQ(addictionData::getAdult(), 0);
    EXPECT_TRUE(shown(panel->NonAdultTip));
    CertifictionPanel* again = open();
    EXPECT_TRUE(shown(again->NonAdultTip)) << "the next main-menu entry opens with the minor notice";
    again->ChildQuit();
    EXPECT_TRUE(Device::quitRequested());
}

TEST_F(CertifictionPanelTest, AnAdultPassesAndIsNotAskedAgain) {
    answer(kAdult);
    CertifictionPanel* panel = open();
    // The node is watched through a handle, which tests false once the node is destroyed; the raw
    // panel pointer could not be tested after that.
    Handle<Node> node(&panel->node());
    runFor(CertifictionPanel::showSeconds + 0.05);
    EXPECT_NEAR(panel->allWinParent->anchoredPosition().y, 0, 1e-3f);
    submit(panel, "C", kId);
    EXPECT_EQ(addictionData::getAdult(), 1);
    runFor(CertifictionPanel::hideSeconds + 0.1);
    EXPECT_FALSE(node) << "slid away and gone";
    CertifictionPanel* again = open();
    ASSERT_NE(again, nullptr);
    EXPECT_FALSE(again->node().activeSelf()) << "an adult's panel hides at once";
}

TEST_F(CertifictionPanelTest, SwitchOffMakesNoPanel) {
    mgr_->setSystemSwitch(0);
    // A stored 0 marks a minor and would bring up the notice, so a null panel shows that the
    // switch takes precedence over it.
    addictionData::setAdult(0);
    EXPECT_EQ(open(), nullptr);
}

TEST_F(CertifictionPanelTest, CompliancePanelLinksOpenThePolicyPagesAndOnlyCloseHidesIt) {
    BuildSettings::instance().set("policyBaseUrl", "https://policy.example");
    std::vector<std::string> opened;
    // Records the address and reports success, so no browser starts. The lambda refers to the
    // local list, which is why the opener is cleared again as soon as the links have been pressed.
    Device::setUrlOpener([&opened](const std::string& url) {
        opened.push_back(url);
        return true;
    });
    Node* n = ComplianceScene::buildCompliancePanel(nullptr);
    n->setActive(true);
    auto* panel = n->getComponent<CompliancePanel>();
    panel->Privacy_policy();
    panel->Privacy_policy_summary();
    panel->system_permissions();
    panel->sdk_list();
    panel->children_privacy_statement();
    Device::setUrlOpener({});
    // Four of the pages share this product folder. The children's statement lies outside it, so
    // its address is written out in full below.
    const std::string product = "https://policy.example/resource/file/service_policy/huntplay_oversea/cn/";
    EXPECT_EQ(opened,
              (std::vector<std::string>{
                  product + "privacy-policy.html", product + "miras_privacy_policy_summary.html",
                  product + "miras_system_permissions.html", product + "sdk_list.html",
                  "https://policy.example/resource/file/service_policy/children's_privacy_statement.html"}));
    EXPECT_TRUE(logged("onclick Privacy_policy_summary"));
    EXPECT_TRUE(n->activeSelf()) << "links leave the panel shown";
    panel->CloseButton();
    EXPECT_FALSE(n->activeSelf());
}

TEST_F(CertifictionPanelTest, TheContactPanelSaysHowToReachUsAboveTheLegalLinks) {
    BuildSettings::instance().set("supportEmail", "help@mira.example");
    Node* n = ComplianceScene::buildCompliancePanel(nullptr);
    n->setActive(true);
    frames(2);
    // Returns the localization key and not the shown text, so the check does not depend on the
    // language. An empty string means the label or its component is missing.
    auto keyOf = [n](const char* path) {
        Node* label = n->find(std::string(path) + "/Label");
        auto* localized = label ? label->getComponent<LocalizedText>() : nullptr;
        return localized ? localized->key : std::string();
    };
    EXPECT_EQ(keyOf("Body/Title"), "UI_contact_us") << "opened by \"Contact us\", it says so";
    EXPECT_EQ(keyOf("Body/ContactText"), "UI_contact_text");
    Node* address = n->find("Body/ContactAddress");
    ASSERT_NE(address, nullptr);
    EXPECT_EQ(address->getComponent<Text>()->text(), "help@mira.example");
    EXPECT_GT(address->anchoredPosition().y, n->find("Body/Privacy_policy")->anchoredPosition().y);
}

} // namespace
