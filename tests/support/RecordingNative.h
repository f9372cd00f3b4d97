#pragma once
#include "platform/native/DesktopNative.h"

#include <memory>
#include <string>
#include <vector>

namespace mira::test {

// The desktop stand-in, remembering every call as "method" plus its arguments as JSON.
class RecordingNative : public engine::DesktopNative {
public:
    struct Recorded {
        std::string method;
        nlohmann::json args;
    };
    using DesktopNative::DesktopNative;

    engine::NativeValue callStatic(std::string_view className, std::string_view method,
                                   const Args& args) override {
        record(method, args);
        return DesktopNative::callStatic(className, method, args);
    }
    engine::NativeValue call(const engine::NativeValue& object, std::string_view method,
                             const Args& args) override {
        record(method, args);
        return DesktopNative::call(object, method, args);
    }
    // Calls of that method, in order.
    std::vector<nlohmann::json> argsOf(std::string_view method) const {
        std::vector<nlohmann::json> out;
        for (auto& r : calls)
            if (r.method == method) out.push_back(r.args);
        return out;
    }
    std::vector<Recorded> calls;

    // Installs a fresh recorder as the run's bridge; the analytics classes take their objects anew.
    static RecordingNative& install(Values values = {}) {
        auto owned = std::make_unique<RecordingNative>(std::move(values));
        RecordingNative& r = *owned;
        engine::NativeBridge::setCurrent(std::move(owned));
        return r;
    }
    static void uninstall() { engine::NativeBridge::setCurrent(nullptr); }

private:
    void record(std::string_view method, const Args& args) {
        nlohmann::json a = nlohmann::json::array();
        for (auto& v : args)
            a.push_back(v.toJson());
        calls.push_back({std::string(method), a});
    }
};

} // namespace mira::test
