#pragma once
#include "Context.h"
#include "SkeletonDoc.h"

namespace artgen {

// Home characters (skeleton data, part pictures, animations) and the finish screen's character,
// with frame-strip contact sheets and a sheet of the characters standing in the house.
class CharacterBuilder {
public:
    // Ground speed the walk "zou" is authored for, in world units per second, when the data names none.
    static constexpr double defaultWalkGroundSpeed = 0.6;

    explicit CharacterBuilder(const Context& context) : ctx(context) {}
    void build();
    // Bones, slots and part pictures of a home character in a three-quarter view turned to the right (the
    // game mirrors it to face left); root at the feet, about 210 units tall at scale 1.
    void buildRig(SkeletonDoc& doc, const nlohmann::ordered_json& palette, bool girl, double scale) const;
    // Every home animation; the walk keeps its feet planted at walkGroundSpeed (world units per second).
    static void addHomeAnimations(SkeletonDoc& doc, double walkGroundSpeed = defaultWalkGroundSpeed);

private:
    // The finish screen's Mira: a front view, drawn large.
    void buildFrontRig(SkeletonDoc& doc, const nlohmann::ordered_json& palette, double scale) const;
    // "fx_question", "fx_heart" and "fx_star" on slot "fx", placed relative to the head bone by (dx, dy).
    void addEffects(SkeletonDoc& doc, double dx, double dy) const;
    void writeStrips(const SkeletonDoc& doc, const std::string& name, double scale, int cellHeight,
                     double originY, double walkSpeed = 0) const;
    // The characters on the first floor beside the furniture, at the house's scale.
    void writeHouseSheet(const SkeletonDoc& girl, const SkeletonDoc& boy) const;
    const Context& ctx;
};

} // namespace artgen
