#pragma once
#include "platform/native/NativeValue.h"

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

namespace engine {

// The game's way into the maker's native SDK: synchronous static and instance calls by class and
// method name with boxed arguments and a boxed result. Answers come back later, if at all, as
// NativeMessages. On Android this is the Java bridge; elsewhere DesktopNative stands in.
class NativeBridge {
public:
    using Args = std::vector<NativeValue>;
    // One call as the implementation sees it. For an instance call, target is the object.
    struct Call {
        std::string_view className;
        std::string_view method;
        const Args& args;
        bool isStatic;
        NativeValue::Object target;
    };

    virtual ~NativeBridge() = default;

    // A static method ("com.lumora.tools.CommonUtils", "vibrator"); empty box when there is none.
    virtual NativeValue callStatic(std::string_view className, std::string_view method,
                                   const Args& args = {}) = 0;
    // A method of an object obtained from the bridge; empty box when there is none.
    virtual NativeValue call(const NativeValue& object, std::string_view method, const Args& args = {}) = 0;
    // The platform's current activity.
    virtual NativeValue hostActivity() = 0;
    // What the host activity's "getApplicationContext" returns.
    NativeValue applicationContext() { return call(hostActivity(), "getApplicationContext"); }

    // The run's bridge (held by the current Services); the desktop stand-in until one is installed.
    static NativeBridge& current();
    // Owns it; null installs a fresh desktop stand-in.
    static void setCurrent(std::unique_ptr<NativeBridge> bridge);

    // Tells bridges apart, also one made where an ended one lay: what a caller keeps of a bridge's
    // objects it keeps with the serial, and takes again from a bridge with another. Never 0.
    std::uint64_t serial() const { return serial_; }

protected:
    NativeBridge();

private:
    std::uint64_t serial_;
};

} // namespace engine
