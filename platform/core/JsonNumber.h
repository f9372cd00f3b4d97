#pragma once
#include <nlohmann/json.hpp>

#include <optional>
#include <string_view>

namespace engine {

// Numbers read from outside documents with their range checked: a value that does not fit the type it
// is read into is refused (nothing), never wrapped or left to undefined behaviour.
class JsonNumber {
public:
    // A JSON integer that fits in int.
    static std::optional<int> integer(const nlohmann::json& value);
    // A JSON number, whole or not, that is finite and fits in float.
    static std::optional<float> real(const nlohmann::json& value);
    // A text that is wholly a decimal integer (an optional sign, then digits) that fits in int.
    static std::optional<int> integerText(std::string_view text);
    // A text that is wholly a decimal number that is finite and fits in float.
    static std::optional<float> realText(std::string_view text);
};

} // namespace engine
