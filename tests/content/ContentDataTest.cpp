// Cross-references of the authored configuration: every name one document uses exists where it points.
#include "home/ReplaceCell.h"
#include "home/TaskCell.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// The path must not end in a slash, because parent_path() would then strip only the slash and
// kSourceRoot would be the resource folder itself.
const fs::path kResources = MIRA_SOURCE_RESOURCES;
const fs::path kSourceRoot = kResources.parent_path();
const fs::path kContent = MIRA_CONTENT_DIR;
const fs::path kPackaged = kContent / "packaged";
const fs::path kRemoteTree = kSourceRoot / "server/tree/resource/file/nookfind";

// Parses without exceptions: a missing or malformed file is recorded as a failure and a discarded
// document is returned, so the caller carries on. A missing file reports twice, since its empty
// text is not valid JSON either. Json can be swapped for a type that keeps the key order of the
// document.
template <typename Json = json>
Json load(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    EXPECT_TRUE(in) << "missing " << file;
    std::ostringstream text;
    text << in.rdbuf();
    Json document = Json::parse(text.str(), nullptr, false);
    EXPECT_FALSE(document.is_discarded()) << file << " is not valid JSON";
    return document;
}

// Keeps empty pieces, so the result has one piece more than there are separators: "a||b" gives
// three pieces and "" gives a single empty one. Callers rely on this for counting and for catching
// stray separators.
std::vector<std::string> split(const std::string& text, char separator) {
    std::vector<std::string> pieces(1);
    for (char c : text) {
        if (c == separator)
            pieces.emplace_back();
        else
            pieces.back() += c;
    }
    return pieces;
}

// One file stands for the whole generated set; it is the same one that layoutFromContent() reads.
bool contentGenerated() {
    return fs::exists(kPackaged / "Config/locaPostion.json");
}

// Keys the code looks up by name (guides, tips, new-task notice).
const char* const kCodeKeys[] = {"UI_guide_dialogue1", "UI_guide_dialogue2", "UI_guide_dialogue3",
                                 "UI_guide_dialogue4", "UI_guide_dialogue7", "UI_guide_dialogue8",
                                 "UI_guide_dialogue9", "UI_lock_tips",       "UI_noclick_tips",
                                 "UI_newtask_title"};

// Reads a list of id and content rows into a map. Duplicates and empty texts are reported as
// failures but do not stop the read, and the last row with an id wins.
std::map<std::string, std::string> languageTable(const fs::path& file) {
    std::map<std::string, std::string> table;
    const json rows = load(file);
    EXPECT_TRUE(rows.is_array()) << file;
    for (const auto& row : rows) {
        EXPECT_TRUE(row["id"].is_string() && row["content"].is_string()) << file << ": " << row.dump();
        const std::string id = row.value("id", "");
        EXPECT_FALSE(table.count(id)) << file << ": duplicate " << id;
        EXPECT_FALSE(row.value("content", "").empty()) << file << ": empty text for " << id;
        table[id] = row.value("content", "");
    }
    return table;
}

// Every localisation key that data refers to, with where it came from.
std::map<std::string, std::string> keysUsedByData() {
    // A key with several users keeps only the last one written, which affects the failure message
    // but not the check.
    std::map<std::string, std::string> used;
    for (const char* key : kCodeKeys)
        used[key] = "code";
    const json tasks = load(kResources / "Config/TaskConfig.json");
    for (const auto& day : tasks["TaskList"])
        for (const auto& series : day["day_Task"])
            for (const auto& task : series["taskSeries"]) {
                // Each task needs two texts: the description named in the data, and a name whose
                // key is derived from the task id. That key comes from TaskCell itself, so the
                // test follows the rule used there and does not repeat it.
                used[task["taskDescribe"]] = "task " + task["taskID"].get<std::string>();
                used[TaskCell::nameKey(task["taskID"])] = "task row " + task["taskID"].get<std::string>();
            }
    // Every look of a piece that has several, as the replacement panel names it.
    const json house = load(kSourceRoot / "tools/artgen/data/house.json");
    for (const auto& slot : house["slots"])
        if (slot.contains("looks") && slot["looks"].size() > 1)
            for (const auto& look : slot["looks"])
                used[ReplaceCell::nameKey(look)] = "look of " + slot["name"].get<std::string>();
    // An empty field means that the entry has no such text, so it is skipped; otherwise the empty
    // string would be demanded as a key.
    for (const auto& entry : load(kResources / "Config/DialogueData.json"))
        for (const char* field : {"unlockText", "lockText", "dialogueContent", "completeTaskText"})
            if (!entry[field].get<std::string>().empty())
                used[entry[field]] = "dialogue " + entry["id"].get<std::string>();
    return used;
}

