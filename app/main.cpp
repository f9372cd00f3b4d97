#include "app/AppOptions.h"
#include "app/GameApp.h"

#include <cstdio>

int main(int argc, char** argv) {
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
