/*
 * Checks that a player's progress goes out as a JSON document with a checksum and comes back
 * either whole or not at all. Snapshots of the entire store before and after an import reveal a
 * key that was added or lost as well as a wrong value. The tests go from the round trip through
 * refused documents and a locked database to files on disk. Stores live in memory except where a
 * test reads the database file again.
 */
#include "core/ProgressDocument.h"
#include "core/SettingKeys.h"

#include "platform/net/Digest.h"
#include "platform/settings/Settings.h"
#include "support/TestFolder.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>

namespace {

namespace fs = std::filesystem;
using engine::Settings;
using Problem = ProgressDocument::Problem;

// Every key of the store with its type and value, to compare a store as a whole.
std::map<std::string, std::string> snapshot(const Settings& store) {
    std::map<std::string, std::string> all;
    for (const std::string& key : store.keysWithPrefix("")) {
        // The type goes into the text because the store is typed: the int 1 and the string "1"
        // must not compare equal. Each value is also read with the getter of its own type, since
        // another type's getter would give the default.
        switch (store.typeOf(key)) {
        case Settings::ValueType::Int:
            all[key] = "int " + std::to_string(store.get(engine::SettingKey<int>{key, 0}));
            break;
        case Settings::ValueType::Float:
            all[key] = "float " + std::to_string(store.get(engine::SettingKey<float>{key, 0}));
            break;
        default:
            all[key] = "string " + store.get(engine::SettingKey<std::string>{key, ""});
            break;
        }
    }
    return all;
}

// A player some way into the game, with settings beside the progress.
void storePlayer(Settings& store) {
    store.set(SettingKeys::HuntPlayLevel, 4);
    store.set(SettingKeys::allStar, 3);
    store.set(SettingKeys::scan, 2);
    store.set(SettingKeys::find, 0);
    store.set(SettingKeys::_curDays, 1);
    store.set(SettingKeys::HuntPlayTutor1, 1);
    store.set(SettingKeys::TutorEnterGame, 1);
    store.set(SettingKeys::room2UnlockKey, 1);
    store.set(SettingKeys::furniture("1loushafa0"), "1loushafa2");
    store.set(SettingKeys::furniture("louti"), "louti1");
    store.set(SettingKeys::ComplateTask("101"), 1);
    store.set(SettingKeys::taskBtnState("102"), 1);
    // Not part of the progress. The round trip uses it to show that an import leaves such a
    // setting alone.
    store.set(SettingKeys::Music_on, 0.5f);
    store.set(SettingKeys::PlayABType, "B");
    store.set(SettingKeys::rewardNum, 6);
}

// The settings of a document with a checksum made as the game makes it, for documents the game never writes.
std::string signedDocument(int version, const nlohmann::json& settings) {
    // The hash covers the format name, a slash, the version, a newline and the dumped settings.
    // Because the version is included, a document for version 2 or 0 carries a fitting checksum
    // and is refused for its version alone. nlohmann::json keeps object keys sorted, so the dump
    // does not depend on the order in which they were added.
    nlohmann::json document;
    document["format"] = ProgressDocument::formatName;
    document["version"] = version;
    document["settings"] = settings;
    document["checksum"] =
        "sha256:" + engine::Digest::hex(std::string(ProgressDocument::formatName) + "/" +
                                            std::to_string(version) + "\n" + settings.dump(),
                                        engine::Digest::Algorithm::Sha256);
    return document.dump();
}

class ProgressDocumentTest : public ::testing::Test {
protected:
    // Stores opened in a test body are closed when it ends, before TearDown deletes the folder
    // with their files.
    void SetUp() override { dir_ = mira::test::freshTestFolder("progress"); }
    void TearDown() override { fs::remove_all(dir_); }
    fs::path dir_;
};

TEST_F(ProgressDocumentTest, RestoreBringsBackTheExportedProgressAndLeavesOtherSettings) {
    Settings store((dir_ / "settings.db").string());
    storePlayer(store);
    const auto before = snapshot(store);
    const std::string document = ProgressDocument::Export(store);
    EXPECT_EQ(ProgressDocument::Export(store), document) << "the same progress gives the same document";

    // Played on: a level won, a task done, a look changed, a tutorial step, a hint spent; the music off.
    store.set(SettingKeys::HuntPlayLevel, 5);
    store.set(SettingKeys::allStar, 2);
    store.set(SettingKeys::find, 1);
    store.set(SettingKeys::furniture("1loushafa0"), "1loushafa3");
    store.set(SettingKeys::ComplateTask("102"), 1);
    // The restore has to handle three kinds of difference: this deleted key must return, the keys
    // added since (the tutorial step and task 102) must go, and changed values must be set back.
    store.deleteKey(SettingKeys::taskBtnState("102"));
    store.set(SettingKeys::FindBtnTutor, 1);
    store.set(SettingKeys::Music_on, 0.0f);

    const auto result = ProgressDocument::Import(document, store);
    ASSERT_TRUE(result.ok()) << result.message;
    auto expected = before;
    expected["music_on"] = snapshot(store)["music_on"]; // not progress: stays as the player set it
    EXPECT_EQ(snapshot(store), expected);
    EXPECT_FALSE(store.hasPendingWrites()) << "written at once";
    // A second store on the same file shows what reached the disk, independent of the first one's
    // memory.
    Settings onDisk((dir_ / "settings.db").string());
    EXPECT_EQ(snapshot(onDisk), expected);
}

TEST_F(ProgressDocumentTest, RefusedDocumentsChangeNothing) {
    Settings source(":memory:");
    storePlayer(source);
    const std::string good = ProgressDocument::Export(source);
    // The signed cases start from these valid settings and change one thing each, so the refusal
    // can be put down to that change.
    nlohmann::json settings = nlohmann::json::parse(good)["settings"];

    struct Case {
        const char* name;
        std::function<std::string()> make;
        Problem problem;
    };
    // The expected problem shows the order of the checks. Text that does not parse is damaged, and
    // a checksum that does not fit means tampering. The other game's file has no checksum either,
    // yet counts as foreign and not damaged, so the format is judged before the checksum.
    const Case cases[] = {
        {"truncated", [&] { return good.substr(0, good.size() / 2); }, Problem::Damaged},
        {"empty", [] { return std::string(); }, Problem::Damaged},
        {"tampered value",
         [&] {
             std::string text = good;
             // The replaced text is 12 characters long, counting the quotes, the colon and one
             // space. It must occur exactly so in the export: if the spacing changed, find would
             // return npos and replace would throw.
             text.replace(text.find("\"allStar\": 3"), 12, "\"allStar\": 30");
             return text;
         },
         Problem::Tampered},
        {"tampered key",
         [&] {
             std::string text = good;
             // Task 109 has the same form as 101, so only the checksum can give the change away.
             text.replace(text.find("ComplateTask_101"), 16, "ComplateTask_109");
             return text;
         },
         Problem::Tampered},
        {"checksum removed",
         [&] {
             auto doc = nlohmann::json::parse(good);
             doc.erase("checksum");
             return doc.dump();
         },
         Problem::Damaged},
        {"newer format", [&] { return signedDocument(2, settings); }, Problem::Newer},
        {"another game's file", [] { return std::string(R"({"format":"other-game-save","version":1})"); },
         Problem::Foreign},
        {"a JSON array", [] { return std::string("[1, 2, 3]"); }, Problem::Foreign},
        {"a picture", [] { return std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16); }, Problem::Damaged},
        {"version zero", [&] { return signedDocument(0, settings); }, Problem::Foreign},
        {"a key the game does not keep",
         [&] {
             auto other = settings;
             // The document is signed after this key is added, so the checksum fits and the check
             // of key names has to refuse it.
             other["verifySecret"] = "x";
             return signedDocument(1, other);
         },
         Problem::Foreign},
        {"a look given as a number",
         [&] {
             auto other = settings;
             other["furniture_louti"] = 3;
             return signedDocument(1, other);
         },
         Problem::Foreign},
        {"a level past the int range",
         [&] {
             auto other = settings;
             // This is 2 to the power of 32. Cut down to 32 bits it would be 0 and look like an
             // ordinary level, so the range must be checked before the value is narrowed.
             other["HuntPlayLevel"] = 4294967296LL;
             return signedDocument(1, other);
         },
         Problem::Foreign},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Settings store(":memory:");
        // Level, look and task all differ from the document's, so even an import that stopped
        // halfway would show in the snapshot.
        store.set(SettingKeys::HuntPlayLevel, 9);
        store.set(SettingKeys::furniture("louti"), "louti3");
        store.set(SettingKeys::ComplateTask("200"), 1);
        const auto before = snapshot(store);
        const auto result = ProgressDocument::Import(c.make(), store);
        EXPECT_EQ(result.problem, c.problem) << result.message;
        EXPECT_FALSE(result.message.empty());
        EXPECT_EQ(snapshot(store), before);
    }
    // The signing of the refusal table is the game's own: the same settings signed so are taken.
    Settings store(":memory:");
    EXPECT_TRUE(ProgressDocument::Import(signedDocument(1, settings), store).ok());
    EXPECT_EQ(store.get(SettingKeys::allStar), 3);
}