TEST(ContentDataTest, LanguageTablesHoldEveryKeyInBothLanguages) {
    const auto chinese = languageTable(kResources / "Config/Lanaguage/Chinese.json");
    const auto english = languageTable(kResources / "Config/Lanaguage/English.json");
    // Only finds missing keys that something refers to; the two loops after it compare the tables
    // with each other, so an unused key present in one language alone is caught as well.
    for (const auto& [key, user] : keysUsedByData()) {
        EXPECT_TRUE(chinese.count(key)) << key << " (" << user << ") missing in Chinese";
        EXPECT_TRUE(english.count(key)) << key << " (" << user << ") missing in English";
    }
    for (const auto& [key, text] : chinese)
        EXPECT_TRUE(english.count(key)) << key << " only in Chinese";
    for (const auto& [key, text] : english)
        EXPECT_TRUE(chinese.count(key)) << key << " only in English";
    // The remote tables may add strings but never drop one.
    for (const auto& [remote, packaged] : {std::pair{"seekrow_language_ChineseSimplified.json", &chinese},
                                           std::pair{"seekrow_language_English.json", &english}}) {
        // Checked in one direction only, from the packaged table to the remote one, which is what
        // leaves room for extra remote strings.
        const auto table = languageTable(kRemoteTree / remote);
        for (const auto& [key, text] : *packaged)
            EXPECT_TRUE(table.count(key)) << key << " missing in " << remote;
    }
}

// Common form for two sources, the authored house description and the generated home layout, so
// that expectRecordsMatchLayout() can put either through the same checks.
struct Layout {
    std::vector<std::string> objects; // records with "canClick": furniture objects, in order
    std::set<std::string> records;    // every registry record (slot name)
    // Goes directly in front of a look's name to form the path of its picture, so any separator
    // has to be part of it.
    std::string imagePrefix;
};

// The registry as artgen's house description gives it: one furniture object per slot, a record per look.
Layout layoutFromHouse() {
    Layout layout;
    const json house = load(kSourceRoot / "tools/artgen/data/house.json");
    layout.imagePrefix = house.value("imagesPrefix", "");
    for (const auto& slot : house["slots"]) {
        layout.objects.push_back(slot["name"]);
        for (const auto& look : slot["looks"])
            layout.records.insert(look);
    }
    return layout;
}

// The registry as the game builds it from the generated home layout.
Layout layoutFromContent() {
    Layout layout;
    // Slot order is the registry's order, so keep the document's.
    const auto home = load<nlohmann::ordered_json>(kPackaged / "Config/locaPostion.json");
    layout.imagePrefix = home["skeleton"].value("images", "");
    // A slot may hold several attachments with "canClick" but must be listed once. The attachments
    // of one slot are visited together, so comparing with the last entry is enough: three
    // clickable looks add one object.
    for (const auto& [slot, attachments] : home["skins"]["default"].items()) {
        layout.records.insert(slot);
        for (const auto& [name, attachment] : attachments.items())
            if (attachment.contains("canClick") && (layout.objects.empty() || layout.objects.back() != slot))
                layout.objects.push_back(slot);
    }
    return layout;
}

// Lists the names of the clear records first and then those of the replace records, without
// dropping duplicates.
std::vector<std::string> replacementRecordNames(const json& replace) {
    std::vector<std::string> names;
    for (const auto& list : {"ClearConfig", "ReplaceConfig"})
        for (const auto& record : replace[list]["item"])
            names.push_back(record["name"]);
    return names;
}

