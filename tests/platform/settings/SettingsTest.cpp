/*
 * Tests the settings store against real SQLite files, mostly by writing through one Settings
 * object and reading through another on the same path. Values are readable as soon as they are
 * set, but reach the file by a flush, at close or at the end of a transaction. Failures are staged
 * with damaged files, a second SQLite connection that holds a lock, killed child processes and a
 * file size limit. The fixture gives each test its own folder and collects log lines above Info,
 * so tests can also check how often a problem is reported.
 */
#include "platform/settings/Settings.h"

#include "platform/core/Log.h"
#include "support/TestFolder.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <bit>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using engine::Settings;
using IntKey = engine::SettingKey<int>;
using FloatKey = engine::SettingKey<float>;
using StringKey = engine::SettingKey<std::string>;

namespace {

// A file that cannot be opened reads as an empty string, so comparisons need a file known to
// exist.
std::string readBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A negative offset replaces the whole file; any other overwrites bytes in place from that
// position.
void writeBytes(const fs::path& path, const std::string& bytes, std::streamoff offset = -1) {
    if (offset < 0) {
        std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
        return;
    }
    // Opening for reading as well as writing keeps the existing content, where writing alone would
    // truncate it. The file must already exist.
    std::fstream out(path, std::ios::binary | std::ios::in | std::ios::out);
    out.seekp(offset);
    out << bytes;
}

// Runs statements on the file through a connection of the test's own, as another process would.
void runSql(const fs::path& path, const char* sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
}

class SettingsTest : public testing::Test {
protected:
    void SetUp() override {
        dir_ = mira::test::freshTestFolder("settings");
        // Registered before a test opens a store, so warnings given while opening are collected
        // too.
        sink_ = engine::Log::addSink([this](engine::LogLevel level, std::string_view line) {
            if (level != engine::LogLevel::Info) warnings_.emplace_back(line);
        });
    }
    void TearDown() override {
        // The sink refers to this fixture and has to go before it does. Stores local to a test
        // body are closed by now, so the folder can be removed.
        engine::Log::removeSink(sink_);
        fs::remove_all(dir_);
    }
    std::string storePath() const { return (dir_ / "settings.db").string(); }

