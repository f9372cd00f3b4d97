#pragma once
#include "characters/SkinsItem.h"
#include "core/YaSingleMono.h"

#include "platform/core/Routine.h"

#include <string>
#include <vector>

// Owner of the home layout and the furniture registry built from it. The first instance to start is
// the instance.
class HomeManager : public YaSingleMono<HomeManager, SingletonPolicy::FirstKeeps, SingletonClaim::AtStart> {
public:
    std::vector<SkinsItem> skinsItemList;
    std::string imagePath;
    bool homeLoadFinished = false;

    // The record whose skinName is furnitureName (the last one when several are), or null.
    const SkinsItem* GetFurnitureByName(const std::string& furnitureName) const;

    void StartLoadTestConfigAsset();
    // Takes a layout with "skins"."default" and replaces the registry with its records; false (the
    // registry unchanged) otherwise. Sets imagePath from "skeleton"."images".
    bool ParsingContent(const std::string& text);

protected:
    // Fills the scene tools' relay for the layout's records.
    void awake() override;
    void start() override;
    void update() override;

private:
    static engine::Routine InitLevelsWhenGrouped();
    // Starts decoding the stored look of every slot ahead of the house's build.
    void PreloadHousePictures() const;
};