// Each record must find its own furniture object (the first whose name contains the record's name) and
// each of its looks a registry record.
void expectRecordsMatchLayout(const json& replace, const Layout& layout) {
    for (const auto& name : replacementRecordNames(replace)) {
        SCOPED_TRACE(name);
        // The search accepts a partial match, so order matters. If "1_bed_lamp" stood before
        // "1_bed", the record "1_bed" would find the lamp first and the equality check below would
        // fail.
        const auto object =
            std::find_if(layout.objects.begin(), layout.objects.end(),
                         [&](const std::string& o) { return o.find(name) != std::string::npos; });
        // Leaves only this helper, not the calling test, and does so before the end iterator would
        // be dereferenced. The looks are then not checked either.
        ASSERT_NE(object, layout.objects.end()) << "no furniture object for the record";
        EXPECT_EQ(*object, name);
    }
    for (const auto& list : {"ClearConfig", "ReplaceConfig"})
        for (const auto& record : replace[list]["item"])
            for (const auto& look : record["replaceItems"])
                EXPECT_TRUE(layout.records.count(look.get<std::string>()))
                    << "look without registry record: " << look;
}

// Indexes the replacement records by name, then walks the days in order so that each task can be
// checked against its record and against the floors opened on earlier days. Ids and used records
// are collected across all days, so a repeat is found even when the two tasks are days apart.
TEST(ContentDataTest, EveryTaskHasItsRecordAndEveryRecordItsLooks) {
    const json tasks = load(kResources / "Config/TaskConfig.json");
    const json replace = load(kResources / "Config/ReplaceItemConfig.json");
    std::map<std::string, int> recordType; // name -> 2 manual (replace list), 1 automatic (clear list)
    for (const auto& [list, type] : {std::pair{"ClearConfig", 1}, std::pair{"ReplaceConfig", 2}}) {
        ASSERT_TRUE(replace[list]["item"].is_array()) << list;
        for (const auto& record : replace[list]["item"]) {
            ASSERT_TRUE(record["replaceItems"].is_array()) << record.dump();
            EXPECT_FALSE(record["replaceItems"].empty()) << record.dump();
            EXPECT_FALSE(recordType.count(record["name"])) << "record twice: " << record["name"];
            recordType[record["name"]] = type;
        }
    }

    ASSERT_GE(tasks["TaskList"].size(), 7u);
    std::set<std::string> days, ids, recordsUsed;
    // The first floor is open from the start; the others have to be opened by a room task.
    std::set<int> floorsOpen = {1};
    for (const auto& day : tasks["TaskList"]) {
        EXPECT_TRUE(days.insert(day["days"].get<std::string>()).second) << "day twice: " << day["days"];
        // Kept apart from floorsOpen until the day ends, so a floor counts as open only from the
        // following day. If "2lou" is opened on day 3, an item on floor 2 fails on day 3 and
        // passes on day 4.
        std::set<int> openedToday;
        for (const auto& series : day["day_Task"]) {
            ASSERT_FALSE(series["taskSeries"].empty());
            for (const auto& task : series["taskSeries"]) {
                const std::string id = task["taskID"];
                SCOPED_TRACE(id);
                EXPECT_TRUE(ids.insert(id).second) << "task id twice";
                const int type = task["taskType"];
                const int stars = task["taskSpendStar"];
                // Normal tasks never finish; every task here must be able to.
                EXPECT_TRUE(type == 1 || type == 2);
                EXPECT_GE(stars, 1);
                EXPECT_LE(stars, 3) << "a task should cost what a few levels pay";
                const std::string room = task["taskRoomID"];
                const std::string item = task["taskItemChange"];
                // A task either opens a room or changes an item. A room task has no replacement
                // record, so it leaves the loop body before the record checks.
                if (!room.empty()) {
                    EXPECT_TRUE(room == "2lou" || room == "3lou") << room;
                    EXPECT_TRUE(item.empty());
                    // The first character is the floor digit: "3lou" gives '3' - '0' = 3.
                    openedToday.insert(room[0] - '0');
                    continue;
                }
                // Has to come before the lookup below, because operator[] on the map would add a
                // missing item with type 0.
                ASSERT_TRUE(recordType.count(item)) << "no replacement record " << item;
                EXPECT_EQ(recordType[item], type) << "the task's type should match its record's list";
                EXPECT_TRUE(recordsUsed.insert(item).second) << item << " changed by two tasks";
                // Item names carry their floor as the first character too, so a name starting with
                // "2" needs floor 2 in floorsOpen.
                const int floor = item[0] - '0';
                EXPECT_TRUE(floorsOpen.count(floor)) << item << " offered before its floor opens";
            }
        }
        floorsOpen.insert(openedToday.begin(), openedToday.end());
    }
    EXPECT_TRUE(floorsOpen.count(2) && floorsOpen.count(3)) << "both floor tasks are needed";

    // Uses the authored house description and not the generated layout, so this check also runs
    // where no content has been built.
    expectRecordsMatchLayout(replace, layoutFromHouse());
    // The remote copies are what a player gets online; they must describe the same house.
    EXPECT_EQ(load(kRemoteTree / "seekrow_ReplaceItemConfig.json"), replace);
    // Both sides are compared as parsed JSON: spacing and key order may differ, but the order of
    // array entries may not.
    EXPECT_EQ(load(kRemoteTree / "seekrow_TaskConfig.json"), tasks);
}

