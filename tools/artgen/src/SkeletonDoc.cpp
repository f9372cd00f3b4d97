/*
 * Collects bones, slots, pictures and animations, then either writes them out as JSON and pictures
 * or evaluates them for drawing and measuring. Evaluation has two stages: pose() turns the bones
 * into matrices at a time t, and forEachShown() picks the pictures visible on them, so draw() and
 * drawnBounds() agree on what is shown. The order of the calls that fill the document matters:
 * parents come before their children, and slots added later paint over earlier ones. An unknown
 * animation name yields the setup pose.
 */
#include "SkeletonDoc.h"

#include "Painter.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace artgen {

using nlohmann::ordered_json;

namespace {
double round3(double v) {
    return std::round(v * 1000.0) / 1000.0;
}

// Linear between keys; before the first key the first value, after the last the last.
void sample(const std::vector<SkeletonDoc::Key>& keys, double t, double& a, double& b) {
    // Without keys a and b stay as the caller set them, which is why pose() starts offsets at 0
    // and scale factors at 1.
    if (keys.empty()) return;
    if (t <= keys.front().time) {
        a = keys.front().a;
        b = keys.front().b;
        return;
    }
    // Keys must be in ascending time. Keys of value 0 at 0 s and 10 at 1 s give 2.5 at t = 0.25.
    for (size_t i = 1; i < keys.size(); ++i)
        if (t < keys[i].time) {
            const auto& k0 = keys[i - 1];
            const auto& k1 = keys[i];
            const double u = (t - k0.time) / std::max(1e-9, k1.time - k0.time);
            a = k0.a + (k1.a - k0.a) * u;
            b = k0.b + (k1.b - k0.b) * u;
            return;
        }
    a = keys.back().a;
    b = keys.back().b;
}

// The last key at or before t wins, with a tiny tolerance so rounding in t does not miss a key.
// Before the first key the fallback holds, unlike sample(), which already takes the first key's
// value there.
std::string stepValue(const std::vector<SkeletonDoc::NameKey>& keys, double t, const std::string& fallback) {
    std::string v = fallback;
    for (const auto& k : keys)
        if (k.time <= t + 1e-9) v = k.value;
    return v;
}

// The last two of eight hex digits are the alpha: FFFFFF80 gives 128/255, about 0.5. A text of
// another length counts as opaque.
double alphaOf(const std::string& rgba) {
    if (rgba.size() != 8) return 1;
    return std::stoul(rgba.substr(6, 2), nullptr, 16) / 255.0;
}
// Only alpha is interpolated; from FF at 0 s to 00 at 1 s it is 0.75 at t = 0.25. The setup colour
// counts only when there are no keys.
double alphaAt(const std::vector<SkeletonDoc::NameKey>& keys, double t, const std::string& setup) {
    if (keys.empty()) return alphaOf(setup);
    if (t <= keys.front().time) return alphaOf(keys.front().value);
    for (size_t i = 1; i < keys.size(); ++i)
        if (t < keys[i].time) {
            const double u = (t - keys[i - 1].time) / std::max(1e-9, keys[i].time - keys[i - 1].time);
            return alphaOf(keys[i - 1].value) + (alphaOf(keys[i].value) - alphaOf(keys[i - 1].value)) * u;
        }
    return alphaOf(keys.back().value);
}
// Box around the pixels of a picture that are not transparent, as fractions of its size measured from its
// centre (x right, y up); false when it is blank.
bool opaqueBox(cairo_surface_t* picture, double& left, double& top, double& right, double& bottom) {
    // Cairo may still hold pending drawing; the flush makes the pixel memory current before it is
    // read directly.
    cairo_surface_flush(picture);
    const int w = cairo_image_surface_get_width(picture), h = cairo_image_surface_get_height(picture);
    // The stride is in bytes and may exceed four per pixel, so rows are found through it and not
    // through the width.
    const int stride = cairo_image_surface_get_stride(picture);
    const unsigned char* data = cairo_image_surface_get_data(picture);
    int x0 = w, y0 = h, x1 = -1, y1 = -1;
    for (int y = 0; y < h; ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(data + static_cast<ptrdiff_t>(y) * stride);
        // Takes 32-bit pixels with alpha in the top byte. Alpha up to 8 of 255 counts as blank, so
        // a faint fringe does not widen the box.
        for (int x = 0; x < w; ++x)
            if ((row[x] >> 24) > 8) {
                x0 = std::min(x0, x);
                x1 = std::max(x1, x);
                y0 = std::min(y0, y);
                y1 = std::max(y1, y);
            }
    }
    if (x1 < 0) return false;
    left = static_cast<double>(x0) / w - 0.5;
    // The + 1 takes the far edge of the last pixel: columns 2 to 6 of a picture 10 wide give left
    // -0.3 and right 0.2.
    right = static_cast<double>(x1 + 1) / w - 0.5;
    top = 0.5 - static_cast<double>(y0) / h;
    bottom = 0.5 - static_cast<double>(y1 + 1) / h;
    return true;
}
} // namespace

