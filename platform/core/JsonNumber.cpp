/*
 * Turns JSON values and text into int or float, answering with an empty optional when the target
 * cannot hold the number. JSON integers are compared in 64 bits before they are narrowed, and both
 * float readers go through double and one shared range check.
 */
#include "platform/core/JsonNumber.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

namespace engine {
namespace {

// Checked while still a double, because converting an out-of-range double to float is undefined.
// 1e39 is refused, while 1e-60 passes and becomes 0.
std::optional<float> toFloat(double value) {
    if (!std::isfinite(value) || std::fabs(value) > double(std::numeric_limits<float>::max()))
        return std::nullopt;
    return float(value);
}

// A leading "+" is taken; "+-5" is not a number.
std::string_view withoutPlus(std::string_view text) {
    // std::from_chars takes a minus but no plus. A lone "+" is kept, so it fails to parse.
    if (text.size() > 1 && text.front() == '+' && text[1] != '-') text.remove_prefix(1);
    return text;
}

} // namespace

std::optional<int> JsonNumber::integer(const nlohmann::json& value) {
    // Asked first, since is_number_integer also holds for unsigned values: 18446744073709551615
    // read as int64 would become -1 and pass the range test.
    if (value.is_number_unsigned()) {
        const auto wide = value.get<std::uint64_t>();
        if (wide > std::uint64_t(std::numeric_limits<int>::max())) return std::nullopt;
        return int(wide);
    }
    if (!value.is_number_integer()) return std::nullopt;
    const auto wide = value.get<std::int64_t>();
    if (wide < std::numeric_limits<int>::min() || wide > std::numeric_limits<int>::max()) return std::nullopt;
    return int(wide);
}

std::optional<float> JsonNumber::real(const nlohmann::json& value) {
    if (!value.is_number()) return std::nullopt;
    if (value.is_number_unsigned()) return toFloat(double(value.get<std::uint64_t>()));
    if (value.is_number_integer()) return toFloat(double(value.get<std::int64_t>()));
    return toFloat(value.get<double>());
}

std::optional<int> JsonNumber::integerText(std::string_view text) {
    text = withoutPlus(text);
    int value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The end test refuses trailing text, as in "12px".
    if (text.empty() || ec != std::errc{} || end != text.data() + text.size()) return std::nullopt;
    return value;
}

std::optional<float> JsonNumber::realText(std::string_view text) {
    text = withoutPlus(text);
    double value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || ec != std::errc{} || end != text.data() + text.size()) return std::nullopt;
    // from_chars also accepts "inf" and "nan"; toFloat refuses them.
    return toFloat(value);
}

} // namespace engine
