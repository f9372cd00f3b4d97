#include "app/AppOptions.h"
#include "app/GameApp.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <malloc.h>
#include <unistd.h>

int main(int argc, char** argv) {
    // Pictures are large buffers, decoded on worker threads and freed on the main one. Left to the
    // heap, each thread's arena keeps what it once held and the process grows from level to level;
    // mapped on their own, freeing one gives its memory back.
    mallopt(M_MMAP_THRESHOLD, 256 * 1024);
    AppOptions options;
    auto parsed = AppOptions::parse(engine::CommandLine::arguments(argc, argv), options);
    if (!parsed.proceed) return engine::CommandLine::finish(parsed);
    if (options.scriptHelp) return std::fputs(GameApp(options).scriptHelp().c_str(), stdout) < 0 ? 1 : 0;
    int code = 0;
    bool again = false;
    {
        GameApp app(options);
        code = app.run();
        again = app.restartWanted();
    }
    if (again) {
        // The same program with the same command line, as a new process.
        ::execv("/proc/self/exe", argv);
        std::fprintf(stderr, "mira: cannot start again (%s); start the game again\n", std::strerror(errno));
    }
    return code;
}