// Holds screen pixels as well as world units; walkable() converts from one to the other.
struct Point {
    double x, y;
};

// Reads "x,y" and ignores anything after a second comma. On failure the point may be half written,
// so its value counts only when true is returned.
bool parsePoint(const std::string& text, Point& point) {
    const auto pieces = split(text, ',');
    if (pieces.size() < 2) return false;
    // std::stod stops at the first character it cannot use, so the count of used characters must
    // equal the length: "7px" uses 1 of 3 and is refused. It throws on text without a number or
    // out of range, which becomes false here.
    try {
        size_t used = 0;
        point.x = std::stod(pieces[0], &used);
        if (used != pieces[0].size()) return false;
        point.y = std::stod(pieces[1], &used);
        return used == pieces[1].size();
    } catch (...) {
        return false;
    }
}

// Counts how many edges lie to the right of the point; an odd number means inside. For the square
// (0,0), (4,0), (4,4), (0,4) and the point (2,1), only the edge at x = 4 toggles the flag, so the
// result is true. An empty polygon gives false, because the loop does not run.
bool insidePolygon(const Point& p, const json& polygon) {
    bool inside = false;
    for (size_t i = 0, j = polygon.size() - 1; i < polygon.size(); j = i++) {
        const double xi = polygon[i][0], yi = polygon[i][1], xj = polygon[j][0], yj = polygon[j][1];
        // The first half accepts only edges with one end above the point's height and the other
        // not, so yj - yi cannot be zero in the division. Horizontal edges are skipped the same
        // way.
        if ((yi > p.y) != (yj > p.y) && p.x < (xj - xi) * (p.y - yi) / (yj - yi) + xi) inside = !inside;
    }
    return inside;
}