TEST_F(ProgressDocumentTest, AStoreThatCannotBeWrittenKeepsItsProgress) {
    const std::string path = (dir_ / "settings.db").string();
    Settings source(":memory:");
    storePlayer(source);
    const std::string document = ProgressDocument::Export(source);

    Settings store(path);
    store.set(SettingKeys::HuntPlayLevel, 9);
    store.set(SettingKeys::furniture("sofa"), "sofa1");
    // Puts the old progress on disk before the lock is taken, so that file and memory agree at the
    // start.
    ASSERT_TRUE(store.flush());
    const auto before = snapshot(store);
    sqlite3* other = nullptr; // another process holds the write lock
    ASSERT_EQ(sqlite3_open(path.c_str(), &other), SQLITE_OK);
    // BEGIN IMMEDIATE takes SQLite's write lock at once, without writing anything, and holds it
    // until the COMMIT below.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    const auto result = ProgressDocument::Import(document, store);
    EXPECT_EQ(result.problem, Problem::Unwritable);
    EXPECT_EQ(snapshot(store), before);
    sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    // With the lock gone a flush can write again. Had the refused import left changes pending,
    // they would reach the file now and show in the second store.
    EXPECT_TRUE(store.flush());
    Settings onDisk(path);
    EXPECT_EQ(snapshot(onDisk), before);
}

