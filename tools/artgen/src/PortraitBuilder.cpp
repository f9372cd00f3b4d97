#include "PortraitBuilder.h"

#include "CharacterBuilder.h"
#include "Painter.h"
#include "SkeletonDoc.h"

namespace artgen {

namespace {
// Pixels per skeleton unit: the picture shows the character from the knees up, with a little room above
// the head.
constexpr double kScale = 5.0;
constexpr int kWidth = 720, kHeight = 900;
constexpr double kRoomAbovePixels = 20;
} // namespace

void PortraitBuilder::build() {
    for (const auto& c : ctx.characters["characters"]) {
        const std::string name = c["name"];
        SkeletonDoc doc("Skeleton/" + name + "/", 220, 320);
        CharacterBuilder(ctx).buildRig(doc, c["palette"], c["roleID"].get<int>() == 1, 1.0);
        CharacterBuilder::addHomeAnimations(doc);
        Drawing picture(Painter::newSurface(kWidth, kHeight));
        cairo_t* cr = picture.cr();
        // The feet fall below the picture: the top of the head (with the bow or the cap, as drawn in this
        // pose) meets its top edge.
        double left, bottom, right, top;
        if (!doc.drawnBounds("daiji", 0.3, left, bottom, right, top)) top = 0;
        doc.draw(cr, "daiji", 0.3, kWidth / 2.0, kRoomAbovePixels + top * kScale, kScale);
        ctx.out.writePng("packaged/UI/Story/portrait_" + name + ".png", picture.finish().get());
    }
}

} // namespace artgen
