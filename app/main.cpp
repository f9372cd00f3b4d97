#include "platform/core/Log.h"

int main() {
    engine::Log::info("MIRA", "starting");
    return 0;
}
