/*
 * Checks which text table LanaguageManager ends up with, how it looks up a key in it, and when
 * LocalizedText labels take their text from it. A test serves JSON tables on the loopback server,
 * then start() sets the device language, creates the manager and steps frames until it is ready.
 * The packaged tables stand behind the remote ones, both when a remote table cannot be used and
 * when a single key is absent from it. The last test covers the mapping from locales to language
 * names and needs no engine.
 */
#include "ContentFixtures.h"

#include "content/LanaguageManager.h"
#include "content/LocalizedText.h"
#include "platform/core/Device.h"
#include "platform/core/Node.h"
#include "platform/ui/Text.h"

using namespace engine;
using namespace contenttest;

namespace {

// Completed with a language name and ".json", for example "seekrow_language_English.json".
const char* kPath = "/resource/file/nookfind/seekrow_language_";

class LanaguageManagerTest : public ContentTest {
protected:
    void TearDown() override {
        // The override is set through a static call and does not end with the fixture, so it is
        // put back here before another test can see it.
        Device::setLanguageOverride("");
        ContentTest::TearDown();
    }
    LanaguageManager* start(const std::string& language) {
        // Set before the manager exists, so that the manager cannot start with another language.
        // Files must likewise be served before start() is called.
        Device::setLanguageOverride(language);
        manager = Node::create("language")->addComponent<LanaguageManager>();
        EXPECT_TRUE(framesUntil([&] { return manager->GetIsReady(); }));
        return manager;
    }
    LanaguageManager* manager = nullptr;
};

TEST_F(LanaguageManagerTest, TheDeviceLanguageFileOrEnglishOrThePackagedCopy) {
    struct Case {
        const char* language;
        bool hasOwnFile, hasEnglishFile;
        const char* expectedPlay; // text of "UI_play"
    } cases[] = {
        {"ChineseTraditional", true, true, "remote ChineseTraditional"},
        {"Japanese", false, true, "remote English"},
        {"ChineseSimplified", false, false, "开始"}, // the packaged Chinese copy
        {"ChineseTraditional", true, false, "remote ChineseTraditional"},
        {"German", false, false, "Play"}, // the packaged English copy
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.language);
        // A server per case, so that a file served for one language cannot answer in the next
        // case. The base URL set in SetUp points at the fixture's server and has to be moved to
        // this one before start().
        LoopbackServer local;
        BuildSettings::instance().set("resourceBaseUrl", local.base());
        if (c.hasOwnFile)
            local.serve(std::string(kPath) + c.language + ".json",
                        std::string(R"([{"id":"UI_play","content":"remote )") + c.language + "\"}]");
        if (c.hasEnglishFile)
            local.serve(std::string(kPath) + "English.json",
                        R"([{"id":"UI_play","content":"remote English"}])");
        start(c.language);
        EXPECT_EQ(manager->GetLocalizedValue("UI_play"), c.expectedPlay);
        // The manager goes, and a frame passes, before this case's server is destroyed and the
        // next case creates a new manager.
        manager->node().destroy();
        frames();
    }
}

TEST_F(LanaguageManagerTest, TraditionalChineseFallsBackToThePackagedEnglish) {
    // Its own file answers the probe but the download then fails: only "ChineseSimplified" picks Chinese.
    server_.serve(std::string(kPath) + "ChineseTraditional.json", "not json");
    start("ChineseTraditional");
    // "开始" here would mean that the packaged Chinese copy had been picked.
    EXPECT_EQ(manager->GetLocalizedValue("UI_play"), "Play");
}

