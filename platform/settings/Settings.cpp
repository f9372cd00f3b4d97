#include "platform/settings/Settings.h"

#include "platform/core/Log.h"
#include "platform/core/Services.h"

#include <sqlite3.h>

#include <algorithm>
#include <bit>
#include <cassert>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <system_error>
#include <utility>

namespace engine {
namespace {

constexpr std::string_view kTag = "SETTINGS";
constexpr const char* kTypeInt = "int";
constexpr const char* kTypeFloat = "float";
constexpr const char* kTypeString = "string";
// The final flush at quit may wait this long for another process that holds the write lock;
// flushes during play never wait, they retry at the next one.
constexpr int kCloseBusyTimeoutMs = 1000;

bool isMemoryPath(const std::string& path) {
    return path.empty() || path == ":memory:";
}

// Codes that mean the bytes are not a store of ours; everything else is about access to the location.
bool isInvalidStoreCode(int rc) {
    const int primary = rc & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT || primary == SQLITE_FORMAT ||
           primary == SQLITE_SCHEMA;
}

std::string errorText(sqlite3* db, int rc) {
    return db ? std::string(sqlite3_errmsg(db)) : std::string(sqlite3_errstr(rc));
}

// Steps a statement that returns one text value; nullopt with rc set on failure.
std::optional<std::string> queryText(sqlite3* db, const char* sql, int& rc) {
    sqlite3_stmt* raw = nullptr;
    rc = sqlite3_prepare_v2(db, sql, -1, &raw, nullptr);
    if (rc != SQLITE_OK) return std::nullopt;
    std::optional<std::string> text;
    rc = sqlite3_step(raw);
    if (rc == SQLITE_ROW) {
        const auto* bytes = reinterpret_cast<const char*>(sqlite3_column_text(raw, 0));
        text = bytes ? std::string(bytes, static_cast<size_t>(sqlite3_column_bytes(raw, 0))) : std::string();
        rc = SQLITE_OK;
    } else if (rc == SQLITE_DONE) {
        text = std::string();
        rc = SQLITE_OK;
    }
    sqlite3_finalize(raw);
    return text;
}

// The path as a file: URI names it (the characters a URI gives a meaning are escaped).
std::string uriPath(const std::string& path) {
    std::string out;
    for (const char c : path) {
        if (c == '%' || c == '?' || c == '#') {
            static constexpr char kHex[] = "0123456789ABCDEF";
            out += '%';
            out += kHex[(static_cast<unsigned char>(c) >> 4) & 0xf];
            out += kHex[static_cast<unsigned char>(c) & 0xf];
        } else {
            out += c;
        }
    }
    return out;
}

} // namespace

Settings::Settings(std::string filePath) : filePath_(std::move(filePath)) {
    if (isMemoryPath(filePath_)) return;
    const std::string inMemory =
        "; the settings of this run are kept in memory only, make the location writable";
    OpenResult result = openFile();
    if (result == OpenResult::Unwritable) {
        const std::string problem = openProblem_;
        closeFile();
        // A full disk or a read-only folder must not show a new player: what is stored is shown, and
        // the run goes on in memory.
        if (std::string note; readStoredValues(note)) {
            Log::warning(kTag, "cannot write " + filePath_ + " (" + problem + "); the stored progress" +
                                   note +
                                   " is shown, but nothing of this run will be saved: free some space or "
                                   "make the folder writable");
        } else {
            Log::warning(kTag, "cannot use " + filePath_ + " (" + problem + ")" + inMemory);
        }
        return;
    }
    if (result == OpenResult::Opened) return;

    const std::string problem = openProblem_;
    closeFile();
    values_.clear();
    const std::string movedTo = moveFileAside();
    if (movedTo.empty()) {
        Log::error(kTag, filePath_ + " is not a valid settings store (" + problem +
                             ") and cannot be moved aside (" + openProblem_ + ")" + inMemory);
        return;
    }
    if (openFile() != OpenResult::Opened) {
        closeFile();
        Log::error(kTag, filePath_ + " was not a valid settings store (" + problem + ") and was moved to " +
                             movedTo + ", but a new one cannot be made there (" + openProblem_ + ")" +
                             inMemory);
        return;
    }
    Log::warning(kTag, filePath_ + " was not a valid settings store (" + problem + "); moved it to " +
                           movedTo + " and started an empty one");
}

Settings::~Settings() {
    assert(openTransactions_ == 0 && "a Settings::Transaction outlives its store");
    openTransactions_ = 0;
    if (db_ && hasPendingWrites()) {
        sqlite3_busy_timeout(db_, kCloseBusyTimeoutMs);
        flush();
    }
    closeFile();
}

bool Settings::hasKey(std::string_view key) const {
    return values_.find(key) != values_.end();
}

Settings::ValueType Settings::typeOf(std::string_view key) const {
    auto it = values_.find(key);
    if (it == values_.end()) return ValueType::None;
    if (std::holds_alternative<int>(it->second)) return ValueType::Int;
    if (std::holds_alternative<float>(it->second)) return ValueType::Float;
    return ValueType::String;
}

void Settings::deleteKey(std::string_view key) {
    if (auto it = values_.find(key); it != values_.end()) values_.erase(it);
    // Marked even when absent in memory: the file may hold a row for it that could not be read.
    if (pendingKeys_.find(key) == pendingKeys_.end()) pendingKeys_.emplace(key);
}

std::vector<std::string> Settings::keysWithPrefix(std::string_view prefix) const {
    std::vector<std::string> keys;
    for (auto it = values_.lower_bound(prefix); it != values_.end() && it->first.starts_with(prefix); ++it)
        keys.push_back(it->first);
    return keys;
}

bool Settings::commit(const Batch& batch) {
    // The state of each key before the batch, to put back when the flush fails.
    struct Before {
        std::string_view key;
        std::optional<Value> value;
        bool pending;
    };
    std::vector<Before> before;
    for (const auto& [key, value] : batch.changes_) {
        if (std::any_of(before.begin(), before.end(), [&key](const Before& b) { return b.key == key; }))
            continue;
        auto it = values_.find(key);
        before.push_back({key, it != values_.end() ? std::optional<Value>(it->second) : std::nullopt,
                          pendingKeys_.find(key) != pendingKeys_.end()});
    }
    for (const auto& [key, value] : batch.changes_) {
        if (value)
            write(key, *value);
        else
            deleteKey(key);
    }
    if (flush()) return true;
    for (const Before& b : before) {
        if (b.value)
            values_.insert_or_assign(std::string(b.key), *b.value);
        else if (auto it = values_.find(b.key); it != values_.end())
            values_.erase(it);
        if (!b.pending)
            if (auto it = pendingKeys_.find(b.key); it != pendingKeys_.end()) pendingKeys_.erase(it);
    }
    return false;
}

void Settings::deleteAll() {
    values_.clear();
    pendingKeys_.clear();
    pendingDeleteAll_ = true;
}

bool Settings::flush() {
    if (openTransactions_ > 0) return true;
    flushedSinceLastTick_ = true;
    if (!hasPendingWrites()) return true;
    if (db_ && !writePending()) {
        const std::string reason = sqlite3_errmsg(db_);
        if (!sqlite3_get_autocommit(db_)) execute("ROLLBACK");
        Log::warning(kTag, "cannot write settings to " + filePath_ + " (" + reason +
                               "); the changes stay pending and are retried at the next flush");
        return false;
    }
    pendingKeys_.clear();
    pendingDeleteAll_ = false;
    return true;
}

void Settings::flushIfDue(double nowSeconds) {
    // flush() does not know the time: a flush since the last tick counts as one made now.
    if (!lastFlushSeconds_ || flushedSinceLastTick_ || nowSeconds < *lastFlushSeconds_) {
        lastFlushSeconds_ = nowSeconds;
        flushedSinceLastTick_ = false;
    }
    if (openTransactions_ > 0 || !hasPendingWrites() || nowSeconds - *lastFlushSeconds_ < autoFlushSeconds_)
        return;
    // A failed attempt also restarts the clock, so a broken disk is retried (and logged) once per period.
    flush();
    lastFlushSeconds_ = nowSeconds;
    flushedSinceLastTick_ = false;
}

void Settings::setAutoFlushSeconds(double seconds) {
    assert(seconds >= 0.0 && "auto-flush period must be a non-negative number of seconds");
    autoFlushSeconds_ = seconds >= 0.0 ? seconds : 0.0; // also turns NaN into 0
}

bool Settings::hasPendingWrites() const {
    return pendingDeleteAll_ || !pendingKeys_.empty();
}

const std::string& Settings::filePath() const {
    return filePath_;
}

Settings::Transaction::Transaction(Settings& store) : store_(store) {
    ++store_.openTransactions_;
}

Settings::Transaction::~Transaction() {
    if (--store_.openTransactions_ == 0) store_.flush();
}

Settings& Settings::current() {
    return Services::current().get<Settings>([] { return std::make_unique<Settings>(std::string()); });
}

void Settings::setCurrent(std::unique_ptr<Settings> store) {
    // The previous store is destroyed (and so flushed) only once the new one is installed.
    auto previous = Services::current().replace<Settings>(std::move(store));
    previous.reset();
}

void Settings::write(std::string_view key, Value value) {
    if (auto it = values_.find(key); it != values_.end()) {
        it->second = std::move(value);
    } else {
        values_.emplace(std::string(key), std::move(value));
    }
    if (pendingKeys_.find(key) == pendingKeys_.end()) pendingKeys_.emplace(key);
}

Settings::OpenResult Settings::failOpen(int rc, const std::string& what) {
    openProblem_ = what + ": " + errorText(db_, rc);
    return isInvalidStoreCode(rc) ? OpenResult::Invalid : OpenResult::Unwritable;
}

Settings::OpenResult Settings::openFile() {
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::path parent = fs::path(filePath_).parent_path();
    if (!parent.empty()) fs::create_directories(parent, ec); // a failure shows up as the open failing

    int rc = sqlite3_open_v2(filePath_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) return failOpen(rc, "cannot open");
    // SQLite falls back to read-only when the file cannot be written; such a store is read but not kept.
    const bool readOnly = sqlite3_db_readonly(db_, "main") == 1;

    const auto check = queryText(db_, "PRAGMA quick_check", rc);
    if (!check) return failOpen(rc, "cannot check");
    if (*check != "ok") {
        // The report can list every page of the file; a log line takes its start.
        std::string report = check->substr(0, 200);
        std::replace(report.begin(), report.end(), '\n', ' ');
        openProblem_ = "integrity check failed: " + report;
        return OpenResult::Invalid;
    }
    bool isEmpty = false;
    if (const OpenResult schema = checkSchema(isEmpty); schema != OpenResult::Opened) return schema;

    // Only now that the file is known to be ours is it changed.
    if (readOnly) {
        openProblem_ = "the file can only be read";
        return OpenResult::Unwritable;
    }
    const auto mode = queryText(db_, "PRAGMA journal_mode=WAL", rc);
    if (!mode) return failOpen(rc, "cannot configure");
    if (*mode != "wal") Log::warning(kTag, "journal mode of " + filePath_ + " is " + *mode + ", not wal");
    // NORMAL in WAL mode: a commit has handed the transaction's log pages to the OS before it returns, so a
    // killed process loses nothing flushed; only a power cut may drop the last flushes, and even then the
    // store is never torn. FULL would add an fsync to every flush, on the frame thread.
    if (!execute("PRAGMA synchronous=NORMAL")) return failOpen(sqlite3_errcode(db_), "cannot configure");
    if (isEmpty &&
        !execute("CREATE TABLE settings (key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, value) "
                 "WITHOUT ROWID"))
        return failOpen(sqlite3_errcode(db_), "cannot create the store in");

    if (const OpenResult loaded = loadValues(); loaded != OpenResult::Opened) return loaded;
    upsert_ = prepare("INSERT OR REPLACE INTO settings (key, type, value) VALUES (?1, ?2, ?3)");
    erase_ = prepare("DELETE FROM settings WHERE key = ?1");
    eraseAll_ = prepare("DELETE FROM settings");
    if (!upsert_ || !erase_ || !eraseAll_) return failOpen(sqlite3_errcode(db_), "cannot prepare writes to");
    return OpenResult::Opened;
}

Settings::OpenResult Settings::checkSchema(bool& isEmpty) {
    // Ours is exactly (key primary key, type, value) in table "settings"; an empty database becomes ours.
    sqlite3_stmt* raw = nullptr;
    int rc = sqlite3_prepare_v2(db_, "SELECT name, pk FROM pragma_table_info('settings') ORDER BY cid", -1,
                                &raw, nullptr);
    if (rc != SQLITE_OK) return failOpen(rc, "cannot read the schema of");
    Statement columns(raw, &sqlite3_finalize);
    const std::string_view expected[] = {"key", "type", "value"};
    int count = 0;
    bool matches = true;
    while ((rc = sqlite3_step(raw)) == SQLITE_ROW) {
        const auto* name = reinterpret_cast<const char*>(sqlite3_column_text(raw, 0));
        const bool isPrimaryKey = sqlite3_column_int(raw, 1) != 0;
        if (count >= 3 || !name || name != expected[count] || isPrimaryKey != (count == 0)) matches = false;
        ++count;
    }
    if (rc != SQLITE_DONE) return failOpen(rc, "cannot read the schema of");
    isEmpty = false;
    if (count == 0) {
        const auto objects = queryText(db_, "SELECT count(*) FROM sqlite_schema", rc);
        if (!objects) return failOpen(rc, "cannot read the schema of");
        isEmpty = *objects == "0";
        matches = isEmpty;
    } else if (count != 3) {
        matches = false;
    }
    if (!matches) {
        openProblem_ = "a database with other tables";
        return OpenResult::Invalid;
    }
    return OpenResult::Opened;
}

Settings::OpenResult Settings::loadValues() {
    sqlite3_stmt* raw = nullptr;
    int rc = sqlite3_prepare_v2(db_, "SELECT key, type, value FROM settings", -1, &raw, nullptr);
    if (rc != SQLITE_OK) return failOpen(rc, "cannot read");
    Statement rows(raw, &sqlite3_finalize);
    int skipped = 0;
    while ((rc = sqlite3_step(raw)) == SQLITE_ROW) {
        const auto* keyBytes = static_cast<const char*>(sqlite3_column_blob(raw, 0));
        std::string key(keyBytes ? keyBytes : "", static_cast<size_t>(sqlite3_column_bytes(raw, 0)));
        const auto* typeText = reinterpret_cast<const char*>(sqlite3_column_text(raw, 1));
        const std::string_view type = typeText ? typeText : "";
        const int storage = sqlite3_column_type(raw, 2);
        const sqlite3_int64 number = sqlite3_column_int64(raw, 2);
        if (type == kTypeInt && storage == SQLITE_INTEGER && number >= std::numeric_limits<int32_t>::min() &&
            number <= std::numeric_limits<int32_t>::max()) {
            values_.insert_or_assign(std::move(key), static_cast<int>(number));
        } else if (type == kTypeFloat && storage == SQLITE_INTEGER && number >= 0 &&
                   number <= std::numeric_limits<uint32_t>::max()) {
            values_.insert_or_assign(std::move(key), std::bit_cast<float>(static_cast<uint32_t>(number)));
        } else if (type == kTypeString && (storage == SQLITE_TEXT || storage == SQLITE_BLOB)) {
            const auto* bytes = static_cast<const char*>(sqlite3_column_blob(raw, 2));
            values_.insert_or_assign(
                std::move(key),
                std::string(bytes ? bytes : "", static_cast<size_t>(sqlite3_column_bytes(raw, 2))));
        } else {
            ++skipped;
        }
    }
    if (rc != SQLITE_DONE) {
        values_.clear();
        return failOpen(rc, "cannot read");
    }
    if (skipped > 0)
        Log::warning(kTag, std::to_string(skipped) + " entries of " + filePath_ +
                               " have an unknown type and were skipped; writing those keys replaces them");
    return OpenResult::Opened;
}

bool Settings::readStoredValues(std::string& note) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(filePath_, ec)) return false;
    // Read-only first, which also reads the log file of the last flushes. Where the index file beside the
    // store cannot be made or grown (a full disk), the index is kept in memory; where there is none to
    // read, the store is read as unchangeable, leaving out a log file's changes, if there are any.
    const std::string uri = "file:" + uriPath(filePath_);
    for (const char* mode : {"?mode=ro", "?mode=ro&readonly_shm=1", "?immutable=1"}) {
        values_.clear();
        bool isEmpty = false;
        const bool read = sqlite3_open_v2((uri + mode).c_str(), &db_, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI,
                                          nullptr) == SQLITE_OK &&
                          checkSchema(isEmpty) == OpenResult::Opened &&
                          (isEmpty || loadValues() == OpenResult::Opened);
        closeFile();
        if (!read) continue;
        const auto logBytes = std::filesystem::file_size(filePath_ + "-wal", ec);
        if (std::string_view(mode) == "?immutable=1" && !ec && logBytes > 0)
            note = " (without the changes in " + filePath_ + "-wal)";
        return true;
    }
    values_.clear();
    return false;
}