// The prefix is joined to attachment names with no separator, so a folder needs its trailing
// slash.
SkeletonDoc::SkeletonDoc(std::string imagesPrefix, double w, double h)
    : prefix(std::move(imagesPrefix)), width(w), height(h) {}

SkeletonDoc::~SkeletonDoc() = default;

// Add a parent before its children: pose() goes through the bones once, in this order, and treats
// a bone whose parent has no matrix yet as a root.
void SkeletonDoc::addBone(const std::string& name, const std::string& parent, double x, double y,
                          double rotation, double scaleX, double scaleY, double length) {
    bones.push_back({name, parent, x, y, rotation, scaleX, scaleY, length});
}

void SkeletonDoc::addSlot(const std::string& name, const std::string& bone, const std::string& attachment,
                          const std::string& color) {
    slots.push_back({name, bone, attachment, color});
}

// The name also becomes the picture's file name under the prefix, so two slots using one name
// write to the same path.
void SkeletonDoc::addAttachment(const std::string& slot, const std::string& name, SurfacePtr picture,
                                double x, double y, double rotation, double w, double h) {
    attachments.push_back({slot, name, std::move(picture), x, y, rotation, w, h});
}

// The reference points into a vector that the next call may reallocate, so finish filling one
// animation before starting another.
SkeletonDoc::Animation& SkeletonDoc::animation(const std::string& name, double durationSeconds) {
    animations.push_back({name, Animation{}});
    animations.back().second.duration = durationSeconds;
    return animations.back().second;
}

std::vector<std::string> SkeletonDoc::animationNames() const {
    std::vector<std::string> names;
    for (const auto& [n, a] : animations)
        names.push_back(n);
    return names;
}

double SkeletonDoc::duration(const std::string& anim) const {
    const Animation* an = find(anim);
    return an ? an->duration : 0;
}

