#pragma once
#include "Context.h"

namespace artgen {

// The house: every look sprite (under the layout's image prefix and under "Images/"), the home layout
// "Config/locaPostion", the walkable polygons, the task icons and the house contact sheet.
class HouseBuilder {
public:
    // withSheets = false skips the contact sheets (tests).
    explicit HouseBuilder(const Context& context, bool withSheets = true)
        : ctx(context), sheets(withSheets) {}
    void build();
    // Draw order the home gives a piece named `name` at world height worldY (see the home's sorting rules).
    static int drawOrder(const std::string& name, int slotIndex, int slotCount, double worldY);
    // The packaged walkable-area document: polygons and floor zones relative to the area's origin.
    static nlohmann::ordered_json walkableArea(const nlohmann::ordered_json& house);

private:
    const Context& ctx;
    bool sheets;
};

} // namespace artgen
