#pragma once
#include "EmojiSet.h"
#include "FileOut.h"
#include "FontSet.h"

#include <nlohmann/json.hpp>
#include <string>

namespace artgen {

// What every generator shares: the inputs, the fonts and the output root.
struct Context {
    std::string dataDir;
    FileOut out{""};
    EmojiSet emoji;
    FontSet fonts;
    nlohmann::ordered_json house;
    nlohmann::ordered_json characters;
    nlohmann::ordered_json emojiTable;
};

} // namespace artgen
