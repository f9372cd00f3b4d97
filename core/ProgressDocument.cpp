/*
 * Turns the progress keys of a settings store into JSON text with a checksum, and back. Two
 * tables, the single int keys and the key families sharing a prefix, decide what counts as
 * progress, and export, check and import all go by them. Reading runs in stages: readDocument
 * fetches the text, check validates it without touching the store, and Import gathers the changes
 * in one batch that it commits last, so a refusal before the commit leaves the store alone. A new
 * progress key has to be added to one of the tables, or it is neither exported nor accepted.
 */
#include "core/ProgressDocument.h"

#include "core/SettingKeys.h"
#include "platform/core/Paths.h"
#include "platform/core/Resources.h"
#include "platform/net/Digest.h"
#include "platform/settings/Settings.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <limits>
#include <system_error>
#include <vector>

using namespace engine;

namespace {

// Settings, tutorial flags and hint stocks: single keys, all ints.
const std::vector<const SettingKeys::Key<int>*>& singleKeys() {
    static const std::vector<const SettingKeys::Key<int>*> keys = {
        &SettingKeys::HuntPlayLevel,
        &SettingKeys::allStar,
        &SettingKeys::scan,
        &SettingKeys::find,
        &SettingKeys::_curDays,
        &SettingKeys::room2UnlockKey,
        &SettingKeys::room3UnlockKey,
        &SettingKeys::HuntPlayTutor1,
        &SettingKeys::HuntPlayTutor2,
        &SettingKeys::FindBtnTutor,
        &SettingKeys::tutor1,
        &SettingKeys::taskTutor,
        &SettingKeys::ChangeDecorateTutor,
        &SettingKeys::tasktutor2,
        &SettingKeys::TutorEnterGame,
        &SettingKeys::ComletedAction,
    };
    return keys;
}

// Looks and task states: key families, by the prefix their declarations give.
struct Family {
    std::string prefix;
    Settings::ValueType type;
};
const std::vector<Family>& families() {
    static const std::vector<Family> list = {
        {SettingKeys::furniture("").name, Settings::ValueType::String},
        {SettingKeys::ComplateTask("").name, Settings::ValueType::Int},
        {SettingKeys::taskBtnState("").name, Settings::ValueType::Int},
    };
    return list;
}

// The type a progress key holds; None when the key is not one of them.
Settings::ValueType typeOfProgressKey(std::string_view key) {
    // Single keys are tried first, so a name that also begins with a family prefix counts as an
    // int.
    for (const auto* single : singleKeys())
        if (single->name == key) return Settings::ValueType::Int;
    // The key has to be longer than the prefix: a bare prefix names no item and is not progress.
    for (const Family& family : families())
        if (key.size() > family.prefix.size() && key.starts_with(family.prefix)) return family.type;
    return Settings::ValueType::None;
}

// Every progress key present in store with the type it is declared with.
std::vector<std::string> progressKeysIn(const Settings& store) {
    // A key stored with a type other than its declared one is left out, so Export does not write a
    // value that check would refuse.
    std::vector<std::string> keys;
    for (const auto* single : singleKeys())
        if (store.typeOf(single->name) == Settings::ValueType::Int) keys.push_back(single->name);
    for (const Family& family : families())
        for (std::string& key : store.keysWithPrefix(family.prefix))
            if (key.size() > family.prefix.size() && store.typeOf(key) == family.type)
                keys.push_back(std::move(key));
    return keys;
}

// The checksum covers the format and the settings in their canonical form (keys sorted, no spaces).
std::string checksumOf(int version, const nlohmann::json& settings) {
    // The hashed text starts with "mira-home-progress/1" and a newline. Indenting the file or
    // reordering its settings does not change the checksum, but changing a key or a value does.
    return "sha256:" + Digest::hex(std::string(ProgressDocument::formatName) + "/" + std::to_string(version) +
                                       "\n" + settings.dump(),
                                   Digest::Algorithm::Sha256);
}

ProgressDocument::Result refuse(ProgressDocument::Problem problem, std::string message) {
    return {problem, std::move(message)};
}

// A progress file is a few kilobytes; anything far larger is not one.
constexpr std::uintmax_t kMaxFileBytes = 4u << 20;

} // namespace

bool ProgressDocument::isProgressKey(std::string_view key) {
    return typeOfProgressKey(key) != Settings::ValueType::None;
}

