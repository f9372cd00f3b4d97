#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace artgen {

// A zip archive built in memory: stored entries, fixed time stamps, insertion order, so the bytes
// depend only on the entries.
class ZipWriter {
public:
    void add(const std::string& name, const std::string& data);
    std::string finish() const;

private:
    struct Entry {
        std::string name;
        std::string data;
        uint32_t crc = 0;
    };
    std::vector<Entry> entries;
};

} // namespace artgen