void Settings::closeFile() {
    upsert_.reset();
    erase_.reset();
    eraseAll_.reset();
    if (db_) sqlite3_close(db_);
    db_ = nullptr;
}

std::string Settings::moveFileAside() {
    namespace fs = std::filesystem;
    std::error_code ec;
    std::string target;
    for (int n = 1;; ++n) {
        target = filePath_ + ".corrupt-" + std::to_string(n);
        if (!fs::exists(target, ec) && !fs::exists(target + "-wal", ec) && !fs::exists(target + "-shm", ec))
            break;
    }
    fs::rename(filePath_, target, ec);
    if (ec) {
        openProblem_ = "renaming to " + target + ": " + ec.message();
        return {};
    }
    // The log and index files belong to the bad file; they go with it so the new store does not read them.
    for (const char* suffix : {"-wal", "-shm"}) {
        const std::string side = filePath_ + suffix;
        if (!fs::exists(side, ec)) continue;
        fs::rename(side, target + suffix, ec);
        if (ec) {
            openProblem_ = "renaming " + side + ": " + ec.message();
            return {};
        }
    }
    return target;
}

bool Settings::execute(const char* sql) {
    return sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

Settings::Statement Settings::prepare(const char* sql) {
    sqlite3_stmt* raw = nullptr;
    if (sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, &raw, nullptr) != SQLITE_OK) {
        sqlite3_finalize(raw);
        return Statement(nullptr, nullptr);
    }
    return Statement(raw, &sqlite3_finalize);
}