std::string ProgressDocument::Export(const Settings& store) {
    nlohmann::json settings = nlohmann::json::object();
    for (const std::string& key : progressKeysIn(store)) {
        // The fallbacks 0 and "" do not show up in the document, since progressKeysIn lists only
        // keys present with the right type; what is not an int here is a string.
        if (store.typeOf(key) == Settings::ValueType::Int)
            settings[key] = store.get(SettingKeys::Key<int>{key, 0});
        else
            settings[key] = store.get(SettingKeys::Key<std::string>{key, ""});
    }
    // The ordered type writes the members in the order they are added, so format and version head
    // the file, while the sorted object above feeds the checksum.
    nlohmann::ordered_json document;
    document["format"] = formatName;
    document["version"] = formatVersion;
    document["settings"] = nlohmann::ordered_json::object();
    for (const auto& [key, value] : settings.items())
        document["settings"][key] = nlohmann::ordered_json(value);
    document["checksum"] = checksumOf(formatVersion, settings);
    return document.dump(2) + "\n";
}

namespace {

// A document that passed every check, with its settings; or why it did not.
struct Checked {
    ProgressDocument::Result result;
    // Null JSON unless result is ok.
    nlohmann::json settings;
};

Checked check(std::string_view text) {
    using Problem = ProgressDocument::Problem;
    // The last argument turns exceptions off: a syntax error gives a discarded value, tested next,
    // instead of a throw.
    auto document = nlohmann::json::parse(text.begin(), text.end(), nullptr, false);
    if (document.is_discarded())
        return {
            refuse(Problem::Damaged, "the progress file is not complete JSON: it is truncated or damaged"),
            {}};
    // Tested before the other members, so that an unrelated JSON file is called foreign and not
    // damaged.
    if (!document.is_object() || !document.contains("format") ||
        document["format"] != ProgressDocument::formatName)
        return {refuse(Problem::Foreign, "the file is not a progress file of Mira's home"), {}};
    // The reference binds to a temporary that lives as long as it does. A missing version becomes
    // null, which fails the integer test below.
    const auto& version = document.contains("version") ? document["version"] : nlohmann::json();
    if (!version.is_number_integer() || version.get<std::int64_t>() < 1)
        return {refuse(Problem::Foreign, "the progress file has no format version this game knows"), {}};
    // Decided before the settings and the checksum are looked at, since a later format may arrange
    // them differently: version 2 is reported as newer, not as damaged.
    if (version.get<std::int64_t>() > ProgressDocument::formatVersion)
        return {refuse(Problem::Newer,
                       "the progress file was made by a newer version of the game (format " +
                           std::to_string(version.get<std::int64_t>()) + "; this one reads format " +
                           std::to_string(ProgressDocument::formatVersion) + "): update the game first"),
                {}};
    if (!document.contains("settings") || !document["settings"].is_object() ||
        !document.contains("checksum") || !document["checksum"].is_string())
        return {
            refuse(Problem::Damaged, "the progress file lacks its settings or its checksum: it is damaged"),
            {}};
    nlohmann::json& settings = document["settings"];
    // With formatVersion at 1, only version 1 gets this far, so the constant equals the document's
    // own version.
    if (document["checksum"] != checksumOf(ProgressDocument::formatVersion, settings))
        return {refuse(Problem::Tampered,
                       "the progress file has been changed or damaged: its checksum does not match"),
                {}};
    // One entry that does not fit refuses the whole document. An unknown key has type None and
    // fits neither case; 2147483648 under an int key is out of range, and a number under a
    // furniture key is not a string.
    for (const auto& [key, value] : settings.items()) {
        const Settings::ValueType type = typeOfProgressKey(key);
        const bool fits = type == Settings::ValueType::Int
                              ? value.is_number_integer() &&
                                    value.get<std::int64_t>() >= std::numeric_limits<std::int32_t>::min() &&
                                    value.get<std::int64_t>() <= std::numeric_limits<std::int32_t>::max()
                              : type == Settings::ValueType::String && value.is_string();
        if (!fits)
            return {refuse(Problem::Foreign,
                           "the progress file holds \"" + key + "\", which this game does not keep"),
                    {}};
    }
    return {{}, std::move(settings)};
}

// The file's text, or why there is none.
ProgressDocument::Result readDocument(const std::string& path, std::string& text) {
    using Problem = ProgressDocument::Problem;
    namespace fs = std::filesystem;
    // The overloads taking an error code report a bad path through ec instead of throwing.
    std::error_code ec;
    if (!fs::is_regular_file(path, ec)) return refuse(Problem::Unreadable, "there is no such file");
    // The size is tested before the content is read, so a huge file is not loaded into memory. The
    // limit is 4 * 1048576 = 4194304 bytes, and a file of exactly that size still passes.
    const auto size = fs::file_size(path, ec);
    if (ec || size > kMaxFileBytes)
        return refuse(Problem::Foreign, "the file is too large to be a progress file");
    auto read = Resources::readFile(path);
    if (!read) return refuse(Problem::Unreadable, "the file cannot be read");
    text = std::move(*read);
    return {};
}

} // namespace

