/*
 * Passes each counter straight to the installed receiver, or to the log while there is none; a
 * report made before that is not queued or replayed.
 */
#include "monetisation/KeyEventReport.h"

#include "platform/core/Log.h"

#include <sstream>

namespace {
KeyEventReport::Receiver& receiver() {
    // Built on first use, so even a call made during static initialisation finds it constructed.
    static KeyEventReport::Receiver r;
    return r;
}
} // namespace

void KeyEventReport::KeyEvents(const std::string& eventName, double num, int dividenum) {
    auto& r = receiver();
    if (r) {
        r(eventName, num, dividenum);
        return;
    }
    std::ostringstream line;
    line << "key event " << eventName << " " << num << " " << dividenum << " (no key-event receiver yet)";
    engine::Log::info("ADS", line.str());
}

void KeyEventReport::setReceiver(Receiver receiver) {
    ::receiver() = std::move(receiver);
}