// The ordered JSON type keeps insertion order, so the output follows the order in which bones,
// slots and animations were added.
void SkeletonDoc::write(const FileOut& out, const std::string& jsonPath) const {
    ordered_json doc;
    doc["skeleton"] = {{"images", prefix}, {"width", width}, {"height", height}};
    ordered_json jb = ordered_json::array();
    for (const Bone& b : bones) {
        ordered_json j;
        j["name"] = b.name;
        if (!b.parent.empty()) j["parent"] = b.parent;
        j["x"] = round3(b.x);
        j["y"] = round3(b.y);
        j["rotation"] = round3(b.rotation);
        j["scaleX"] = round3(b.scaleX);
        j["scaleY"] = round3(b.scaleY);
        j["length"] = round3(b.length);
        jb.push_back(j);
    }
    doc["bones"] = jb;
    ordered_json js = ordered_json::array();
    for (const Slot& s : slots) {
        ordered_json j = {{"name", s.name}, {"bone", s.bone}};
        if (!s.attachment.empty()) j["attachment"] = s.attachment;
        j["color"] = s.color;
        js.push_back(j);
    }
    doc["slots"] = js;
    ordered_json skin = ordered_json::object();
    // Gives each slot an entry up front, so the skin lists them in slot order, including those
    // without pictures.
    for (const Slot& s : slots)
        skin[s.name] = ordered_json::object();
    for (const Attachment& a : attachments)
        skin[a.slot][a.name] = {{"x", round3(a.x)},
                                {"y", round3(a.y)},
                                {"rotation", round3(a.rotation)},
                                {"width", round3(a.width)},
                                {"height", round3(a.height)}};
    doc["skins"] = {{"default", skin}};
    ordered_json ja = ordered_json::object();
    for (const auto& [name, an] : animations) {
        ordered_json j;
        j["duration"] = round3(an.duration);
        ordered_json jbones = ordered_json::object();
        // Angle timelines store their value in a alone; b is dropped for them.
        auto keysOf = [&](const std::vector<Key>& keys, bool angle) {
            ordered_json arr = ordered_json::array();
            for (const Key& k : keys) {
                if (angle)
                    arr.push_back({{"time", round3(k.time)}, {"angle", round3(k.a)}});
                else
                    arr.push_back({{"time", round3(k.time)}, {"x", round3(k.a)}, {"y", round3(k.b)}});
            }
            return arr;
        };
        // Going through the bones, not the timeline maps, puts the tracks in skeleton order and
        // leaves out tracks whose name is no bone.
        for (const Bone& b : bones) {
            ordered_json tb = ordered_json::object();
            if (an.rotate.count(b.name)) tb["rotate"] = keysOf(an.rotate.at(b.name), true);
            if (an.translate.count(b.name)) tb["translate"] = keysOf(an.translate.at(b.name), false);
            if (an.scale.count(b.name)) tb["scale"] = keysOf(an.scale.at(b.name), false);
            if (!tb.empty()) jbones[b.name] = tb;
        }
        if (!jbones.empty()) j["bones"] = jbones;
        ordered_json jslots = ordered_json::object();
        for (const Slot& s : slots) {
            ordered_json ts = ordered_json::object();
            if (an.attachment.count(s.name)) {
                ordered_json arr = ordered_json::array();
                // An empty name is written as null, the form that hides the slot from that time
                // on.
                for (const NameKey& k : an.attachment.at(s.name)) {
                    if (k.value.empty())
                        arr.push_back({{"time", round3(k.time)}, {"name", nullptr}});
                    else
                        arr.push_back({{"time", round3(k.time)}, {"name", k.value}});
                }
                ts["attachment"] = arr;
            }
            if (an.color.count(s.name)) {
                ordered_json arr = ordered_json::array();
                for (const NameKey& k : an.color.at(s.name))
                    arr.push_back({{"time", round3(k.time)}, {"color", k.value}});
                ts["color"] = arr;
            }
            if (!ts.empty()) jslots[s.name] = ts;
        }
        if (!jslots.empty()) j["slots"] = jslots;
        // A later animation of the same name replaces the earlier one here, which matches the
        // choice find() makes.
        ja[name] = j;
    }
    doc["animations"] = ja;
    out.writeJson("packaged/" + jsonPath + ".json", doc);
    for (const Attachment& a : attachments)
        out.writePicture("packaged/" + prefix + a.name, a.picture.get());
}

void SkeletonDoc::valueAt(const std::vector<Key>& keys, double t, double& a, double& b) {
    sample(keys, t, a, b);
}

// Does not stop at the first hit, so the last animation of a repeated name wins. The null for an
// unknown name is what pose() and forEachShown() take as the setup pose.
const SkeletonDoc::Animation* SkeletonDoc::find(const std::string& anim) const {
    const Animation* an = nullptr;
    for (const auto& [n, a] : animations)
        if (n == anim) an = &a;
    return an;
}

