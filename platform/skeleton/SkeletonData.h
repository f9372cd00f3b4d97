#pragma once
#include "platform/core/Math.h"
#include "platform/skeleton/Animation.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Texture;

// The shared, read-only part of a skeleton: bones with their setup pose, slots, skins with their
// attachments and the animations, as written by the art pipeline. Units are skeleton units, y up,
// angles in degrees counter-clockwise.
class SkeletonData {
public:
    struct Bone {
        std::string name;
        int parent = -1; // index of an earlier bone; -1 for a root
        Vec2 position;
        float rotationDegrees = 0;
        Vec2 scale{1, 1};
        float length = 0;
    };
    struct Slot {
        std::string name;
        int bone = 0;
        std::string attachment; // shown in the setup pose; empty: none
        Color color;
    };
    // A picture stretched to size, centred at position in its bone's frame and turned by rotationDegrees.
    struct Attachment {
        std::string name;
        std::string picturePath; // resource path without extension: images prefix + ("path" or name)
        Vec2 position;
        float rotationDegrees = 0;
        Vec2 size;
    };
    struct Skin {
        std::string name;
        // Per slot index: attachment name -> attachment.
        std::vector<std::map<std::string, Attachment, std::less<>>> slots;
        const Attachment* find(int slot, std::string_view attachment) const;
    };

    // The data of a packaged resource ("Skeleton/mira"), parsed on first use and kept; null (logged once)
    // when the resource is missing or malformed.
    static std::shared_ptr<const SkeletonData> load(std::string_view path);
    // Parses JSON text; name is for the log. Null and one log line when malformed.
    static std::shared_ptr<SkeletonData> parse(std::string_view json, std::string_view name);
    // Forgets every loaded resource (tests, content reloads).
    static void clearCache();

    const std::string& name() const { return name_; }
    // Prefix of the attachment pictures' resource paths ("Skeleton/mira/").
    const std::string& imagesPrefix() const { return imagesPrefix_; }
    // Nominal size of the drawing in skeleton units.
    Vec2 size() const { return size_; }

    const std::vector<Bone>& bones() const { return bones_; }
    const std::vector<Slot>& slots() const { return slots_; }
    const std::vector<Skin>& skins() const { return skins_; }
    const std::vector<Animation>& animations() const { return animations_; }
    // Index or -1.
    int findBone(std::string_view name) const;
    int findSlot(std::string_view name) const;
    const Skin* findSkin(std::string_view name) const;
    const Animation* findAnimation(std::string_view name) const;

    // The attachment's picture, loaded on first use and kept; null when it is missing (logged once per
    // picture for this data).
    std::shared_ptr<Texture> texture(const Attachment& attachment) const;

private:
    std::string name_;
    std::string imagesPrefix_;
    Vec2 size_;
    std::vector<Bone> bones_;
    std::vector<Slot> slots_;
    std::vector<Skin> skins_;
    std::vector<Animation> animations_;
    // Filled lazily from draw calls; misses are kept too so a missing picture logs once.
    mutable std::map<std::string, std::shared_ptr<Texture>, std::less<>> textures_;
};

} // namespace engine