// Positions in the action data are screen points of the home camera's start view, like the layout.
bool walkable(const std::string& pixelText, int room) {
    // Static, so the file is parsed once although this function runs for every position in the
    // action data.
    static const json house = load(kSourceRoot / "tools/artgen/data/house.json");
    Point p{};
    if (!parsePoint(pixelText, p)) return false;
    const auto& view = house["view"];
    const double ppu = view["pixelsPerUnit"];
    // Moves the origin to the middle of the view, scales to units and adds the camera position.
    // With a width of 1000, 100 pixels per unit and a camera at x = 2, pixel 600 becomes (600 -
    // 500) / 100 + 2 = 3. The y axis is not flipped, so it grows in the same direction in both
    // systems.
    const Point world{(p.x - view["width"].get<double>() / 2) / ppu + view["cameraWorldX"].get<double>(),
                      (p.y - view["height"].get<double>() / 2) / ppu + view["cameraWorldY"].get<double>()};
    // Floors are matched by name, so room 2 looks only at the polygons of "2l"; a spot on another
    // floor does not count.
    for (const auto& floor : house["navigation"]["floors"])
        if (floor["name"] == std::to_string(room) + "l")
            for (const auto& polygon : floor["polygons"])
                if (insidePolygon(world, polygon)) return true;
    // Stairs are not tied to a floor, so a point on them is accepted for any room.
    for (const auto& stairs : house["navigation"]["stairs"])
        for (const auto& polygon : stairs["polygons"])
            if (insidePolygon(world, polygon)) return true;
    return false;
}

// Gathers the ids that the action data may refer to, and reports repeated ids and non-integer
// types along the way.
std::set<std::string> dialogueIds() {
    std::set<std::string> ids;
    for (const auto& entry : load(kResources / "Config/DialogueData.json")) {
        EXPECT_TRUE(ids.insert(entry["id"].get<std::string>()).second) << "dialogue twice: " << entry["id"];
        EXPECT_TRUE(entry["type"].is_number_integer()) << entry.dump();
    }
    return ids;
}

// Every animation name the action data and the behaviour use, with its user.
std::map<std::string, std::string> animationsUsedByData() {
    // Starts with the two names that do not come from the action data. A name used in several
    // places keeps its last user, for the message only.
    std::map<std::string, std::string> used = {{"daiji", "idle"}, {"zou", "walk"}};
    const json actions = load(kResources / "Config/local_ActionInfo.json");
    for (const auto& spot : actions["Pos"])
        used[spot["animName"]] = "stroll spot " + spot["name"].get<std::string>();
    for (const auto& piece : actions["Furniture"])
        for (const char* field : {"lock_animName", "unlock_animName", "completed_animName"})
            used[piece[field]] = "furniture " + piece["name"].get<std::string>();
    for (const auto& step : actions["FirstEnterGame"])
        used[step["animName"]] = "tutorial step " + step["name"].get<std::string>();
    // The pool is one string with "|" between the names. An empty pool or a stray separator yields
    // an empty name, which then fails as an unknown animation.
    for (const auto& anim : split(actions["RandomDialog"]["randomAnim"], '|'))
        used[anim] = "click pool";
    return used;
}

