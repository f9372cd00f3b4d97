#pragma once
#include "FileOut.h"

#include <cairo.h>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace artgen {

// Skeleton data in our JSON shape (see README), with the pictures of its attachments, and a small
// evaluator of the same rules the game's runtime follows, to draw frame strips for review.
class SkeletonDoc {
public:
    struct Key {
        double time;
        double a, b; // angle; or x, y
    };
    struct NameKey {
        double time;
        std::string value; // attachment name ("" hides) or colour RRGGBBAA
    };
    struct Animation {
        double duration = 1;
        std::map<std::string, std::vector<Key>> rotate, translate, scale;
        std::map<std::string, std::vector<NameKey>> attachment, color;
    };

    SkeletonDoc(std::string imagesPrefix, double width, double height);
    ~SkeletonDoc();
    SkeletonDoc(const SkeletonDoc&) = delete;
    SkeletonDoc& operator=(const SkeletonDoc&) = delete;

    void addBone(const std::string& name, const std::string& parent, double x, double y, double rotation = 0,
                 double scaleX = 1, double scaleY = 1, double length = 0);
    void addSlot(const std::string& name, const std::string& bone, const std::string& attachment,
                 const std::string& color = "FFFFFFFF");
    // Takes ownership of the picture; it is stretched to width x height (skeleton units, y up) centred at (x,
    // y).
    void addAttachment(const std::string& slot, const std::string& name, cairo_surface_t* picture, double x,
                       double y, double rotation, double width, double height);
    Animation& animation(const std::string& name, double durationSeconds);

    // Writes packaged/<jsonPath>.json and every picture at packaged/<images prefix><attachment>.png.
    void write(const FileOut& out, const std::string& jsonPath) const;
    // Draws the pose at time t; the skeleton origin goes to (ox, oy) of the cairo space (y down), scaled.
    void draw(cairo_t* cr, const std::string& anim, double t, double ox, double oy, double scale) const;
    // A row of frames across one loop of the animation.
    cairo_surface_t* strip(const std::string& anim, int frames, int cellWidth, int cellHeight, double scale,
                           double originY) const;
    std::vector<std::string> animationNames() const;

private:
    struct Bone {
        std::string name, parent;
        double x, y, rotation, scaleX, scaleY, length;
    };
    struct Slot {
        std::string name, bone, attachment, color;
    };
    struct Attachment {
        std::string slot, name;
        cairo_surface_t* picture;
        double x, y, rotation, width, height;
    };
    std::string prefix;
    double width, height;
    std::vector<Bone> bones;
    std::vector<Slot> slots;
    std::vector<Attachment> attachments;
    std::vector<std::pair<std::string, Animation>> animations;
};

} // namespace artgen