ProgressDocument::Result ProgressDocument::Import(std::string_view text, Settings& store) {
    const Checked checked = check(text);
    if (!checked.result.ok()) return checked.result;
    const nlohmann::json& settings = checked.settings;
    Settings::Batch batch;
    for (const auto& [key, value] : settings.items()) {
        // check has already held every number to the 32-bit range, so the cast to int below loses
        // nothing.
        if (value.is_string())
            batch.set(SettingKeys::Key<std::string>{key, ""}, value.get<std::string>());
        else
            batch.set(SettingKeys::Key<int>{key, 0}, int(value.get<std::int64_t>()));
    }
    // Progress the document does not hold goes: a task done after the backup is open again.
    for (const auto& single : singleKeys())
        if (store.hasKey(single->name) && !settings.contains(single->name)) batch.deleteKey(single->name);
    // Family keys are open-ended, so the candidates for deletion come from the store: a furniture
    // key that is stored but absent from the document is removed.
    for (const Family& family : families())
        for (const std::string& key : store.keysWithPrefix(family.prefix))
            if (!settings.contains(key)) batch.deleteKey(key);
    if (!store.commit(batch))
        return refuse(Problem::Unwritable, "the progress could not be stored (see the log)");
    return {Problem::None, "progress restored: " + std::to_string(settings.size()) + " settings"};
}

ProgressDocument::Result ProgressDocument::ExportToFile(const std::string& path, const Settings& store) {
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::path target(path);
    // A bare file name has no parent and needs no folder. If the folder cannot be made, opening
    // the file below fails and reports the problem.
    if (target.has_parent_path()) fs::create_directories(target.parent_path(), ec);
    // Written beside the target and renamed over it, so a kill never leaves half a file.
    const fs::path temporary = target.string() + ".partial";
    {
        // The enclosing block closes the stream before the rename, which some systems refuse for
        // an open file. Binary mode keeps the line ends as Export wrote them.
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << Export(store);
        // Flushing before the test brings out errors such as a full disk, which would otherwise
        // appear only when the stream closes, after the test.
        out.flush();
        if (!out) {
            fs::remove(temporary, ec);
            return refuse(Problem::Unwritable, "cannot write " + path);
        }
    }
    fs::rename(temporary, target, ec);
    if (ec) {
        fs::remove(temporary, ec);
        return refuse(Problem::Unwritable, "cannot write " + path + " (" + ec.message() + ")");
    }
    return {Problem::None, "progress saved to " + path};
}

ProgressDocument::Result ProgressDocument::ImportFromFile(const std::string& path, Settings& store) {
    std::string text;
    Result result = readDocument(path, text);
    // Import runs only on text that was read in full. Whichever stage refuses, its message gets
    // the path in front below.
    if (result.ok()) result = Import(text, store);
    if (!result.ok()) result.message = path + ": " + result.message + "; nothing was changed";
    return result;
}

ProgressDocument::Result ProgressDocument::CheckFile(const std::string& path) {
    std::string text;
    Result result = readDocument(path, text);
    // Runs the same stages as ImportFromFile up to the validation, with no batch and no commit, so
    // a file accepted here can still fail there if the store cannot be written.
    if (result.ok()) result = check(text).result;
    if (!result.ok()) result.message = path + ": " + result.message;
    return result;
}

std::string ProgressDocument::defaultPath() {
    return (std::filesystem::path(Paths::persistentDataPath()) / fileName).string();
}
