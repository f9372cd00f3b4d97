/*
 * Turns skeleton JSON into a SkeletonData and shares it through a cache keyed by path. On a cache
 * miss, load reads the text and hands it to parse, which fills bones, then slots, then skins and
 * animations; the order matters because later sections name entries of earlier ones and are stored
 * with their indices. The helpers report bad data by throwing, and parse turns that into a warning
 * and a null result, so callers never get a half-filled object. Pictures are not touched while
 * parsing; texture fetches them by path on request.
 */
#include "platform/skeleton/SkeletonData.h"

#include "platform/core/Log.h"
#include "platform/core/Resources.h"
#include "platform/render/Texture.h"
#include "platform/ui/SpriteCache.h"

#include <nlohmann/json.hpp>

#include <map>
#include <optional>
#include <stdexcept>

namespace engine {
namespace {

using nlohmann::json;

// A structural fault of the data; caught in parse and turned into the one log line.
struct DataError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// An absent key and an explicit null both give the fallback, but a value of another kind, such as
// "12" in quotes, throws instead of being converted.
float number(const json& object, const char* key, float fallback) {
    auto it = object.find(key);
    if (it == object.end() || it->is_null()) return fallback;
    if (!it->is_number()) throw DataError(std::string("\"") + key + "\" is not a number");
    return it->get<float>();
}

// The result refers either into object or to fallback itself, so the fallback must outlive its
// use. An absent or null section reads as an empty one, which the loops in parse pass over.
const json& member(const json& object, const char* key, json::value_t type, const json& fallback) {
    auto it = object.find(key);
    if (it == object.end() || it->is_null()) return fallback;
    if (it->type() != type) throw DataError(std::string("\"") + key + "\" has the wrong type");
    return *it;
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// "RRGGBBAA" or "RRGGBB".
Color parseColor(const json& value) {
    if (!value.is_string()) throw DataError("a colour is not a text");
    const std::string& s = value.get_ref<const std::string&>();
    // This check also ensures an even length, so s[i + 1] in the loop stays inside the text.
    if (s.size() != 8 && s.size() != 6) throw DataError("colour \"" + s + "\" is not RRGGBBAA");
    // Alpha stays 255 unless a fourth pair overwrites it: "FF8000" gives 255, 128, 0, 255 and
    // "FF800080" gives 255, 128, 0, 128.
    int channels[4] = {255, 255, 255, 255};
    for (size_t i = 0; i < s.size(); i += 2) {
        int hi = hexDigit(s[i]), lo = hexDigit(s[i + 1]);
        if (hi < 0 || lo < 0) throw DataError("colour \"" + s + "\" is not RRGGBBAA");
        channels[i / 2] = hi * 16 + lo;
    }
    return Color::rgba8(channels[0], channels[1], channels[2], channels[3]);
}

// Unlike number and member this has no fallback: absent, null and non-text values all throw. The
// reference points into object and is valid only while that JSON lives.
const std::string& text(const json& object, const char* key) {
    auto it = object.find(key);
    if (it == object.end() || !it->is_string()) throw DataError(std::string("\"") + key + "\" is missing");
    return it->get_ref<const std::string&>();
}

// Index maps the names read so far to their places in bones, so a parent resolves only when it is
// listed earlier. For "root", "hip" and "leg", each the child of the one before, the parents
// become -1, 0 and 1. As a parent's index is lower than its child's, a front-to-back walk meets
// parents first and cycles cannot occur.
std::vector<SkeletonData::Bone> parseBones(const json& list) {
    std::vector<SkeletonData::Bone> bones;
    std::map<std::string, int, std::less<>> index;
    for (const json& b : list) {
        if (!b.is_object()) throw DataError("a bone is not an object");
        SkeletonData::Bone bone;
        bone.name = text(b, "name");
        if (index.count(bone.name)) throw DataError("bone \"" + bone.name + "\" is listed twice");
        if (auto it = b.find("parent"); it != b.end() && !it->is_null()) {
            if (!it->is_string()) throw DataError("the parent of bone \"" + bone.name + "\" is not a name");
            auto p = index.find(it->get_ref<const std::string&>());
            if (p == index.end())
                throw DataError("bone \"" + bone.name + "\" comes before its parent or has an unknown one");
            bone.parent = p->second;
        }
        bone.position = {number(b, "x", 0), number(b, "y", 0)};
        bone.rotationDegrees = number(b, "rotation", 0);
        bone.scale = {number(b, "scaleX", 1), number(b, "scaleY", 1)};
        bone.length = number(b, "length", 0);
        // Must come before the push_back: here bones.size() is still this bone's index, and the
        // name has not yet been moved away.
        index.emplace(bone.name, int(bones.size()));
        bones.push_back(std::move(bone));
    }
    return bones;
}

} // namespace

// An index out of range gives null just as an unknown name does, so the -1 from findSlot can be
// passed straight in. The pointer refers into the skin's map and must not outlive it.
const SkeletonData::Attachment* SkeletonData::Skin::find(int slot, std::string_view attachment) const {
    if (slot < 0 || size_t(slot) >= slots.size()) return nullptr;
    const auto& m = slots[size_t(slot)];
    auto it = m.find(attachment);
    return it == m.end() ? nullptr : &it->second;
}

std::shared_ptr<SkeletonData> SkeletonData::parse(std::string_view jsonText, std::string_view name) {
    // The false turns off exceptions, so broken text comes back as a discarded value; this call
    // stands outside the try block below.
    json root = json::parse(jsonText, nullptr, false);
    if (root.is_discarded() || !root.is_object()) {
        Log::warning("SKELETON", std::string(name) + ": not a JSON object; re-export the skeleton");
        return nullptr;
    }
    auto data = std::make_shared<SkeletonData>();
    data->name_ = std::string(name);
    try {
        // Static because member returns them by reference and the loops below iterate them after
        // that call has ended.
        static const json emptyObject = json::object(), emptyArray = json::array();
        const json& info = member(root, "skeleton", json::value_t::object, emptyObject);
        // The prefix has to be known before the skins are read, where it is joined into each
        // picturePath.
        if (auto it = info.find("images"); it != info.end() && it->is_string())
            data->imagesPrefix_ = it->get<std::string>();
        data->size_ = {number(info, "width", 0), number(info, "height", 0)};

        // Bones are the one section that must be present, though the list may be empty; the other
        // sections may be left out.
        auto bonesIt = root.find("bones");
        if (bonesIt == root.end() || !bonesIt->is_array()) throw DataError("\"bones\" is missing");
        data->bones_ = parseBones(*bonesIt);

        for (const json& s : member(root, "slots", json::value_t::array, emptyArray)) {
            if (!s.is_object()) throw DataError("a slot is not an object");
            Slot slot;
            slot.name = text(s, "name");
            // FindSlot sees only the slots stored so far, which is enough to catch a repeat. Names
            // must be unique because skins and animations refer to slots by name.
            if (data->findSlot(slot.name) >= 0) throw DataError("slot \"" + slot.name + "\" is listed twice");
            slot.bone = data->findBone(text(s, "bone"));
            if (slot.bone < 0) throw DataError("slot \"" + slot.name + "\" names an unknown bone");
            if (auto it = s.find("attachment"); it != s.end() && it->is_string())
                slot.attachment = it->get<std::string>();
            if (auto it = s.find("color"); it != s.end() && !it->is_null()) slot.color = parseColor(*it);
            data->slots_.push_back(std::move(slot));
        }

        // The JSON library keeps object members sorted by key, so skins_ ends up in name order,
        // not in the order of the text.
        for (const auto& [skinName, slots] :
             member(root, "skins", json::value_t::object, emptyObject).items()) {
            if (!slots.is_object()) throw DataError("skin \"" + skinName + "\" is not an object");
            Skin skin;
            skin.name = skinName;
            // One map per slot, empty where the skin has nothing, so a slot index fits every skin.
            // This relies on slots_ being complete by now.
            skin.slots.resize(data->slots_.size());
            for (const auto& [slotName, attachments] : slots.items()) {
                int slot = data->findSlot(slotName);
                if (slot < 0)
                    throw DataError(std::string("skin \"")
                                        .append(skinName)
                                        .append("\" names an unknown slot \"")
                                        .append(slotName)
                                        .append("\""));
                if (!attachments.is_object())
                    throw DataError("slot \"" + slotName + "\" of a skin is not an object");
                for (const auto& [attachmentName, a] : attachments.items()) {
                    if (!a.is_object())
                        throw DataError("attachment \"" + attachmentName + "\" is not an object");
                    Attachment attachment;
                    attachment.name = attachmentName;
                    // The key names the picture too unless "path" replaces it: prefix
                    // "Skeleton/mira/", key "hand" and path "hand_open" give
                    // "Skeleton/mira/hand_open", while the attachment is still looked up as
                    // "hand".
                    std::string picture = attachmentName;
                    if (auto it = a.find("path"); it != a.end() && it->is_string())
                        picture = it->get<std::string>();
                    attachment.picturePath = data->imagesPrefix_ + picture;
                    attachment.position = {number(a, "x", 0), number(a, "y", 0)};
                    attachment.rotationDegrees = number(a, "rotation", 0);
                    attachment.size = {number(a, "width", 0), number(a, "height", 0)};
                    skin.slots[size_t(slot)].emplace(attachmentName, std::move(attachment));
                }
            }
            data->skins_.push_back(std::move(skin));
        }

        for (const auto& [animName, anim] :
             member(root, "animations", json::value_t::object, emptyObject).items()) {
            if (!anim.is_object()) throw DataError("animation \"" + animName + "\" is not an object");
            // Latest key time over all bone and slot timelines of this animation. Keys at 0, 0.5
            // and 1.2 leave 1.2; with no keys it stays 0. Keys must take their time through
            // keyTime, or they would not count towards the default duration.
            float lastKey = 0;
            auto keyTime = [&lastKey](const json& k) {
                if (!k.is_object()) throw DataError("a key is not an object");
                float t = number(k, "time", 0);
                lastKey = std::max(lastKey, t);
                return t;
            };
            std::vector<Animation::BoneTimeline> boneTimelines;
            for (const auto& [boneName, timelines] :
                 member(anim, "bones", json::value_t::object, emptyObject).items()) {
                Animation::BoneTimeline timeline;
                timeline.bone = data->findBone(boneName);
                if (timeline.bone < 0)
                    throw DataError(std::string("animation \"")
                                        .append(animName)
                                        .append("\" keys an unknown bone \"")
                                        .append(boneName)
                                        .append("\""));
                if (!timelines.is_object())
                    throw DataError("bone keys of \"" + boneName + "\" are not an object");
                for (const json& k : member(timelines, "rotate", json::value_t::array, emptyArray))
                    timeline.rotate.push_back({keyTime(k), number(k, "angle", 0)});
                for (const json& k : member(timelines, "translate", json::value_t::array, emptyArray))
                    timeline.translate.push_back({keyTime(k), {number(k, "x", 0), number(k, "y", 0)}});
                // A left-out axis reads as 1, like a bone's own scaleX and scaleY, where translate
                // uses 0.
                for (const json& k : member(timelines, "scale", json::value_t::array, emptyArray))
                    timeline.scale.push_back({keyTime(k), {number(k, "x", 1), number(k, "y", 1)}});
                boneTimelines.push_back(std::move(timeline));
            }
            std::vector<Animation::SlotTimeline> slotTimelines;
            for (const auto& [slotName, timelines] :
                 member(anim, "slots", json::value_t::object, emptyObject).items()) {
                Animation::SlotTimeline timeline;
                timeline.slot = data->findSlot(slotName);
                if (timeline.slot < 0)
                    throw DataError(std::string("animation \"")
                                        .append(animName)
                                        .append("\" keys an unknown slot \"")
                                        .append(slotName)
                                        .append("\""));
                if (!timelines.is_object())
                    throw DataError("slot keys of \"" + slotName + "\" are not an object");
                for (const json& k : member(timelines, "attachment", json::value_t::array, emptyArray)) {
                    // The name stays nullopt when it is absent, null or not a text, which keeps
                    // such a key distinct from one with an empty name.
                    Animation::AttachmentKey key{keyTime(k), std::nullopt};
                    if (auto it = k.find("name"); it != k.end() && it->is_string())
                        key.name = it->get<std::string>();
                    timeline.attachment.push_back(std::move(key));
                }
                // A slot may omit its color, but a color key may not: the null passed in its place
                // makes parseColor throw, which rejects the whole skeleton.
                for (const json& k : member(timelines, "color", json::value_t::array, emptyArray))
                    timeline.color.push_back(
                        {keyTime(k), parseColor(k.contains("color") ? k["color"] : json())});
                slotTimelines.push_back(std::move(timeline));
            }
            // Without a stated duration the animation lasts until its last key.
            float duration = number(anim, "duration", lastKey);
            data->animations_.emplace_back(animName, duration, std::move(boneTimelines),
                                           std::move(slotTimelines));
        }
    } catch (const std::exception& e) {
        // Catching std::exception covers the JSON library's own errors as well as DataError. The
        // partly filled data is freed on return.
        Log::warning("SKELETON", std::string(name) + ": " + e.what() + "; fix the skeleton data");
        return nullptr;
    }
    return data;
}

namespace {
std::map<std::string, std::shared_ptr<const SkeletonData>, std::less<>>& cache() {
    static std::map<std::string, std::shared_ptr<const SkeletonData>, std::less<>> loaded;
    return loaded;
}
} // namespace

// A stored null counts as a hit, so a resource repaired after a failed load is picked up only
// after clearCache. The cache has no lock, so calls to load and clearCache must not overlap across
// threads.
std::shared_ptr<const SkeletonData> SkeletonData::load(std::string_view path) {
    auto& loaded = cache();
    if (auto it = loaded.find(path); it != loaded.end()) return it->second;
    std::shared_ptr<const SkeletonData> data;
    if (auto text = Resources::loadText(path))
        data = parse(*text, path);
    else
        Log::warning("SKELETON",
                     "no skeleton data at \"" + std::string(path) + "\"; check the resource path");
    // Failures are kept as well, so a bad path logs once.
    loaded.emplace(std::string(path), data);
    return data;
}

// Drops only the cache's own references: data held elsewhere lives on, and a later load of the
// same path builds a separate object.
void SkeletonData::clearCache() {
    cache().clear();
}

// Gives the index that slots and timelines store. The comparison is exact, case included, and
// parse refuses repeated names, so the first match is the only one.
int SkeletonData::findBone(std::string_view name) const {
    for (size_t i = 0; i < bones_.size(); ++i)
        if (bones_[i].name == name) return int(i);
    return -1;
}

int SkeletonData::findSlot(std::string_view name) const {
    for (size_t i = 0; i < slots_.size(); ++i)
        if (slots_[i].name == name) return int(i);
    return -1;
}

// The pointer refers into skins_, so whoever keeps it must also keep this SkeletonData alive.
const SkeletonData::Skin* SkeletonData::findSkin(std::string_view name) const {
    for (const Skin& s : skins_)
        if (s.name == name) return &s;
    return nullptr;
}

const Animation* SkeletonData::findAnimation(std::string_view name) const {
    for (const Animation& a : animations_)
        if (a.name() == name) return &a;
    return nullptr;
}

// Keyed by picture path, not by attachment: skins that share a picture share one texture and one
// warning, which names the attachment that asked first. Although const, it fills textures_, so
// calls on the same data must not overlap across threads.
std::shared_ptr<Texture> SkeletonData::texture(const Attachment& attachment) const {
    if (auto it = textures_.find(attachment.picturePath); it != textures_.end()) return it->second;
    std::shared_ptr<Texture> texture;
    if (SpriteCache::exists(attachment.picturePath))
        texture = SpriteCache::loadTexture(attachment.picturePath); // logs itself when unreadable
    else
        Log::warning("SKELETON", name_ + ": no picture \"" + attachment.picturePath + "\" for attachment \"" +
                                     attachment.name + "\"; add it to the packaged pictures or fix the skin");
    textures_.emplace(attachment.picturePath, texture);
    return texture;
}

} // namespace engine
