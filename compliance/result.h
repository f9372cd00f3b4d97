#pragma once
#include "compliance/records.h"

#include <optional>
#include <string>

// A verification reply: {"code", "msg", "records": {"valid", "birthday", "adult"}}.
struct result {
    std::string code;
    std::string msg;
    std::optional<::records> records;

    // The reply in text form; nothing when it is not such an object.
    static std::optional<result> parse(const std::string& text);
};