bool Settings::bindValue(sqlite3_stmt* statement, const std::string& key, const Value& value) {
    int rc = sqlite3_bind_text(statement, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    if (const int* i = std::get_if<int>(&value)) {
        if (rc == SQLITE_OK) rc = sqlite3_bind_text(statement, 2, kTypeInt, -1, SQLITE_STATIC);
        if (rc == SQLITE_OK) rc = sqlite3_bind_int64(statement, 3, *i);
    } else if (const float* f = std::get_if<float>(&value)) {
        // Kept as the bit pattern: REAL would turn NaN into NULL and may fold -0 into 0.
        if (rc == SQLITE_OK) rc = sqlite3_bind_text(statement, 2, kTypeFloat, -1, SQLITE_STATIC);
        if (rc == SQLITE_OK) rc = sqlite3_bind_int64(statement, 3, std::bit_cast<uint32_t>(*f));
    } else {
        const auto& s = std::get<std::string>(value);
        if (rc == SQLITE_OK) rc = sqlite3_bind_text(statement, 2, kTypeString, -1, SQLITE_STATIC);
        if (rc == SQLITE_OK)
            rc = sqlite3_bind_text(statement, 3, s.data(), static_cast<int>(s.size()), SQLITE_STATIC);
    }
    return rc == SQLITE_OK;
}

bool Settings::writePending() {
    auto run = [](sqlite3_stmt* statement) {
        const int rc = sqlite3_step(statement);
        sqlite3_reset(statement);
        sqlite3_clear_bindings(statement);
        return rc == SQLITE_DONE;
    };
    if (!execute("BEGIN IMMEDIATE")) return false;
    if (pendingDeleteAll_ && !run(eraseAll_.get())) return false;
    for (const auto& key : pendingKeys_) {
        if (auto it = values_.find(key); it != values_.end()) {
            if (!bindValue(upsert_.get(), key, it->second) || !run(upsert_.get())) return false;
        } else {
            if (sqlite3_bind_text(erase_.get(), 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC) !=
                    SQLITE_OK ||
                !run(erase_.get()))
                return false;
        }
    }
    return execute("COMMIT");
}

} // namespace engine
