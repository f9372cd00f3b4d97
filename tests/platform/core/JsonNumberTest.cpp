/*
 * Checks that number conversions give a value only when it fits the wanted type, and otherwise
 * return nullopt. One table feeds parsed JSON values to the conversions and another feeds plain
 * text; each row is tried both as an int and as a float, since the two can differ. The checked
 * addition follows the same rule at both ends of int.
 */
#include "platform/core/JsonNumber.h"
#include "platform/core/Math.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

using engine::JsonNumber;

namespace {

// 2147483648 is one above INT_MAX, so it is refused as an int but accepted as a float;
// 18446744073709551615 would become -1 if it were cut to 32 bits. 2.5 is not rounded to an int,
// and 1e300 is too large for a float. A quoted "7" is a string and is refused here.
TEST(JsonNumberTest, NumbersOutsideTheirTypeAreRefusedNeverWrapped) {
    const struct {
        const char* json;
        std::optional<int> integer;
        std::optional<float> real;
    } documents[] = {
        {"7", 7, 7.0f},
        {"-2147483648", INT_MIN, -2147483648.0f},
        {"2147483647", INT_MAX, 2147483647.0f},
        {"2147483648", std::nullopt, 2147483648.0f},
        {"-2147483649", std::nullopt, -2147483649.0f},
        {"99999999999999999999", std::nullopt, 1e20f},
        {"18446744073709551615", std::nullopt, 18446744073709551615.0f},
        {"2.5", std::nullopt, 2.5f},
        {"1e300", std::nullopt, std::nullopt},
        {"-1e39", std::nullopt, std::nullopt},
        {"\"7\"", std::nullopt, std::nullopt},
        {"true", std::nullopt, std::nullopt},
        {"null", std::nullopt, std::nullopt},
    };
    for (const auto& d : documents) {
        SCOPED_TRACE(d.json);
        const auto value = nlohmann::json::parse(d.json);
        EXPECT_EQ(JsonNumber::integer(value), d.integer);
        EXPECT_EQ(JsonNumber::real(value), d.real);
    }
    // The whole text must be the number: "4x" does not yield 4, and a leading space is refused.
    // One plus sign is allowed, but not "+-5". "inf" and "nan" are refused even though common
    // parsers read them as floats.
    const struct {
        const char* text;
        std::optional<int> integer;
        std::optional<float> real;
    } texts[] = {
        {"42", 42, 42.0f},
        {"+42", 42, 42.0f},
        {"-2147483648", INT_MIN, -2147483648.0f},
        {"99999999999999999999", std::nullopt, 1e20f},
        {"", std::nullopt, std::nullopt},
        {"+", std::nullopt, std::nullopt},
        {"+-5", std::nullopt, std::nullopt},
        {"4x", std::nullopt, std::nullopt},
        {" 4", std::nullopt, std::nullopt},
        {"0.25", std::nullopt, 0.25f},
        {"1e39", std::nullopt, std::nullopt},
        {"inf", std::nullopt, std::nullopt},
        {"nan", std::nullopt, std::nullopt},
    };
    for (const auto& t : texts) {
        SCOPED_TRACE(t.text);
        EXPECT_EQ(JsonNumber::integerText(t.text), t.integer);
        EXPECT_EQ(JsonNumber::realText(t.text), t.real);
    }
}

// INT_MAX itself is still a valid sum; one step beyond either end gives nullopt instead of signed
// overflow, which is undefined in C++.
TEST(JsonNumberTest, AddCheckedRefusesASumOutsideInt) {
    EXPECT_EQ(engine::math::addChecked(2, 3), 5);
    EXPECT_EQ(engine::math::addChecked(INT_MAX - 1, 1), INT_MAX);
    EXPECT_EQ(engine::math::addChecked(INT_MAX, 1), std::nullopt);
    EXPECT_EQ(engine::math::addChecked(INT_MIN, -1), std::nullopt);
}

} // namespace
