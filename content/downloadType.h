#pragma once
#include <cstdint>

// What DownloadHandle.StartAsyncResources fetches. Other values may arrive through casts; they fetch nothing.
enum class downloadType : std::int32_t {
    assetsBundle = 0,
    texture2D = 1,
    handle = 2, // text
    audio = 3,
};