// Resolves each reference in the action data: dialogue keys against the dialogue table, animation
// names against each character, and positions against the floor and stair polygons. The tutorial
// steps are also followed as a chain.
TEST(ContentDataTest, ActionDataPointsAtDialoguesAnimationsAndWalkableSpots) {
    const json actions = load(kResources / "Config/local_ActionInfo.json");
    const auto dialogues = dialogueIds();
    const json characters = load(kSourceRoot / "tools/artgen/data/characters.json");
    ASSERT_FALSE(characters["characters"].empty());
    for (const auto& character : characters["characters"]) {
        std::set<std::string> offered = {character["idle"], character["walk"], character["lock"],
                                         character["unlock"], character["completed"]};
        for (const char* list : {"click", "furniture"})
            for (const auto& anim : character[list])
                offered.insert(anim.get<std::string>());
        // Each character has to offer the full set of used names; it is not enough that one of
        // them has the animation.
        for (const auto& [name, user] : animationsUsedByData())
            EXPECT_TRUE(offered.count(name))
                << user << ": " << character["name"] << " has no animation " << name;
    }

    const auto& spots = actions["Pos"];
    for (size_t i = 0; i < spots.size(); ++i) {
        const auto& spot = spots[i];
        SCOPED_TRACE(spot.dump());
        EXPECT_EQ(spot["id"], static_cast<int>(i)) << "stroll ids are drawn from 0..n-1";
        EXPECT_EQ(spot["type"], 1);
        EXPECT_TRUE(dialogues.count(spot["dialogueKey"]));
        EXPECT_TRUE(walkable(spot["pos"], spot["room"])) << "not on the walkable floor";
    }

    // An empty "pos" takes the spot the home layout gives the piece (every look of a slot shares it).
    const json house = load(kSourceRoot / "tools/artgen/data/house.json");
    // Keyed by look and not by slot, because the furniture actions are looked up here by their own
    // name, which may be that of any look.
    std::map<std::string, std::string> layoutSpot;
    for (const auto& slot : house["slots"])
        if (slot.contains("movePostion"))
            for (const auto& look : slot["looks"])
                layoutSpot[look.get<std::string>()] = slot["movePostion"];
    std::set<std::string> furnitureNames;
    for (const auto& piece : actions["Furniture"]) {
        SCOPED_TRACE(piece.dump());
        const std::string name = piece["name"];
        EXPECT_TRUE(furnitureNames.insert(name).second) << "furniture twice";
        EXPECT_EQ(piece["type"], 2);
        EXPECT_TRUE(dialogues.count(piece["dialogueKey"]));
        const std::string pos = piece["pos"];
        // The count comes first so that operator[] is reached only for a piece that has a layout
        // spot. Either way the resulting position must lie on the floor of the piece's own room or
        // on the stairs.
        EXPECT_TRUE(pos.empty() ? layoutSpot.count(name) && walkable(layoutSpot[name], piece["room"])
                                : walkable(pos, piece["room"]))
            << "not on the walkable floor";
    }
    // After a task the first character plays the completion of the piece's look in use: the default look
    // of a cleared piece, the chosen look of a replaced one; the characters also visit every look.
    const json replace = load(kResources / "Config/ReplaceItemConfig.json");
    for (const auto& list : {"ClearConfig", "ReplaceConfig"})
        for (const auto& record : replace[list]["item"]) {
            EXPECT_TRUE(furnitureNames.count(record["name"])) << "no furniture action for " << record["name"];
            for (const auto& look : record["replaceItems"])
                EXPECT_TRUE(furnitureNames.count(look)) << "no furniture action for the look " << look;
        }

    // Indexed by id so that the chain can be followed through nextStep, whatever order the steps
    // have in the document.
    std::map<int, json> steps;
    for (const auto& step : actions["FirstEnterGame"]) {
        EXPECT_TRUE(steps.emplace(step["id"].get<int>(), step).second) << "step twice: " << step["id"];
    }
    ASSERT_GE(steps.size(), 4u);
    ASSERT_TRUE(steps.count(0));
    std::set<int> visited;
    // Ends at the first id without a step, so 0, 1, 2, 3, -1 visits four steps. The insert check
    // below stops a chain that returns to an earlier step, which would otherwise run forever.
    for (int id = 0; steps.count(id); id = steps[id]["nextStep"]) {
        ASSERT_TRUE(visited.insert(id).second) << "the script loops at step " << id;
        const json& step = steps[id];
        SCOPED_TRACE(step.dump());
        EXPECT_TRUE(dialogues.count(step["dialogueKey"]));
        // Both ends of the walk are tested against floor 1, where the whole tutorial has to take
        // place, stairs included.
        EXPECT_TRUE(walkable(step["roleFromPos"], 1) && walkable(step["roleToPos"], 1));
        Point camera{};
        // Camera positions only have to be readable as points; unlike the character's, they may
        // lie off the floor.
        EXPECT_TRUE(parsePoint(step["cameraFromPos"], camera) && parsePoint(step["cameraToPos"], camera));
        const std::string zoom = step["cameraZoomValue"];
        // The zoom is stored as text. Text without a leading number makes std::stod throw, which
        // ends the test as a failure.
        EXPECT_GT(std::stod(zoom), 1.0);
    }
    // The walk alone would miss steps that nothing leads to; comparing the counts exposes them.
    EXPECT_EQ(visited.size(), steps.size()) << "every step is reached from step 0";

    const auto& pools = actions["RandomDialog"];
    // Uses the same "|" format as the animation pool, so a trailing separator gives an empty key
    // and fails here.
    for (const auto& key : split(pools["randomDialogID"], '|'))
        EXPECT_TRUE(dialogues.count(key)) << key;

    // The story of each day opens with the day number as its key, the one after the last day too.
    const json tasks = load(kResources / "Config/TaskConfig.json");
    for (size_t day = 1; day <= tasks["TaskList"].size(); ++day)
        EXPECT_TRUE(dialogues.count(std::to_string(day))) << "no story for day " << day;
}

