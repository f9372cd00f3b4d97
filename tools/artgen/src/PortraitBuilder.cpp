#include "PortraitBuilder.h"

#include "CharacterBuilder.h"
#include "Painter.h"
#include "SkeletonDoc.h"

namespace artgen {

namespace {
// Pixels per skeleton unit, and where the top of the head lies above the skeleton's origin (with the
// bow): the picture shows the character from the knees up, with a little room above the head.
constexpr double kScale = 5.0;
constexpr int kWidth = 720, kHeight = 900;
constexpr double kTopUnits = 240, kRoomAbovePixels = 20;
} // namespace

void PortraitBuilder::build() {
    for (const auto& c : ctx.characters["characters"]) {
        const std::string name = c["name"];
        SkeletonDoc doc("Skeleton/" + name + "/", 220, 320);
        CharacterBuilder(ctx).buildRig(doc, c["palette"], c["roleID"].get<int>() == 1, 1.0);
        CharacterBuilder::addHomeAnimations(doc);
        cairo_surface_t* picture = Painter::newSurface(kWidth, kHeight);
        cairo_t* cr = cairo_create(picture);
        // The feet fall below the picture: the top of the head meets its top edge.
        doc.draw(cr, "daiji", 0.3, kWidth / 2.0, kRoomAbovePixels + kTopUnits * kScale, kScale);
        cairo_destroy(cr);
        ctx.out.writePng("packaged/UI/Story/portrait_" + name + ".png", picture);
        cairo_surface_destroy(picture);
    }
}

} // namespace artgen
