/*
 * Converts one table row, checking all three keys before it builds anything, so callers never get
 * a half-filled entry.
 */
#include "content/AudioData.h"

std::optional<AudioData> AudioData::fromJson(const nlohmann::json& row) {
    if (!row.is_object()) return std::nullopt;
    auto name = row.find("name");
    auto resourceName = row.find("resourceName");
    auto type = row.find("type");
    // The type must be a JSON integer: 1 passes, while 1.0 and "1" are refused. Other keys are
    // ignored.
    if (name == row.end() || !name->is_string() || resourceName == row.end() || !resourceName->is_string() ||
        type == row.end() || !type->is_number_integer())
        return std::nullopt;
    AudioData d;
    d.name = name->get<std::string>();
    d.resourceName = resourceName->get<std::string>();
    d.type = type->get<int>();
    return d;
}