TEST_F(ProgressDocumentTest, FilesAreWrittenWholeAndReadBack) {
    Settings store(":memory:");
    storePlayer(store);
    // The backup folder does not exist yet: the first import finds no file there, and the export
    // has to create the folder.
    const std::string path = (dir_ / "backup" / "progress.json").string();
    EXPECT_EQ(ProgressDocument::ImportFromFile(path, store).problem, Problem::Unreadable);
    ASSERT_TRUE(ProgressDocument::ExportToFile(path, store).ok());
    // No half-written neighbour may remain beside the finished file.
    EXPECT_FALSE(fs::exists(path + ".partial"));
    const auto before = snapshot(store);
    store.set(SettingKeys::allStar, 0);
    ASSERT_TRUE(ProgressDocument::ImportFromFile(path, store).ok());
    EXPECT_EQ(snapshot(store), before);

    EXPECT_TRUE(ProgressDocument::CheckFile(path).ok());
    // The temporary stream closes at the end of this statement, so the cut-off text is on disk
    // before it is checked.
    std::ofstream(path, std::ios::trunc) << "{\"format\":";
    EXPECT_EQ(ProgressDocument::CheckFile(path).problem, Problem::Damaged);
    const auto refused = ProgressDocument::ImportFromFile(path, store);
    EXPECT_EQ(refused.problem, Problem::Damaged);
    EXPECT_NE(refused.message.find(path), std::string::npos) << "the message names the file";
    EXPECT_EQ(snapshot(store), before);
}

} // namespace
