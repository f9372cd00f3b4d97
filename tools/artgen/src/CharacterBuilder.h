#pragma once
#include "Context.h"
#include "SkeletonDoc.h"

namespace artgen {

// Home characters (skeleton data, part pictures, animations) and the finish screen's character,
// with frame-strip contact sheets.
class CharacterBuilder {
public:
    explicit CharacterBuilder(const Context& context) : ctx(context) {}
    void build();
    // Bones, slots and part pictures of a character; root at the feet, about 210 units tall at scale 1.
    void buildRig(SkeletonDoc& doc, const nlohmann::ordered_json& palette, bool girl, double scale) const;
    static void addHomeAnimations(SkeletonDoc& doc);

private:
    void writeStrips(const SkeletonDoc& doc, const std::string& name, double scale, int cellHeight,
                     double originY) const;
    const Context& ctx;
};

} // namespace artgen
