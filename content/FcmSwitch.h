#pragma once
#include <cstdint>

// The keys of the "fcm_switch" map (1 = anti-addiction on): "moren" is the default, the others are channel
// names. The loader reads the map generically; this record documents it.
struct FcmSwitch {
    std::int32_t moren = 0;
    std::int32_t momoyu = 0;
    std::int32_t Yingyongbao = 0;
    std::int32_t kukupao = 0;
    std::int32_t cn_3839 = 0;
    std::int32_t Taptap = 0;
};
