#pragma once
#include <nlohmann/json.hpp>

#include <cstdint>
#include <string>
#include <variant>

namespace engine {

// A boxed value crossing the native bridge: nothing, a Java int, long, float, double, boolean,
// string, or a reference to a native object (the host activity, a service instance).
class NativeValue {
public:
    struct Object {
        std::string className;
        uint64_t id = 0;
        bool operator==(const Object&) const = default;
    };
    enum class Kind { Empty, Int, Long, Float, Double, Bool, String, Object };

    NativeValue() = default;
    NativeValue(int32_t v) : value_(v) {}
    NativeValue(int64_t v) : value_(v) {}
    NativeValue(float v) : value_(v) {}
    NativeValue(double v) : value_(v) {}
    NativeValue(bool v) : value_(v) {}
    NativeValue(std::string v) : value_(std::move(v)) {}
    NativeValue(const char* v) : value_(std::string(v ? v : "")) {}
    NativeValue(Object v) : value_(std::move(v)) {}

    Kind kind() const { return Kind(value_.index()); }
    bool isEmpty() const { return kind() == Kind::Empty; }
    bool isObject() const { return kind() == Kind::Object; }
    // Unboxing widens (int to long, any number to double); another kind gives the fallback.
    int32_t asInt(int32_t fallback = 0) const;
    int64_t asLong(int64_t fallback = 0) const;
    double asDouble(double fallback = 0) const;
    bool asBool(bool fallback = false) const;
    std::string asString(std::string fallback = {}) const;
    // The object reference; an empty one (id 0) for other kinds.
    Object asObject() const;

    // Numbers, booleans and strings as themselves, an object as {"object": class}, empty as null.
    nlohmann::json toJson() const;
    bool operator==(const NativeValue&) const = default;

private:
    std::variant<std::monostate, int32_t, int64_t, float, double, bool, std::string, Object> value_;
};

} // namespace engine