TEST_F(LanaguageManagerTest, TheLastEntryWinsAndAMissingKeyTakesThePackagedTextThenShowsItself) {
    server_.serve(
        std::string(kPath) + "English.json",
        R"([{"id":"k","content":"first"},{"id":"k","content":"second"},{"id":"n","content":7},{"content":"x"}])");
    start("English");
    EXPECT_EQ(manager->GetLocalizedValue("k"), "second");
    EXPECT_EQ(manager->GetLocalizedValue("n"), "7") << "non-text values as their text";
    EXPECT_EQ(manager->GetLocalizedValue("K"), "K") << "case-sensitive; in no table, the key itself";
    EXPECT_EQ(manager->GetLocalizedValue(""), "x") << "a missing id is the empty text";
    EXPECT_EQ(manager->GetLocalizedValue("UI_play"), "Play") << "not in the remote table: the packaged text";
    // Counts the entries of the list, not the distinct keys: "k" appears twice, so four entries
    // give only three keys.
    EXPECT_EQ(manager->_listCount, 4u);
}

TEST_F(LanaguageManagerTest, ATableWithoutOneUsableEntryIsRefusedForThePackagedCopy) {
    // All six are valid JSON arrays, but no entry pairs a usable id with usable content. The table
    // is judged as a whole: the entry without an id in the test above is kept because other
    // entries there are usable.
    for (const char* table :
         {"[]", "[1, 2, null]", R"([{"id": 5, "content": 6}])", R"([{"id": "", "content": "x"}])",
          R"([{"id": "UI_play"}, {"content": "Play"}])", R"([{"id": "UI_play", "content": []}])"}) {
        SCOPED_TRACE(table);
        server_.serve(std::string(kPath) + "English.json", table);
        start("English");
        EXPECT_EQ(manager->GetLocalizedValue("UI_play"), "Play");
        // The text alone would not prove the refusal, since a key absent from a remote table also
        // takes the packaged text. The size does, as none of these tables has more than three
        // entries.
        EXPECT_GT(manager->localizedText.size(), 10u) << "the packaged table, not the remote one";
        manager->node().destroy();
        frames();
    }
}

TEST_F(LanaguageManagerTest, LabelsTakeTheirTextWhenEnabled) {
    server_.serve(std::string(kPath) + "English.json", R"([{"id":"UI_play","content":"Play now"}])");
    // Built inactive, configured, then shown, as scene builders do.
    Node* early = Node::createUi("early");
    early->setActive(false);
    auto* earlyText = early->addComponent<Text>();
    earlyText->setText("before");
    // The key is set while the node is still inactive, because the label reads it when it is
    // enabled.
    early->addComponent<LocalizedText>()->key = "UI_play";
    early->setActive(true);
    frames();
    EXPECT_EQ(earlyText->text(), "") << "enabled before any table: the empty text";

    start("English");
    EXPECT_EQ(earlyText->text(), "") << "not refreshed later";
    // Switching the node off and on enables the label a second time, now with a table loaded.
    early->setActive(false);
    early->setActive(true);
    frames();
    EXPECT_EQ(earlyText->text(), "Play now") << "enabled again: the loaded text";

    Node* keyless = Node::createUi("keyless");
    keyless->setActive(false);
    auto* keylessText = keyless->addComponent<Text>();
    keylessText->setText("as it was");
    // Without a key the label leaves the text alone, even though a table is loaded by now.
    keyless->addComponent<LocalizedText>();
    keyless->setActive(true);
    frames(2);
    EXPECT_EQ(keylessText->text(), "as it was");
}

TEST(DeviceLanguageTest, LocalesMapToLanguageNames) {
    struct Case {
        const char* locale;
        const char* language;
    } cases[] = {{"zh_CN.UTF-8", "ChineseSimplified"},
                 {"zh_TW.UTF-8", "ChineseTraditional"},
                 {"en_GB.UTF-8", "English"},
                 {"ja_JP", "Japanese"},
                 {"xx_YY", "English"}};
    // The encoding suffix is optional, as "ja_JP" shows, and an unknown locale such as "xx_YY"
    // counts as English.
    for (auto c : cases)
        EXPECT_EQ(Device::languageOfLocale(c.locale), c.language) << c.locale;
    Device::setLanguageOverride("Korean");
    // The override is returned as given, whatever locale the machine running the test has.
    EXPECT_EQ(Device::systemLanguage(), "Korean");
    Device::setLanguageOverride("");
}

} // namespace
