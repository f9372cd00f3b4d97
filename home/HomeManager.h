#pragma once
#include "core/YaSingleMono.h"
#include "home/SkinsItem.h"

#include "platform/core/Math.h"
#include "platform/core/Routine.h"

#include <string>
#include <vector>

// Owner of the home layout and the furniture registry built from it. The first instance to start is
// the instance.
class HomeManager : public YaSingleMono<HomeManager, SingletonPolicy::FirstKeeps, SingletonClaim::AtStart> {
public:
    // The home camera's view as the layout is authored: 900 x 1600 pixels at orthographic size 8
    // (100 pixels per unit), centred on the world origin. Placements never depend on the window.
    static constexpr float kStartViewWidth = 900;
    static constexpr float kStartViewHeight = 1600;
    static constexpr float kStartViewSize = 8;

    std::vector<SkinsItem> skinsItemList;
    std::string imagePath;
    bool homeLoadFinished = false;

    // The record whose skinName is furnitureName (the last one when several are), or null.
    const SkinsItem* GetFurnitureByName(const std::string& furnitureName) const;

    void StartLoadTestConfigAsset();
    // Takes a layout with "skins"."default" and replaces the registry with its records; false (the
    // registry unchanged) otherwise. Sets imagePath from "skeleton"."images".
    bool ParsingContent(const std::string& text);
    // A point of the start view (pixels, origin bottom left) in world units, z 0.
    static engine::Vec3 StartViewToWorld(float x, float y);

protected:
    void start() override;
    void update() override;

private:
    static engine::Routine InitLevelsWhenGrouped();
    // Starts decoding the stored look of every slot ahead of the house's build.
    void PreloadHousePictures() const;
};
