/*
 * Unboxes by the alternative the variant holds and gives the fallback where the kind does not fit,
 * so a mismatch is answered with a value and not an exception.
 */
#include "platform/native/NativeValue.h"

namespace engine {

// A Long is not narrowed: a box holding int64_t 5 gives the fallback, not 5.
int32_t NativeValue::asInt(int32_t fallback) const {
    if (auto* v = std::get_if<int32_t>(&value_)) return *v;
    return fallback;
}

int64_t NativeValue::asLong(int64_t fallback) const {
    if (auto* v = std::get_if<int64_t>(&value_)) return *v;
    if (auto* v = std::get_if<int32_t>(&value_)) return *v;
    return fallback;
}

double NativeValue::asDouble(double fallback) const {
    // kind() is the variant index cast to Kind, so the enum and the variant must list their types
    // in the same order; otherwise std::get would throw here.
    switch (kind()) {
    case Kind::Int:
        return std::get<int32_t>(value_);
    case Kind::Long:
        // Rounds beyond 2^53, where a double no longer holds each integer.
        return double(std::get<int64_t>(value_));
    case Kind::Float:
        return std::get<float>(value_);
    case Kind::Double:
        return std::get<double>(value_);
    default:
        return fallback;
    }
}

bool NativeValue::asBool(bool fallback) const {
    if (auto* v = std::get_if<bool>(&value_)) return *v;
    return fallback;
}

std::string NativeValue::asString(std::string fallback) const {
    if (auto* v = std::get_if<std::string>(&value_)) return *v;
    return fallback;
}

NativeValue::Object NativeValue::asObject() const {
    if (auto* v = std::get_if<Object>(&value_)) return *v;
    return {};
}

nlohmann::json NativeValue::toJson() const {
    switch (kind()) {
    case Kind::Empty:
        return nullptr;
    case Kind::Int:
        return std::get<int32_t>(value_);
    case Kind::Long:
        return std::get<int64_t>(value_);
    case Kind::Float:
        return std::get<float>(value_);
    case Kind::Double:
        return std::get<double>(value_);
    case Kind::Bool:
        return std::get<bool>(value_);
    case Kind::String:
        return std::get<std::string>(value_);
    case Kind::Object:
        // The id is left out, so two objects of one class give equal JSON.
        return {{"object", std::get<Object>(value_).className}};
    }
    return nullptr;
}

} // namespace engine