TEST(ContentDataTest, SmallTablesAreWellFormed) {
    const json panels = load(kResources / "UIPanelType.json");
    // The full set of permitted names. Play, None and Replay may be left out of the document,
    // while the other six are demanded after the loop.
    const std::set<std::string> enumerators = {"Splash",       "MainMenu",    "Play", "Task",  "ReplaceItem",
                                               "GetMoreStars", "ActionPanel", "None", "Replay"};
    std::set<std::string> seen;
    for (const auto& info : panels["infoList"]) {
        EXPECT_TRUE(enumerators.count(info["panelTypeString"])) << info.dump();
        EXPECT_TRUE(seen.insert(info["panelTypeString"].get<std::string>()).second)
            << "type twice: " << info.dump();
        EXPECT_FALSE(info["path"].get<std::string>().empty());
    }
    for (const char* needed : {"Splash", "MainMenu", "Task", "ReplaceItem", "GetMoreStars", "ActionPanel"})
        EXPECT_TRUE(seen.count(needed)) << needed;

    const json audio = load(kResources / "Config/audioData.json");
    std::set<std::string> sounds;
    std::set<int> music;
    for (const auto& row : audio) {
        SCOPED_TRACE(row.dump());
        const int type = row["type"];
        // Type 0 rows are told apart by name and all others by their type number, so two rows of
        // type 1 clash even when their names differ.
        if (type == 0)
            EXPECT_TRUE(sounds.insert(row["name"].get<std::string>()).second);
        else
            EXPECT_TRUE(music.insert(type).second);
    }
    EXPECT_TRUE(sounds.count("button_click") && sounds.count("find"));
    EXPECT_TRUE(sounds.count("miss") && sounds.count("item_land"))
        << "the wrong tap and the landing of a find";
    EXPECT_TRUE(music.count(1) && music.count(2));

    // Compliance maps may be objects or the text of one; both need the default entry.
    for (const json& config :
         {load(kResources / "Config/netConfig.json"), load(kRemoteTree / "seekrow_and_config_CN.json")}) {
        for (const char* member : {"fcm_switch", "fcm_version"}) {
            // Brings both forms to one map before the check. Text that is not valid JSON throws
            // here and fails the test.
            const json map =
                config[member].is_string() ? json::parse(config[member].get<std::string>()) : config[member];
            EXPECT_TRUE(map.contains("moren") && map["moren"].is_number_integer()) << member;
        }
    }
    // It has to be an integer because ConfigRoot leaves the group unset for values such as "fifty"
    // or 50.5.
    EXPECT_TRUE(load(kResources / "Config/netConfig.json")["level_abtest"].is_number_integer());
    EXPECT_TRUE(load(kRemoteTree / "seekrow_abtest_config.json")["level_abtest"].is_number_integer());

    for (const json& rules :
         {load(kResources / "AdConfig.json"), load(kRemoteTree / "seekrow_ADS_config_Android.json")}) {
        // Gathered over all entries, since the default one may stand anywhere in the list.
        bool hasDefault = false;
        for (const auto& entry : rules) {
            hasDefault = hasDefault || entry["channelname"] == "Default";
            // The rates form one string with "_" between them, one for each config: "50_30_20"
            // needs exactly three configs.
            EXPECT_EQ(split(entry["rate"], '_').size(), entry["config"].size()) << entry.dump();
            for (const auto& config : entry["config"])
                for (const char* member :
                     {"interstitial_start_level", "interstitial_interval", "interstitial_CD"})
                    EXPECT_TRUE(config[member].is_number_integer()) << member;
        }
        EXPECT_TRUE(hasDefault);
    }
    for (const auto& package : load(kRemoteTree / "Mira-yy-fenbao.json")) {
        // Asserted because the loop below goes straight into the default rules; a package without
        // them ends the whole test.
        ASSERT_TRUE(package["events"].contains("default")) << package["packageName"];
        for (const auto& rule : package["events"]["default"]) {
            // The comparison is by exact text, so "==" or an operator with a space around it is
            // refused.
            const std::set<std::string> operators = {"=", ">", "<", ">=", "<="};
            EXPECT_TRUE(operators.count(rule["eventoperators"])) << rule.dump();
        }
    }
    // For these files the content is left open: load() reports text that does not parse, and this
    // line refuses a bare null.
    for (const char* file :
         {"seekrow_iOS_config_CN.json", "seekrow_ADS_config.json", "seekrow_ADS_switch.json"})
        EXPECT_FALSE(load(kRemoteTree / file).is_null()) << file;
    EXPECT_TRUE(load(kResources / "Config/OnLineConfig.json").is_object());
}