// Keys are relative to the setup pose: angles and offsets are added, scales multiplied. A bone set
// to 30 degrees with a key of 15 stands at 45.
std::map<std::string, cairo_matrix_t> SkeletonDoc::pose(const Animation* an, double t) const {
    std::map<std::string, cairo_matrix_t> world;
    for (const Bone& b : bones) {
        double x = b.x, y = b.y, rot = b.rotation, sx = b.scaleX, sy = b.scaleY;
        if (an) {
            double da = 0, dummy = 0;
            if (an->rotate.count(b.name)) {
                sample(an->rotate.at(b.name), t, da, dummy);
                rot += da;
            }
            double tx = 0, ty = 0;
            if (an->translate.count(b.name)) {
                sample(an->translate.at(b.name), t, tx, ty);
                x += tx;
                y += ty;
            }
            double kx = 1, ky = 1;
            if (an->scale.count(b.name)) {
                sample(an->scale.at(b.name), t, kx, ky);
                sx *= kx;
                sy *= ky;
            }
        }
        cairo_matrix_t local;
        // Each later cairo call acts earlier on a point: it is scaled, then turned, then moved.
        // With scaleX 2, rotation 90 and x 10, the point (1, 0) becomes (2, 0), then (0, 2), then
        // (10, 2).
        cairo_matrix_init_translate(&local, x, y);
        cairo_matrix_rotate(&local, rot * M_PI / 180.0);
        cairo_matrix_scale(&local, sx, sy);
        if (!b.parent.empty() && world.count(b.parent)) {
            cairo_matrix_t m;
            // Applies the local matrix first and the parent's second; swapped, a child would not
            // follow its parent's rotation and scale.
            cairo_matrix_multiply(&m, &local, &world[b.parent]);
            world[b.name] = m;
        } else {
            world[b.name] = local;
        }
    }
    return world;
}

// Visits slots in the order they were added, back to front. A slot is skipped when its name is
// empty, its alpha is zero or its bone is unknown.
template <class Visit>
void SkeletonDoc::forEachShown(const Animation* an, double t,
                               const std::map<std::string, cairo_matrix_t>& world, Visit visit) const {
    for (const Slot& s : slots) {
        std::string att = s.attachment;
        double alpha = alphaOf(s.color);
        if (an) {
            if (an->attachment.count(s.name)) att = stepValue(an->attachment.at(s.name), t, s.attachment);
            if (an->color.count(s.name)) alpha = alphaAt(an->color.at(s.name), t, s.color);
        }
        if (att.empty() || alpha <= 0) continue;
        const auto bone = world.find(s.bone);
        if (bone == world.end()) continue;
        const cairo_matrix_t& m = bone->second;
        // The determinant is zero when a bone is scaled flat on one axis. Cairo cannot invert such
        // a matrix and would put the whole context into an error state, losing what is drawn
        // afterwards.
        if (std::abs(m.xx * m.yy - m.xy * m.yx) < 1e-9) continue; // collapsed to nothing
        for (const Attachment& a : attachments)
            if (a.slot == s.name && a.name == att) visit(m, a, alpha);
    }
}

void SkeletonDoc::draw(cairo_t* cr, const std::string& animName, double t, double ox, double oy,
                       double scale) const {
    const Animation* an = find(animName);
    const auto world = pose(an, t);
    forEachShown(an, t, world, [&](const cairo_matrix_t& bone, const Attachment& a, double alpha) {
        cairo_save(cr);
        // These calls read from the outside in: a picture is centred, sized, turned and placed on
        // its bone first, and moved to (ox, oy) last.
        cairo_translate(cr, ox, oy);
        cairo_scale(cr, scale, -scale); // skeleton y up
        cairo_transform(cr, &bone);
        cairo_translate(cr, a.x, a.y);
        cairo_rotate(cr, a.rotation * M_PI / 180.0);
        const double pw = cairo_image_surface_get_width(a.picture.get()),
                     ph = cairo_image_surface_get_height(a.picture.get());
        // This second flip undoes the one above, so the picture stands upright. A picture 200
        // pixels wide with width 50 is scaled by 0.25.
        cairo_scale(cr, a.width / pw, -a.height / ph); // pictures are stored y down
        cairo_set_source_surface(cr, a.picture.get(), -pw / 2, -ph / 2);
        // The filter belongs to the source pattern, which the call above has just replaced, so it
        // has to be set after it.
        cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
        cairo_paint_with_alpha(cr, alpha);
        cairo_restore(cr);
    });
}

// A bone's origin is its local (0, 0), which its world matrix sends to the translation part. On
// false x and y are left untouched.
bool SkeletonDoc::boneOrigin(const std::string& anim, double t, const std::string& bone, double& x,
                             double& y) const {
    const auto world = pose(find(anim), t);
    const auto it = world.find(bone);
    if (it == world.end()) return false;
    x = it->second.x0;
    y = it->second.y0;
    return true;
}

