#pragma once
#include <string>
#include <type_traits>

namespace engine {

// One stored key: its name, the one type its value has and the value a read gives when it is absent.
// Every reader and writer of a key goes through the same declaration, so the key is never read or written
// as another type.
template <typename T>
struct SettingKey {
    static_assert(std::is_same_v<T, int> || std::is_same_v<T, float> || std::is_same_v<T, std::string>,
                  "a stored value is a 32-bit int, a 32-bit float or a string");
    std::string name;
    T defaultValue{};
};

} // namespace engine