TEST(ContentDataTest, GeneratedContentHasEveryPictureSoundAndAnimationNamed) {
    // Absent content skips the test and does not fail it, since the other tests in this suite work
    // from the authored files alone.
    if (!contentGenerated()) {
        GTEST_SKIP() << "no generated content in " << kContent << " (build the content target)";
    }
    const Layout layout = layoutFromContent();
    const json replace = load(kResources / "Config/ReplaceItemConfig.json");
    // The same check that ran on the house description, now on the generated layout, so a
    // difference between the two shows up.
    expectRecordsMatchLayout(replace, layout);
    for (const auto& list : {"ClearConfig", "ReplaceConfig"})
        for (const auto& record : replace[list]["item"])
            for (const auto& look : record["replaceItems"]) {
                const std::string name = look;
                // PNG, or JPEG for an opaque look where that is smaller: the sprite cache takes either.
                auto picture = [](const std::string& path) {
                    return fs::exists(kPackaged / (path + ".png")) || fs::exists(kPackaged / (path + ".jpg"));
                };
                // Each look needs two pictures, one under Images/ and one under the layout's own
                // prefix, and having one does not excuse the other.
                EXPECT_TRUE(picture("Images/" + name)) << "no sprite Images/" << name;
                EXPECT_TRUE(picture(layout.imagePrefix + name)) << "no sprite " << layout.imagePrefix << name;
            }
    const json tasks = load(kResources / "Config/TaskConfig.json");
    // Task icons are accepted only as PNG, unlike the looks above, which may also be JPEG.
    for (const auto& day : tasks["TaskList"])
        for (const auto& series : day["day_Task"])
            for (const auto& task : series["taskSeries"])
                EXPECT_TRUE(
                    fs::exists(kPackaged / ("TaskIcon/" + task["taskIconName"].get<std::string>() + ".png")))
                    << "no icon for task " << task["taskID"];
    // Covers every row, music and effects alike, and looks for the clip by resourceName; the row's
    // name appears only in the message.
    for (const auto& row : load(kResources / "Config/audioData.json"))
        EXPECT_TRUE(fs::exists(kPackaged / ("Audio/" + row["resourceName"].get<std::string>() + ".wav")))
            << "no clip for sound " << row["name"];

    const json characters = load(kSourceRoot / "tools/artgen/data/characters.json");
    for (const auto& character : characters["characters"]) {
        const fs::path file = kPackaged / (character["skeleton"].get<std::string>() + ".json");
        // Reports the missing skeleton and moves on, so the remaining characters are still checked
        // and no lookup is made in a discarded document.
        if (!fs::exists(file)) {
            ADD_FAILURE() << "no skeleton " << file;
            continue;
        }
        const json skeleton = load(file);
        // Looks in the skeleton itself, whereas the action data test relies on the names listed in
        // the character description.
        for (const auto& [name, user] : animationsUsedByData())
            EXPECT_TRUE(skeleton["animations"].contains(name))
                << user << ": " << file << " has no animation " << name;
    }
}

} // namespace