    fs::path dir_;
    std::vector<std::string> warnings_;
    int sink_ = 0;
};

TEST_F(SettingsTest, GettersReturnTheDefaultForAbsentKeysAndOtherTypes) {
    {
        // The scope closes the store, so the checks further down read from the file and not from
        // this object's memory.
        Settings store(storePath());
        store.set(IntKey{"i"}, 7);
        store.set(FloatKey{"f"}, 2.5f);
        store.set(StringKey{"s"}, "text");
        // A write of another type replaces the type, not just the value.
        store.set(IntKey{"retyped"}, 1);
        store.set(StringKey{"retyped"}, "now a string");
    }
    Settings store(storePath());
    struct Case {
        const char* key;
        int asInt;
        float asFloat;
        std::string asString;
    };
    // Each row gives the result of reading one key as all three types. The stored type answers
    // with its value and the others with the default: "f" gives -1 as an int, not 2. The defaults
    // differ from the stored values, so the two cannot be confused.
    const Case cases[] = {
        {"i", 7, -1.5f, "default"},       {"f", -1, 2.5f, "default"},
        {"s", -1, -1.5f, "text"},         {"retyped", -1, -1.5f, "now a string"},
        {"absent", -1, -1.5f, "default"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        // A read with the wrong type must not disturb the value, since the right type is read from
        // the same store in the same pass.
        EXPECT_EQ(store.get(IntKey{c.key, -1}), c.asInt);
        EXPECT_EQ(store.get(FloatKey{c.key, -1.5f}), c.asFloat);
        EXPECT_EQ(store.get(StringKey{c.key, "default"}), c.asString);
        // Presence does not depend on type: a key is there even when a read of another type falls
        // back to the default.
        EXPECT_EQ(store.hasKey(c.key), std::string_view(c.key) != "absent");
    }
    // A key declared without a default falls back to the zero value of its type.
    EXPECT_EQ(store.get(IntKey{"absent"}), 0);
    EXPECT_EQ(store.get(StringKey{"absent"}), "");
}

TEST_F(SettingsTest, ValuesAndKeysOfAnyContentSurviveReopenExactly) {
    // Quotes, SQL text, wildcards and line breaks must be stored as plain data. A key spliced into
    // a statement would break it or touch other rows.
    const std::vector<std::string> keys = {
        "it's", "\"quoted\"", "x'); DROP TABLE settings; --", "中文键", "", "line\nbreak", "100%_*?", "🏠"};
    // Values that a conversion through decimal text could change: signed zero, NaN, infinity, and
    // the smallest and largest floats.
    const std::vector<float> floats = {0.1f,
                                       -0.0f,
                                       std::numeric_limits<float>::quiet_NaN(),
                                       std::numeric_limits<float>::infinity(),
                                       std::numeric_limits<float>::denorm_min(),
                                       std::numeric_limits<float>::max(),
                                       -123456.789f};
    const std::vector<int> ints = {std::numeric_limits<int>::min(), -1, 0, std::numeric_limits<int>::max()};
    // Includes bytes that are not valid UTF-8 and a value of 100000 characters, which is longer
    // than one database page.
    const std::vector<std::string> strings = {"米拉的家", "emoji 🛋️ and ümlauts", "",
                                              "\xff\xfe not UTF-8", std::string(100000, 'x')};
    {
        Settings store(storePath());
        for (size_t i = 0; i < keys.size(); ++i)
            store.set(IntKey{keys[i]}, static_cast<int>(i));
        for (size_t i = 0; i < floats.size(); ++i)
            store.set(FloatKey{"float" + std::to_string(i)}, floats[i]);
        for (size_t i = 0; i < ints.size(); ++i)
            store.set(IntKey{"int" + std::to_string(i)}, ints[i]);
        for (size_t i = 0; i < strings.size(); ++i)
            store.set(StringKey{"string" + std::to_string(i)}, strings[i]);
        EXPECT_TRUE(store.flush());
    }
    Settings store(storePath());
    for (size_t i = 0; i < keys.size(); ++i)
        EXPECT_EQ(store.get(IntKey{keys[i], -1}), static_cast<int>(i)) << keys[i];
    // Bits are compared because NaN is not equal to itself, while -0.0 equals 0.0 and would hide a
    // lost sign.
    for (size_t i = 0; i < floats.size(); ++i)
        EXPECT_EQ(std::bit_cast<uint32_t>(store.get(FloatKey{"float" + std::to_string(i)})),
                  std::bit_cast<uint32_t>(floats[i]))
            << i;
    for (size_t i = 0; i < ints.size(); ++i)
        EXPECT_EQ(store.get(IntKey{"int" + std::to_string(i)}), ints[i]);
    for (size_t i = 0; i < strings.size(); ++i)
        EXPECT_EQ(store.get(StringKey{"string" + std::to_string(i)}), strings[i]);
    EXPECT_TRUE(warnings_.empty()) << warnings_.front();

    // Write-ahead mode is recorded in the database file, so a new connection reports it without
    // setting it. The text belongs to the statement and has to be read before the finalize.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(storePath().c_str(), &db), SQLITE_OK);
    sqlite3_stmt* mode = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "PRAGMA journal_mode", -1, &mode, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_step(mode), SQLITE_ROW);
    EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(mode, 0)), "wal");
    sqlite3_finalize(mode);
    sqlite3_close(db);
}

TEST_F(SettingsTest, DeletesAndDeleteAllPersistWhetherFlushedExplicitlyOrAtClose) {
    {
        Settings store(storePath());
        store.set(IntKey{"a"}, 1);
        store.set(IntKey{"b"}, 2);
        store.set(StringKey{"c"}, "three");
        store.set(IntKey{"e"}, 5);
        ASSERT_TRUE(store.flush());
        EXPECT_FALSE(store.hasPendingWrites());
        // These edits are left for the closing scope to write. They cover a stored key, a key that
        // never existed, and one that is deleted and then set again with another type.
        store.deleteKey("b");
        store.deleteKey("never-set");
        store.deleteKey("e");
        store.set(StringKey{"e"}, "back");
        EXPECT_TRUE(store.hasPendingWrites());
        // Deletion is visible in memory at once, although the row is still in the file.
        EXPECT_FALSE(store.hasKey("b"));
    }
    {
        Settings store(storePath());
        EXPECT_EQ(store.get(IntKey{"a"}), 1);
        EXPECT_FALSE(store.hasKey("b"));
        EXPECT_EQ(store.get(StringKey{"c"}), "three");
        EXPECT_EQ(store.get(StringKey{"e"}), "back");
        // The key set afterwards must survive, so a flush has to keep the order: clear first, then
        // write "d".
        store.deleteAll();
        EXPECT_FALSE(store.hasKey("a"));
        store.set(IntKey{"d"}, 4);
        ASSERT_TRUE(store.flush());
    }
    {
        Settings store(storePath());
        EXPECT_FALSE(store.hasKey("a"));
        EXPECT_FALSE(store.hasKey("c"));
        EXPECT_EQ(store.get(IntKey{"d"}), 4);
        // No flush follows, so closing the store has to carry out the clearing.
        store.deleteAll();
    }
    Settings store(storePath());
    EXPECT_FALSE(store.hasKey("d"));
    // Opening a store and looking up a key must not count as a change to be written.
    EXPECT_FALSE(store.hasPendingWrites());
}

