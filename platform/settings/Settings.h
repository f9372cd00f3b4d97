#pragma once
#include "platform/settings/SettingKey.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

// The persistent key-value store: one 32-bit int, 32-bit float or string under each key.
// Every value lives in memory from open on; writes are pending until flush, which writes them to an
// SQLite file in one transaction. Not thread-safe: use it from the frame loop only.
class Settings {
    using Value = std::variant<int, float, std::string>;

public:
    // Opens (or creates) the store at filePath. An empty path or ":memory:" gives a store that lives in
    // memory only. A file that is not a valid store is logged, moved aside to "<file>.corrupt-<n>" (never
    // deleted) and replaced by an empty store. A location that cannot be written (a read-only folder, a
    // full disk) is logged once and the store keeps working in memory, over the values stored there.
    explicit Settings(std::string filePath);
    ~Settings(); // flushes pending writes
    Settings(const Settings&) = delete;
    Settings& operator=(const Settings&) = delete;

    // The key's value; its default when the key is absent or holds a value of another type.
    template <typename T>
    T get(const SettingKey<T>& key) const {
        return read(key.name, key.defaultValue);
    }
    // As get, with fallback instead of the key's default (for a default known only where it is read).
    template <typename T>
    T get(const SettingKey<T>& key, const std::type_identity_t<T>& fallback) const {
        return read(key.name, fallback);
    }
    // A write replaces the key's value and its type.
    template <typename T>
    void set(const SettingKey<T>& key, std::type_identity_t<T> value) {
        write(key.name, Value(std::move(value)));
    }
    template <typename T>
    bool hasKey(const SettingKey<T>& key) const {
        return hasKey(key.name);
    }
    template <typename T>
    void deleteKey(const SettingKey<T>& key) {
        deleteKey(key.name);
    }
    bool hasKey(std::string_view key) const;
    enum class ValueType { None, Int, Float, String };
    // The type of the value stored under key; None when absent.
    ValueType typeOf(std::string_view key) const;
    void deleteKey(std::string_view key);
    void deleteAll();
    // The keys present that start with prefix, in key order (a family such as "furniture_").
    std::vector<std::string> keysWithPrefix(std::string_view prefix) const;

    // Writes and deletions that stand or fall together (a restored backup); see commit.
    class Batch {
    public:
        template <typename T>
        void set(const SettingKey<T>& key, std::type_identity_t<T> value) {
            changes_.emplace_back(key.name, Value(std::move(value)));
        }
        void deleteKey(std::string_view key) { changes_.emplace_back(std::string(key), std::nullopt); }
        std::size_t size() const { return changes_.size(); }

    private:
        friend class Settings;
        std::vector<std::pair<std::string, std::optional<Value>>> changes_;
    };
    // Applies the batch and flushes it in one transaction, with whatever else is pending. When that
    // flush fails, every key of the batch is back as it was (earlier writes stay pending) and false is
    // returned: the store holds either all of the batch or none of it.
    bool commit(const Batch& batch);

    // Writes everything pending in one transaction; false (logged) on failure, the writes stay pending.
    // A store kept in memory has nothing to write to and always succeeds. Inside a Transaction it writes
    // nothing and gives true: the Transaction's end writes.
    bool flush();
    // Call every frame with game time: flushes when something is pending and autoFlushSeconds have passed
    // since the last flush (explicit ones included). The first call only starts the clock.
    void flushIfDue(double nowSeconds);
    void setAutoFlushSeconds(double seconds); // default 3
    bool hasPendingWrites() const;
    // As given to the constructor, also when the store fell back to memory.
    const std::string& filePath() const;

    // Writes that belong together (a task's completion, its payment and its look): while one is alive no
    // flush writes anything, and the end of the outermost one flushes once, so a kill leaves the store
    // either before all of them or after all of them. Nests. Keep it within one frame.
    class Transaction {
    public:
        explicit Transaction(Settings& store = Settings::current());
        ~Transaction();
        Transaction(const Transaction&) = delete;
        Transaction& operator=(const Transaction&) = delete;

    private:
        Settings& store_;
    };

    // The game's store (held by the current Services). Until one is installed, an in-memory store.
    static Settings& current();
    // Owns it; the previous one is flushed and closed. A null store installs a fresh in-memory one.
    static void setCurrent(std::unique_ptr<Settings> store);

private:
    using Statement = std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)>;
    enum class OpenResult { Opened, Invalid, Unwritable };

    template <typename T>
    T read(std::string_view key, const T& fallback) const {
        auto it = values_.find(key);
        if (it == values_.end()) return fallback;
        const T* value = std::get_if<T>(&it->second);
        return value ? *value : fallback;
    }
    void write(std::string_view key, Value value);
    OpenResult openFile();
    OpenResult failOpen(int rc, const std::string& what); // tells a bad file from a bad location
    OpenResult checkSchema(bool& isEmpty);
    OpenResult loadValues();
    // Reads the stored values without writing anything; false when there are none to read. note tells
    // what could not be read.
    bool readStoredValues(std::string& note);
    void closeFile();
    std::string moveFileAside(); // the new name, or empty on failure
    bool execute(const char* sql);
    Statement prepare(const char* sql);
    bool bindValue(sqlite3_stmt* statement, const std::string& key, const Value& value);
    bool writePending();

    std::string filePath_;
    std::map<std::string, Value, std::less<>> values_;
    // Keys written or deleted since the last flush; their memory state is what gets written.
    std::set<std::string, std::less<>> pendingKeys_;
    bool pendingDeleteAll_ = false;

    std::string openProblem_; // why the last open step failed, for the one log line of the open
    sqlite3* db_ = nullptr;
    Statement upsert_{nullptr, nullptr};
    Statement erase_{nullptr, nullptr};
    Statement eraseAll_{nullptr, nullptr};

    int openTransactions_ = 0;
    double autoFlushSeconds_ = 3.0;
    std::optional<double> lastFlushSeconds_;
    bool flushedSinceLastTick_ = false;
};

} // namespace engine
