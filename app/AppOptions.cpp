#include "app/AppOptions.h"

#include <cstdlib>
#include <cstring>

namespace {

bool parseSize(const std::string& text, int& w, int& h) {
    auto x = text.find('x');
    if (x == std::string::npos) return false;
    char* end = nullptr;
    long pw = std::strtol(text.c_str(), &end, 10);
    if (end != text.c_str() + x) return false;
    long ph = std::strtol(text.c_str() + x + 1, &end, 10);
    if (*end != '\0' || pw < 64 || ph < 64 || pw > 8192 || ph > 8192) return false;
    w = int(pw);
    h = int(ph);
    return true;
}

} // namespace

const char* AppOptions::usage() {
    return "usage: mira [--headless] [--demo] [--seconds N] [--size WxH] [--seed N] [--data-dir DIR]\n"
           "            [--screenshot FILE.png] [--language NAME] [--server URL] [--script FILE]\n"
           "            [--settings build.json] [--start level] [--autoplay level|day] [--ads ready|none|fail]\n";
}

std::optional<std::string> AppOptions::parse(int argc, char** argv, AppOptions& o) {
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        auto value = [&](const char* name) -> std::optional<std::string> {
            if (i + 1 >= argc) return std::nullopt;
            (void)name;
            return std::string(argv[++i]);
        };
        if (a == "--headless") {
            o.headless = true;
        } else if (a == "--demo") {
            o.demo = true;
        } else if (a == "--help" || a == "-h") {
            o.help = true;
        } else if (a == "--seconds" || a == "--size" || a == "--seed" || a == "--data-dir" || a == "--screenshot" ||
                   a == "--language" || a == "--server" || a == "--script" || a == "--settings" || a == "--start" ||
                   a == "--autoplay" || a == "--ads") {
            auto v = value(a.c_str());
            if (!v) return "missing value after " + a;
            if (a == "--seconds") {
                char* end = nullptr;
                double s = std::strtod(v->c_str(), &end);
                if (*end != '\0' || !(s >= 0) || s > 1e6) return "bad --seconds " + *v;
                o.seconds = s;
            } else if (a == "--size") {
                if (!parseSize(*v, o.width, o.height)) return "bad --size " + *v + " (WxH, 64..8192)";
            } else if (a == "--seed") {
                char* end = nullptr;
                unsigned long long s = std::strtoull(v->c_str(), &end, 10);
                if (*end != '\0') return "bad --seed " + *v;
                o.seed = s;
            } else if (a == "--data-dir") {
                o.dataDir = *v;
            } else if (a == "--screenshot") {
                o.screenshot = *v;
            } else if (a == "--language") {
                o.language = *v;
            } else if (a == "--server") {
                o.server = *v;
            } else if (a == "--script") {
                o.script = *v;
            } else if (a == "--settings") {
                o.settingsFile = *v;
            } else if (a == "--ads") {
                if (*v != "ready" && *v != "none" && *v != "fail")
                    return "bad --ads " + *v + " (ready, none or fail)";
                o.ads = *v;
            } else if (a == "--start" || a == "--autoplay") {
                if (*v != "level" && !(a == "--autoplay" && *v == "day"))
                    return "bad " + a + " " + *v + (a == "--autoplay" ? " (level or day)" : " (only \"level\")");
                (a == "--start" ? o.start : o.autoplay) = *v;
            }
        } else {
            return "unknown option " + a;
        }
    }
    return std::nullopt;
}