TEST_F(SettingsTest, KilledProcessKeepsWhatItFlushedAndNothingAfter) {
    {
        Settings store(storePath());
        // This store is closed before the fork, because an SQLite connection must not be carried
        // into a child process.
        store.set(IntKey{"old"}, 5);
        ASSERT_TRUE(store.flush());
    }
    const std::string path = storePath();
    const pid_t child = fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        // No assertions here: the parent judges by what reached the file.
        auto* store = new Settings(path);
        store->set(IntKey{"flushed"}, 1);
        store->set(StringKey{"name"}, "米拉");
        store->deleteKey("old");
        // Leaves with _exit so the child runs neither the test framework's shutdown nor the
        // parent's exit handlers.
        if (!store->flush()) _exit(2);
        // Overwrites a flushed value in memory only; after the kill the file must still say 1, not
        // 99.
        store->set(IntKey{"flushed"}, 99);
        store->set(IntKey{"unflushed"}, 2);
        // SIGKILL cannot be caught, so no destructor runs and the pending writes get no last
        // flush.
        std::raise(SIGKILL);
        _exit(3);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // Tells a real kill from an early exit: status 2 would mean that the child's flush failed.
    ASSERT_TRUE(WIFSIGNALED(status)) << "child exited with " << WEXITSTATUS(status);
    ASSERT_EQ(WTERMSIG(status), SIGKILL);
    // Nothing was checkpointed: the reopen below must recover the flush from the log.
    ASSERT_GT(fs::file_size(path + "-wal"), 0u);

    Settings store(path);
    // The flushed set of changes is recovered as a whole, including the deletion of "old" that was
    // stored by an earlier run.
    EXPECT_EQ(store.get(IntKey{"flushed"}), 1);
    EXPECT_EQ(store.get(StringKey{"name"}), "米拉");
    EXPECT_FALSE(store.hasKey("old"));
    EXPECT_FALSE(store.hasKey("unflushed"));
    EXPECT_TRUE(warnings_.empty()) << warnings_.front();
}

