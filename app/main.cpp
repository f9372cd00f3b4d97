#include "app/AppOptions.h"
#include "app/GameApp.h"

#include <cstdio>
#include <malloc.h>

int main(int argc, char** argv) {
    // Pictures are large buffers, decoded on worker threads and freed on the main one. Left to the
    // heap, each thread's arena keeps what it once held and the process grows from level to level;
    // mapped on their own, freeing one gives its memory back.
    mallopt(M_MMAP_THRESHOLD, 256 * 1024);
    AppOptions options;
    if (auto error = AppOptions::parse(argc, argv, options)) {
        std::fprintf(stderr, "mira: %s\n%s", error->c_str(), AppOptions::usage());
        return 2;
    }
    if (options.help) {
        std::fputs(AppOptions::usage(), stdout);
        return 0;
    }
    GameApp app(options);
    return app.run();
}
