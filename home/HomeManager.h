#pragma once
#include "platform/core/Component.h"

#include <nlohmann/json.hpp>

#include <string>

// Owner of the home layout. Here: its load from the packaged copy; the furniture registry is built
// from layoutDocument by the home. The first instance to start is the instance.
class HomeManager : public engine::Component {
public:
    static HomeManager* Instance();

    std::string imagePath;
    bool homeLoadFinished = false;
    nlohmann::ordered_json layoutDocument; // document order is the slots' draw order

    void StartLoadTestConfigAsset();
    // Takes a layout with "skins"."default"; false otherwise. Sets imagePath from "skeleton"."images".
    bool ParsingContent(const std::string& text);

protected:
    void start() override;
    void onDestroy() override;
};
