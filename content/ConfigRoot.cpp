/*
 * Assigns the install to an A/B group and reports it as a user property. start launches a routine
 * that waits for the net configuration, reuses a stored group if there is one, and otherwise
 * compares a random draw with the configured share. The stored value keeps the group the same
 * across runs, even when the share changes later.
 */
#include "content/ConfigRoot.h"

#include "content/NetConfigManager.h"
#include "core/SettingKeys.h"
#include "core/TGAEvent.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Object.h"
#include "platform/settings/Settings.h"

#include <charconv>

using namespace engine;

namespace {

constexpr const char* kTag = "ConfigRoot";

// The analytics facade's once-only user property; logged until that facade exists.

// A whole decimal number, optionally signed, and nothing else.
bool parseInteger(const std::string& text, int& value) {
    const char* first = text.data();
    const char* last = text.data() + text.size();
    // std::from_chars accepts a minus sign but not a plus, so a leading '+' is skipped by hand.
    if (first != last && *first == '+') ++first;
    auto [end, ec] = std::from_chars(first, last, value);
    // The end check refuses trailing characters: "30%" stops at '%' and fails, while "30" passes.
    return ec == std::errc{} && end == last && first != last;
}

} // namespace

void ConfigRoot::start() {
    YaSingleMono::start();
    startRoutine(InitABType());
}

std::string ConfigRoot::ABTypeFor(int abtestPercent, int draw) {
    // With a share of 30, a draw of 12 leaves 18 and gives "A"; a draw of 75 leaves -45 and gives
    // "B". The subtraction is done in long long so that an extreme share cannot overflow int.
    return static_cast<long long>(abtestPercent) - draw >= 0 ? "A" : "B";
}

Routine ConfigRoot::InitABType() {
    co_await until([] {
        // The instance is looked up again on each poll, as it may not exist yet when the wait
        // begins.
        auto* net = NetConfigManager::Instance();
        return net && !net->netItemsList.empty();
    });
    auto& settings = Settings::current();
    if (settings.hasKey(SettingKeys::PlayABType)) {
        CurrentAB = settings.get(SettingKeys::PlayABType);
    } else {
        const std::string share = NetConfigManager::Instance()->GetItemValue("level_abtest");
        int percent = 0;
        if (!parseInteger(share, percent)) {
            // The group stays unset for this run; the next start draws again.
            Log::warning(kTag,
                         "\"level_abtest\" is not an integer (\"" + share + "\"); no A/B group this run");
            co_return;
        }
        const int draw = Engine::current().random().range(0, 100);
        CurrentAB = ABTypeFor(percent, draw);
        settings.set(SettingKeys::PlayABType, CurrentAB);
        settings.flush();
    }
    TGAEvent::TrackUserOnceProperty("level_abt", CurrentAB);
}
