#pragma once
#include "platform/core/Event.h"
#include "platform/settings/SettingKey.h"

#include <array>

// The player's comfort and accessibility switches as stored, and what each one sets: the size scale of
// every label, the motion policy of every tween, the highlight palette, the side of the buttons held
// under the thumb and the level's loupe. A change applies at once: the engine's switches are set and
// `changed` is raised for what lays itself out or colours itself by them.
class ComfortSettings {
public:
    enum class Option { LargeText, ColourSafe, ReducedMotion, LeftHanded, Magnifier };
    static constexpr std::array<Option, 5> options{
        Option::LargeText, Option::ColourSafe, Option::ReducedMotion, Option::LeftHanded, Option::Magnifier};
    // One step of a type scale: every label this many times larger.
    static constexpr float largeTextScale = 1.25f;

    static const engine::SettingKey<int>& keyOf(Option option);
    // As stored: above 0 is on.
    static bool isOn(Option option);
    // Stores the switch (flushed at once, as every switch of the settings popup) and applies it.
    static void set(Option option, bool on);
    // Applies what is stored when it differs from what was applied last, whoever wrote it. The game's root
    // calls it every frame; it costs five look-ups.
    static void refresh();

    // Raised after a switch has changed and the engine's switches follow it.
    static inline engine::Event<> changed;

private:
    // What the engine's switches were last set from; all off is what they start as.
    static inline std::array<bool, 5> applied_{};
};
