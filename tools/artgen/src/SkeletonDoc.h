#pragma once
#include "FileOut.h"

#include "CairoHandles.h"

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
    void addAttachment(const std::string& slot, const std::string& name, SurfacePtr picture, double x,
                       double y, double rotation, double width, double height);
    Animation& animation(const std::string& name, double durationSeconds);

    // The value of a timeline at time t by the runtime's rules (linear; the end values outside the keys).
    static void valueAt(const std::vector<Key>& keys, double t, double& a, double& b);

    // Writes packaged/<jsonPath>.json and every picture at packaged/<images prefix><attachment>.png.
    void write(const FileOut& out, const std::string& jsonPath) const;
    // Draws the pose at time t; the skeleton origin goes to (ox, oy) of the cairo space (y down), scaled.
    void draw(cairo_t* cr, const std::string& anim, double t, double ox, double oy, double scale) const;
    // A row of frames across one loop of the animation. groundSpeed > 0 (skeleton units per second) draws
    // floor marks under each frame that scroll back at that speed, so planted feet can be checked.
    SurfacePtr strip(const std::string& anim, int frames, int cellWidth, int cellHeight, double scale,
                     double originY, double groundSpeed = 0) const;
    // Origin of a bone in skeleton space (y up) at time t of an animation; false when there is no such bone.
    bool boneOrigin(const std::string& anim, double t, const std::string& bone, double& x, double& y) const;
    // Box around the visible pixels of every picture drawn at time t (skeleton space, y up); false when
    // nothing is drawn.
    bool drawnBounds(const std::string& anim, double t, double& minX, double& minY, double& maxX,
                     double& maxY) const;
    std::vector<std::string> animationNames() const;
    // Length of an animation in seconds; 0 when there is none of that name.
    double duration(const std::string& anim) const;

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
        SurfacePtr picture;
        double x, y, rotation, width, height;
    };
    const Animation* find(const std::string& anim) const;
    // World matrix of every bone at time t (skeleton space, y up).
    std::map<std::string, cairo_matrix_t> pose(const Animation* an, double t) const;
    // The attachment each slot shows at time t and its alpha; calls visit(slot, attachment, alpha).
    template <class Visit>
    void forEachShown(const Animation* an, double t, const std::map<std::string, cairo_matrix_t>& world,
                      Visit visit) const;

    std::string prefix;
    double width, height;
    std::vector<Bone> bones;
    std::vector<Slot> slots;
    std::vector<Attachment> attachments;
    std::vector<std::pair<std::string, Animation>> animations;
};

} // namespace artgen
