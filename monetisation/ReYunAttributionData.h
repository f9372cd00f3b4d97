#pragma once
#include <optional>
#include <string>

// The attribution answer's "info" member.
struct ReYunAttributionInfo {
    std::string result;
    std::string spreadname;
    std::string channel;
};

// The native attribution report.
struct ReYunAttributionData {
    ReYunAttributionInfo info;

    // Nothing when the text is not a JSON object with an object "info"; absent members read empty.
    static std::optional<ReYunAttributionData> parse(const std::string& text);
};