// The first corner found starts the box, so the caller need not initialise it; when nothing is
// visible the four values stay as they were.
bool SkeletonDoc::drawnBounds(const std::string& anim, double t, double& minX, double& minY, double& maxX,
                              double& maxY) const {
    const Animation* an = find(anim);
    const auto world = pose(an, t);
    bool any = false;
    forEachShown(an, t, world, [&](const cairo_matrix_t& bone, const Attachment& a, double) {
        // only the picture's visible pixels count, as fractions of its size from the centre (y up)
        double left, right, bottom, top;
        if (!opaqueBox(a.picture.get(), left, top, right, bottom)) return;
        // Bit 0 picks right over left and bit 1 top over bottom, so corner 2 is top left. All four
        // are needed, since after a rotation any of them may be the outermost.
        for (int corner = 0; corner < 4; ++corner) {
            const double r = a.rotation * M_PI / 180.0;
            const double cx = (corner & 1 ? right : left) * a.width,
                         cy = (corner & 2 ? top : bottom) * a.height;
            // Repeats the steps of draw() by hand: size, turn, offset, then the bone. At 90
            // degrees the corner (3, 1) turns to (-1, 3) before the offset is added.
            double x = a.x + cx * std::cos(r) - cy * std::sin(r),
                   y = a.y + cx * std::sin(r) + cy * std::cos(r);
            cairo_matrix_transform_point(&bone, &x, &y);
            minX = any ? std::min(minX, x) : x;
            maxX = any ? std::max(maxX, x) : x;
            minY = any ? std::min(minY, y) : y;
            maxY = any ? std::max(maxY, y) : y;
            any = true;
        }
    });
    return any;
}

SurfacePtr SkeletonDoc::strip(const std::string& anim, int frames, int cellWidth, int cellHeight,
                              double scale, double originY, double groundSpeed) const {
    const Animation* an = find(anim);
    // For an unknown animation the length only spaces the frame times; each frame then shows the
    // setup pose.
    const double duration = an ? an->duration : 1;
    Drawing d(Painter::newSurface(cellWidth * frames, cellHeight));
    cairo_t* cr = d.cr();
    for (int f = 0; f < frames; ++f) {
        cairo_rectangle(cr, f * cellWidth + 2, 2, cellWidth - 4, cellHeight - 4);
        Painter::set(cr, f % 2 ? Rgba::hex(0xf4f1ea) : Rgba::hex(0xebe6dc));
        cairo_fill(cr);
        cairo_save(cr);
        // The clip keeps limbs and floor marks out of the neighbouring cells; the restore at the
        // end of the round lifts it.
        cairo_rectangle(cr, f * cellWidth, 0, cellWidth, cellHeight);
        cairo_clip(cr);
        // The first frame is at 0 and the last at the full duration: 5 frames over 2 s fall at 0,
        // 0.5, 1, 1.5 and 2. A single frame shows t = 0, the max() avoiding a division by zero.
        const double t = duration * f / std::max(1, frames - 1);
        // At scale 2 the marks are 40 pixels apart; speed 60 at t = 0.5 has moved the ground 60
        // pixels, which wraps to a shift of 20.
        if (groundSpeed > 0) {
            // floor marks every 20 units, moving back as the ground does under a walker
            const double spacing = 20 * scale, shift = std::fmod(groundSpeed * t * scale, spacing);
            Painter::set(cr, Rgba::hex(0xb9ad98));
            cairo_set_line_width(cr, 2);
            // Starts up to one spacing left of the cell and runs past its right edge, so no gap
            // opens as the marks shift.
            for (double x = f * cellWidth - shift; x < (f + 1) * cellWidth + spacing; x += spacing) {
                cairo_move_to(cr, x, originY);
                cairo_line_to(cr, x, originY + 8);
            }
            cairo_move_to(cr, f * cellWidth, originY);
            cairo_line_to(cr, (f + 1) * cellWidth, originY);
            cairo_stroke(cr);
        }
        draw(cr, anim, t, f * cellWidth + cellWidth / 2.0, originY, scale);
        cairo_restore(cr);
    }
    return d.finish();
}

} // namespace artgen