TEST_F(SettingsTest, DamagedFileIsMovedAsideAndAnEmptyStoreTakesOver) {
    struct Case {
        const char* name;
        // A plain function pointer suffices because the lambdas below capture nothing.
        void (*damage)(const std::string& path);
    };
    const Case cases[] = {
        {"garbage bytes",
         [](const std::string& path) { writeBytes(path, std::string(5000, '\x5a') + "garbage"); }},
        {"foreign database",
         [](const std::string& path) { runSql(path, "CREATE TABLE settings (name TEXT, score INTEGER)"); }},
        {"damaged page",
         [](const std::string& path) {
             {
                 // About 60000 bytes of values spread over many pages. Closing the store moves
                 // them from the log into the main file, where the overwrite can hit them.
                 Settings store(path);
                 for (int i = 0; i < 300; ++i)
                     store.set(StringKey{"key" + std::to_string(i)}, std::string(200, 'v'));
             }
             // Starts 4096 bytes in, so the file header stays intact and the damage lies further
             // inside.
             writeBytes(path, std::string(4096, '\xab'), 4096);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = (dir_ / (std::string(c.name) + ".db")).string();
        c.damage(path);
        // Taken before the store opens the file, to be compared with the copy that is moved aside.
        const std::string badBytes = readBytes(path);
        // Drops lines logged while the damage was prepared, so the count covers only the opening.
        warnings_.clear();
        {
            Settings store(path);
            // In the damaged page case this key was stored, so its absence shows that the new
            // store starts empty instead of salvaging rows.
            EXPECT_FALSE(store.hasKey("key0"));
            EXPECT_EQ(warnings_.size(), 1u);
            store.set(IntKey{"fresh"}, 1);
            EXPECT_TRUE(store.flush());
        }
        // The comparison is made inside EXPECT_TRUE, so a failure prints the short message and not
        // thousands of raw bytes.
        EXPECT_TRUE(readBytes(path + ".corrupt-1") == badBytes) << "the bad file was changed or lost";
        // A second opening must accept the replacement file and find the value written to it.
        Settings store(path);
        EXPECT_EQ(store.get(IntKey{"fresh"}), 1);
    }

    // A second damage of the same file keeps the first copy.
    const std::string path = (dir_ / "garbage bytes.db").string();
    writeBytes(path, "not a database either, but longer than a header would need to be........");
    Settings store(path);
    EXPECT_FALSE(store.hasKey("fresh"));
    EXPECT_TRUE(fs::exists(path + ".corrupt-1"));
    EXPECT_TRUE(fs::exists(path + ".corrupt-2"));
}

// What a store opened on a full disk shows, judged in a child whose files cannot grow (RLIMIT_FSIZE 0).
struct FullDiskView {
    // Starting values that differ from a good run, where stars is 7, level is 12 and one line is
    // counted. The struct holds only plain numbers and a flag, so its bytes can go through a pipe
    // to a process of the same program.
    int stars = -1, level = -1, savedLines = 0;
    bool flushed = false;
};

// The limit is set in a child because it applies to the whole process and would hinder the
// parent's own writes. A failed pipe or an incomplete answer gives the starting values, which the
// caller's checks reject.
FullDiskView openOnAFullDisk(const std::string& path) {
    int channel[2];
    if (pipe(channel) != 0) return {};
    const pid_t child = fork();
    if (child == 0) {
        close(channel[0]);
        // Exceeding the limit raises SIGXFSZ, which ends the process by default. Once it is
        // ignored, the write fails with an error that the store can handle.
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit none{0, RLIM_INFINITY};
        // The limit concerns files and not pipes, so the result can still be sent to the parent.
        setrlimit(RLIMIT_FSIZE, &none);
        FullDiskView view;
        const int sink = engine::Log::addSink([&view](engine::LogLevel, std::string_view line) {
            if (line.find("nothing of this run will be saved") != std::string_view::npos) ++view.savedLines;
        });
        {
            Settings store(path);
            // The defaults, 0 and 1, are what a new player would have; seeing them would mean that
            // stored progress was hidden.
            view.stars = store.get(IntKey{"allStar"});
            view.level = store.get(IntKey{"HuntPlayLevel", 1});
            store.set(IntKey{"allStar"}, 99);
            view.flushed = store.flush();
        }
        engine::Log::removeSink(sink);
        (void)!write(channel[1], &view, sizeof view);
        _exit(0);
    }
    // The parent's copy of the write end must be closed, or the read would wait forever if the
    // child died without answering.
    close(channel[1]);
    FullDiskView view;
    // The struct is far smaller than a pipe's atomic write size, so it arrives whole or not at
    // all.
    if (read(channel[0], &view, sizeof view) != sizeof view) view = {};
    close(channel[0]);
    waitpid(child, nullptr, 0);
    return view;
}

TEST_F(SettingsTest, AFullDiskShowsTheStoredProgressAndSaysOnceThatNothingIsSaved) {
    const struct {
        const char* name;
        bool killed; // the last run was killed: its flushes are still in the log file beside the store
    } cases[] = {{"after a quit", false}, {"after a kill", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = (dir_ / (std::string(c.name) + ".db")).string();
        // Each file is prepared in a child, so the killed case leaves a real unfinished log and
        // the parent holds no connection to it.
        const pid_t child = fork();
        ASSERT_NE(child, -1);
        if (child == 0) {
            auto* store = new Settings(path);
            store->set(IntKey{"allStar"}, 7);
            store->set(IntKey{"HuntPlayLevel"}, 12);
            if (!store->flush()) _exit(2);
            if (c.killed) std::raise(SIGKILL);
            // An orderly close moves the log into the main file and removes it, unlike the kill
            // one line above.
            delete store;
            _exit(0);
        }
        ASSERT_EQ(waitpid(child, nullptr, 0), child);
        // Confirms the setup: a log with content must exist after a kill and not after a quit.
        // Existence is tested first because file_size throws for a missing file.
        ASSERT_EQ(fs::exists(path + "-wal") && fs::file_size(path + "-wal") > 0, c.killed);
        // Taken after the child has ended; the run on the full disk must leave these bytes as they
        // are.
        const std::string before = readBytes(path);

        const FullDiskView view = openOnAFullDisk(path);
        EXPECT_EQ(view.stars, 7) << "not a new player's 0";
        EXPECT_EQ(view.level, 12);
        EXPECT_EQ(view.savedLines, 1);
        EXPECT_TRUE(view.flushed) << "a run on a full disk goes on in memory";
        EXPECT_EQ(readBytes(path), before);
        // Opened without the limit. In the killed case the 7 comes from the log file, so this also
        // shows that the log survived the run.
        EXPECT_EQ(Settings(path).get(IntKey{"allStar"}), 7) << "nothing of that run was written";
    }
}

TEST_F(SettingsTest, UnwritableLocationIsLoggedAndTheStoreWorksInMemory) {
    // A folder that is a file cannot be created, whatever the user's rights.
    writeBytes(dir_ / "blocker", "a file");
    const std::string path = (dir_ / "blocker" / "settings.db").string();
    Settings store(path);
    EXPECT_EQ(warnings_.size(), 1u);
    // The requested path is kept even though the store had to fall back to memory.
    EXPECT_EQ(store.filePath(), path);
    store.set(IntKey{"a"}, 3);
    // In memory mode a flush has nothing that can fail: it reports success and clears the pending
    // state, so callers need no special case.
    EXPECT_TRUE(store.flush());
    EXPECT_FALSE(store.hasPendingWrites());
    EXPECT_EQ(store.get(IntKey{"a"}), 3);
    EXPECT_EQ(readBytes(dir_ / "blocker"), "a file");
}

TEST_F(SettingsTest, FailedFlushWritesNothingAndKeepsWritesPendingUntilAFlushSucceeds) {
    // Obstacles raised and cleared through a connection of the test's own.
    struct Case {
        const char* name;
        const char* raise;
        const char* clear;
    };
    const Case cases[] = {
        {"write lock held elsewhere", "BEGIN IMMEDIATE", "COMMIT"},
        // Refuses the last key of the flush, after the others were written in the same transaction.
        {"refused mid-transaction",
         "CREATE TRIGGER refuse BEFORE INSERT ON settings WHEN NEW.key = 'z' BEGIN SELECT RAISE(ABORT, "
         "'no'); END",
         "DROP TRIGGER refuse"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = (dir_ / (std::string(c.name) + ".db")).string();
        Settings store(path);
        // Stores a first state, so that each later kind of change, an update, a deletion and two
        // insertions, has something to be compared with.
        store.set(IntKey{"a"}, 1);
        store.set(IntKey{"c"}, 1);
        ASSERT_TRUE(store.flush());

        sqlite3* other = nullptr;
        ASSERT_EQ(sqlite3_open(path.c_str(), &other), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(other, c.raise, nullptr, nullptr, nullptr), SQLITE_OK)
            << sqlite3_errmsg(other);
        // The update, the deletion and the first insertion are acceptable on their own, so any
        // trace of them in the file would reveal a partial flush.
        store.set(IntKey{"a"}, 2);
        store.deleteKey("c");
        store.set(IntKey{"b"}, 3);
        store.set(IntKey{"z"}, 4);
        warnings_.clear();
        EXPECT_FALSE(store.flush());
        EXPECT_TRUE(store.hasPendingWrites());
        EXPECT_EQ(warnings_.size(), 1u);
        // A failed flush does not roll back memory: the game goes on with 2 while the file still
        // says 1.
        EXPECT_EQ(store.get(IntKey{"a"}), 2);
        {
            Settings onDisk(path);
            EXPECT_EQ(onDisk.get(IntKey{"a"}), 1);
            EXPECT_TRUE(onDisk.hasKey("c"));
            EXPECT_FALSE(onDisk.hasKey("b"));
        }
        // The obstacle goes and its connection closes before the retry, which has to succeed
        // without the values being set again.
        ASSERT_EQ(sqlite3_exec(other, c.clear, nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(other);

        EXPECT_TRUE(store.flush());
        EXPECT_FALSE(store.hasPendingWrites());
        // The second flush writes the same four changes, so nothing was dropped by the failure.
        Settings onDisk(path);
        EXPECT_EQ(onDisk.get(IntKey{"a"}), 2);
        EXPECT_FALSE(onDisk.hasKey("c"));
        EXPECT_EQ(onDisk.get(IntKey{"b"}), 3);
        EXPECT_EQ(onDisk.get(IntKey{"z"}), 4);
    }
}

// Time is passed in by the caller, so the test needs no waiting. The first call only sets the
// start of the period, and a flush is due once the full period has passed.
TEST_F(SettingsTest, FlushIfDueFlushesPendingWritesOncePerPeriodOfGameTime) {
    Settings store(storePath());
    store.setAutoFlushSeconds(3.0);
    store.flushIfDue(10.0); // starts the clock
    store.set(IntKey{"a"}, 1);
    // 12.9 - 10.0 is 2.9 seconds, just short of the period; at 13.0 it is exactly 3.0 and the
    // write goes out.
    store.flushIfDue(12.9);
    EXPECT_TRUE(store.hasPendingWrites());
    store.flushIfDue(13.0);
    EXPECT_FALSE(store.hasPendingWrites());
    EXPECT_EQ(Settings(storePath()).get(IntKey{"a"}), 1);

    store.set(IntKey{"b"}, 2);
    store.flushIfDue(15.0);
    EXPECT_TRUE(store.hasPendingWrites());
    // An explicit flush restarts the period.
    store.flush();
    // An explicit flush is given no time, so the new period counts from this next call: 18.4 is
    // 2.9 seconds later and too early, 18.5 is due. Counting from 15.0 would already flush at
    // 18.4.
    store.flushIfDue(15.5);
    store.set(IntKey{"c"}, 3);
    store.flushIfDue(18.4);
    EXPECT_TRUE(store.hasPendingWrites());
    store.flushIfDue(18.5);
    EXPECT_FALSE(store.hasPendingWrites());

    // After a quiet spell the next write goes out at the next tick.
    store.set(IntKey{"d"}, 4);
    // 21.5 seconds have passed since the last flush, so the new write does not wait for another
    // period.
    store.flushIfDue(40.0);
    EXPECT_FALSE(store.hasPendingWrites());
}

// Transactions nest, and the destructor of the outermost one does the flush. Until then both
// explicit and timed flushes write nothing, so a group of related keys cannot reach the file in
// part.
TEST_F(SettingsTest, ATransactionHoldsBackEveryFlushUntilItsOutermostEnd) {
    Settings store(storePath());
    store.setAutoFlushSeconds(1.0);
    // Starts the timer at 0, so the call at 5.0 inside the transaction would be due if nothing
    // held it back.
    store.flushIfDue(0.0);
    // Opens a new store for each look, which shows what is in the file and not what the first
    // store has in memory; -1 means not written.
    auto onDisk = [this](const char* key) { return Settings(storePath()).get(IntKey{key, -1}); };
    {
        Settings::Transaction outer(store);
        store.set(IntKey{"look"}, 1);
        EXPECT_TRUE(store.flush()) << "a flush inside is not a failure";
        store.flushIfDue(5.0);
        {
            Settings::Transaction inner(store);
            store.set(IntKey{"done"}, 1);
        }
        // "done" was set inside the inner transaction, yet it waits together with the outer
        // values.
        EXPECT_EQ(onDisk("look"), -1) << "the inner end is not the end";
        EXPECT_EQ(onDisk("done"), -1);
        store.set(IntKey{"paid"}, 1);
        EXPECT_TRUE(store.hasPendingWrites());
    }
    // Leaving the outer scope has flushed all three keys, with no call to flush after it.
    EXPECT_FALSE(store.hasPendingWrites());
    EXPECT_EQ(onDisk("look"), 1);
    EXPECT_EQ(onDisk("done"), 1);
    EXPECT_EQ(onDisk("paid"), 1);
}

TEST_F(SettingsTest, CurrentStartsInMemoryAndReplacingItFlushesThePrevious) {
    // The current store is shared by the whole process, so the test first drops whatever was set
    // before. Passing null still leaves a store that can be used through current().
    Settings::setCurrent(nullptr);
    EXPECT_EQ(Settings::current().filePath(), "");
    Settings::current().set(IntKey{"x"}, 1);
    EXPECT_EQ(Settings::current().get(IntKey{"x"}), 1);

    Settings::setCurrent(std::make_unique<Settings>(storePath()));
    // Values do not move over to the new store when the current one is replaced.
    EXPECT_FALSE(Settings::current().hasKey("x"));
    Settings::current().set(StringKey{"PlayABType"}, "B");
    Settings::setCurrent(std::make_unique<Settings>(""));
    // No flush was called after "B" was set, so the replacement itself must have written it.
    EXPECT_EQ(Settings(storePath()).get(StringKey{"PlayABType"}), "B");
    // Lets go of this test's store, so later tests do not inherit it.
    Settings::setCurrent(nullptr);
}

TEST_F(SettingsTest, KeysWithPrefixListsOneFamilyInKeyOrder) {
    Settings store(storePath());
    // "b" is set before "a", so the expected order can only come from sorting by key.
    store.set(StringKey{"furniture_b"}, "b1");
    store.set(StringKey{"furniture_a"}, "a2");
    // Two near misses: one lacks the underscore, and the other differs in its ninth letter and
    // sorts just after the family, where a range scan with a wrong upper end would pick it up.
    store.set(IntKey{"furniture"}, 1);
    store.set(IntKey{"furniturf_x"}, 1);
    store.set(IntKey{"ComplateTask_1"}, 1);
    EXPECT_EQ(store.keysWithPrefix("furniture_"), (std::vector<std::string>{"furniture_a", "furniture_b"}));
    // Nothing has been flushed in this test, so the listing has to reflect pending writes and
    // deletions.
    store.deleteKey("furniture_a");
    EXPECT_EQ(store.keysWithPrefix("furniture_"), (std::vector<std::string>{"furniture_b"}));
    EXPECT_TRUE(store.keysWithPrefix("nothing_").empty());
    EXPECT_EQ(store.keysWithPrefix("").size(), 4u);
}

// A batch collects changes without touching the store until commit applies and flushes them. If
// that flush fails, commit puts the affected keys back to their earlier values and returns false,
// unlike a plain flush, which keeps the new values pending.
TEST_F(SettingsTest, CommitWritesABatchWholeOrLeavesEveryKeyAsItWas) {
    const std::string path = storePath();
    Settings store(path);
    store.set(IntKey{"level"}, 3);
    store.set(StringKey{"look"}, "old");
    store.set(IntKey{"flag"}, 1);
    ASSERT_TRUE(store.flush());
    store.set(IntKey{"unrelated"}, 7); // pending before the batch

    // One case each of a changed number, a changed string, a deleted key and a new key, since each
    // needs a different undo.
    Settings::Batch batch;
    batch.set(IntKey{"level"}, 1);
    batch.set(StringKey{"look"}, "new");
    batch.deleteKey("flag");
    batch.set(IntKey{"added"}, 5);

    // Another connection holds the write lock: the flush fails and the batch is undone in memory.
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    EXPECT_FALSE(store.commit(batch));
    EXPECT_EQ(store.get(IntKey{"level"}), 3);
    EXPECT_EQ(store.get(StringKey{"look"}), "old");
    EXPECT_TRUE(store.hasKey("flag"));
    EXPECT_FALSE(store.hasKey("added"));
    // The undo covers only the batch: a write that was pending before it keeps its value and still
    // waits for a flush.
    EXPECT_EQ(store.get(IntKey{"unrelated"}), 7);
    ASSERT_EQ(sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(other);
    // What stayed pending is only what was pending before; writing it changes none of the batch's keys.
    ASSERT_TRUE(store.flush());
    {
        // Reads the file after a later successful flush. A batch change left in the pending set
        // would show up here, even if memory looked restored.
        Settings onDisk(path);
        EXPECT_EQ(onDisk.get(IntKey{"level"}), 3);
        EXPECT_EQ(onDisk.get(StringKey{"look"}), "old");
        EXPECT_TRUE(onDisk.hasKey("flag"));
        EXPECT_FALSE(onDisk.hasKey("added"));
        EXPECT_EQ(onDisk.get(IntKey{"unrelated"}), 7);
    }

    // The same batch is committed again, so the failed attempt must not have emptied it.
    EXPECT_TRUE(store.commit(batch));
    EXPECT_FALSE(store.hasPendingWrites());
    // With the lock gone the four changes arrive together: level goes from 3 to 1, look becomes
    // "new", flag is gone and added is 5.
    Settings onDisk(path);
    EXPECT_EQ(onDisk.get(IntKey{"level"}), 1);
    EXPECT_EQ(onDisk.get(StringKey{"look"}), "new");
    EXPECT_FALSE(onDisk.hasKey("flag"));
    EXPECT_EQ(onDisk.get(IntKey{"added"}), 5);
}

} // namespace
