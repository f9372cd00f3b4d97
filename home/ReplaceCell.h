#pragma once
#include "home/ListCell.h"

#include "platform/core/Connection.h"
#include "platform/core/Object.h"

#include <string>

namespace engine {
class Button;
class Image;
class Node;
class Text;
} // namespace engine

// A look of the replacement panel: its name and picture; a tap previews it on the furniture.
class ReplaceCell : public ListCell {
public:
    // The language key of a look's name ("Sky blue sofa").
    static std::string nameKey(const std::string& look) { return "look_" + look; }
    engine::Handle<engine::Text> nameLbl;
    engine::Handle<engine::Image> itemImage;
    engine::Handle<engine::Button> selectButton;
    ItemData itemData;
    engine::Handle<engine::Node> btnTrans; // shown while the cell is the selected one
    engine::Handle<engine::Node> targetObj;
    float initPos = 0; // rest height of the furniture when the cell was set up

    void Init(const ItemData& data, MyScrollView* view) override;
    // The tap: previews the look on the furniture (not stored) with a bounce.
    void OnSelectEvent();

protected:
    void update() override;
    void onDestroy() override;

private:
    void drawCell();
    void showSelected(bool on);

    engine::Connection selectClick_; // a cell filled again connects once
};
