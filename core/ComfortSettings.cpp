/*
 * Reads and stores the comfort switches and passes changes on to the engine. set() writes the
 * stored value, then refresh() compares all five with those last applied and, on a difference,
 * sets the label scale and motion policy before raising changed.
 */
#include "core/ComfortSettings.h"

#include "core/SettingKeys.h"
#include "platform/settings/Settings.h"
#include "platform/tween/MotionPolicy.h"
#include "platform/ui/Text.h"

using namespace engine;

const SettingKey<int>& ComfortSettings::keyOf(Option option) {
    switch (option) {
    case Option::LargeText:
        return SettingKeys::LargeText_on;
    case Option::ColourSafe:
        return SettingKeys::ColourSafe_on;
    case Option::ReducedMotion:
        return SettingKeys::ReducedMotion_on;
    case Option::LeftHanded:
        return SettingKeys::LeftHanded_on;
    case Option::Magnifier:
        return SettingKeys::Magnifier_on;
    }
    // Reached only by a value cast from outside the enum.
    return SettingKeys::LargeText_on;
}

bool ComfortSettings::isOn(Option option) {
    return Settings::current().get(keyOf(option)) > 0;
}

void ComfortSettings::set(Option option, bool on) {
    auto& settings = Settings::current();
    settings.set(keyOf(option), on ? 1 : 0);
    settings.flush();
    refresh();
}

void ComfortSettings::refresh() {
    std::array<bool, 5> now{};
    // Filled by position in options but read below by enum value, so the two orders must match.
    for (size_t i = 0; i < options.size(); ++i)
        now[i] = isOn(options[i]);
    if (now == applied_) return;
    // Recorded before the event, so a listener that calls refresh() again returns early unless a
    // stored switch has changed since.
    applied_ = now;
    Text::setSizeScale(now[size_t(Option::LargeText)] ? largeTextScale : 1.0f);
    MotionPolicy::setReduced(now[size_t(Option::ReducedMotion)]);
    changed.raise();
}
