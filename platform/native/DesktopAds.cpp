/*
 * Simulates an ad service: method calls arrive through answer, and results go out as messages to
 * the node named by target_. One ad can be shown at a time; show starts its countdown, and
 * advance, finish and close all finish it through end. Time passes only when the owner calls
 * advance, so without it a shown ad stays open until finish or close.
 */
#include "platform/native/DesktopAds.h"

#include "platform/core/Log.h"
#include "platform/native/DesktopNative.h"
#include "platform/native/NativeMessages.h"

#include <nlohmann/json.hpp>

#include <array>

namespace engine {
namespace {

constexpr const char* kTag = "ADS";
// What the simulated impressions earn, per thousand.
constexpr double kRewardEcpm = 15.0;
constexpr double kInterstitialEcpm = 8.0;

// Accepted and only logged: the stand-in has no splash, banner, page or native ads.
constexpr std::array<std::string_view, 15> kQuietMethods{"loadSplash",       "showSplash",
                                                         "showBanner",       "hideBanner",
                                                         "showIntersPage",   "loadNativeAd",
                                                         "showNativeAd",     "hideNative",
                                                         "agreeGDPR",        "agreeCOPPA",
                                                         "setAdSoundEnable", "setChannel",
                                                         "setSubChannel",    "showOpenOrInstallAppDialog",
                                                         "showAppDialog"};

// A missing argument reads as an empty string, so a show call without a scene still works.
std::string argText(const NativeBridge::Args& args, size_t i) {
    return i < args.size() ? args[i].asString() : std::string();
}

} // namespace

DesktopAds::DesktopAds(Availability availability, std::string target)
    : availability_(availability), target_(std::move(target)) {}

std::shared_ptr<DesktopAds> DesktopAds::plugInto(DesktopNative& native, Availability availability,
                                                 std::string target) {
    auto ads = std::make_shared<DesktopAds>(availability, std::move(target));
    // The handler holds a shared reference to the ads, so they live as long as it stays
    // registered. It captures native by reference, so that object must stay in place while the
    // handler can be called.
    native.registerClass(std::string(kAdsClass), [ads, &native](const NativeBridge::Call& call) {
        return ads->answer(call, native);
    });
    return ads;
}

// Matches the exact lower-case words; other text gives no value, leaving the fallback to the
// caller.
std::optional<DesktopAds::Availability> DesktopAds::parseAvailability(std::string_view text) {
    if (text == "ready") return Availability::Ready;
    if (text == "none") return Availability::None;
    if (text == "fail") return Availability::Fail;
    return std::nullopt;
}

// An empty NativeValue means the method is known but has no result, while nullopt means it is
// unknown, which DesktopNative logs. Load and show calls return nothing useful themselves; their
// outcome is the posted message.
std::optional<NativeValue> DesktopAds::answer(const NativeBridge::Call& call, DesktopNative& native) {
    const std::string_view m = call.method;
    if (call.isStatic) {
        if (m == "instance") return native.instanceOf(kAdsClass);
        return std::nullopt;
    }
    // Fail counts as available, so queries and loads succeed and only the show call reports the
    // error.
    const bool available = availability_ != Availability::None;
    if (m == "initAds") {
        post("INIT_SUCCEED");
        return NativeValue();
    }
    if (m == "hasRewardVideo" || m == "hasInterstitial") return NativeValue(available);
    if (m == "hasIntersPage" || m == "hasNative" || m == "getGDPRStatus") return NativeValue(false);
    if (m == "getRealCountry") return NativeValue(std::string("CN"));
    if (m == "loadRewardedAd") {
        post(available ? "REWARD_LOADED" : "REWARD_FAILED");
        return NativeValue();
    }
    if (m == "loadInterstitialAd") {
        post(available ? "INTERSTITIAL_LOADED" : "INTERSTITIAL_FAILED");
        return NativeValue();
    }
    if (m == "showRewardVideo") {
        // A request while another ad is showing is refused with the error message, leaving the
        // running countdown untouched. The scene is the second argument.
        if (availability_ == Availability::Ready && showing_ == Kind::None)
            show(Kind::RewardVideo, argText(call.args, 1));
        else
            post("REWARD_PLAY_ERROR");
        return NativeValue();
    }
    if (m == "showInterstitial") {
        if (availability_ == Availability::Ready && showing_ == Kind::None)
            show(Kind::Interstitial, argText(call.args, 1));
        else
            post("INTERSTITIAL_FAILED");
        return NativeValue();
    }
    // Methods listed as quiet return an empty value, which keeps them from being reported as
    // unknown.
    for (auto quiet : kQuietMethods)
        if (m == quiet) {
            Log::info(kTag, "desktop ads: " + std::string(m));
            return NativeValue();
        }
    return std::nullopt;
}

// Expects that no ad is showing; answer checks this. The impression is counted and reported at the
// opening, so an ad closed early counts as well.
void DesktopAds::show(Kind kind, const std::string& scene) {
    showing_ = kind;
    // Must come before postImpression, which reads scene_ for its report.
    scene_ = scene;
    ++impressions_;
    if (kind == Kind::RewardVideo) {
        secondsLeft_ = kRewardVideoSeconds;
        post("REWARD_OPEN");
        postImpression("reward", kRewardEcpm);
    } else {
        secondsLeft_ = kInterstitialSeconds;
        post("INTERSTITIAL_OPEN");
        postImpression("inter", kInterstitialEcpm);
    }
    Log::info(kTag, "simulated " +
                        std::string(kind == Kind::RewardVideo ? "rewarded video" : "interstitial") +
                        " for \"" + scene + "\"");
}

void DesktopAds::advance(double seconds) {
    if (showing_ == Kind::None || seconds <= 0) return;
    secondsLeft_ -= seconds;
    // A video of 3 seconds advanced by 1 second at a time ends on the third call; time beyond the
    // end is dropped.
    if (secondsLeft_ <= 0) end(true);
}

bool DesktopAds::finish() {
    if (showing_ == Kind::None) return false;
    end(true);
    return true;
}

bool DesktopAds::close() {
    if (showing_ == Kind::None) return false;
    // A shown ad normally has time left here, because advance ends it on reaching zero. A video
    // closed with 1.2 seconds left therefore counts as not watched and posts no REWARD_COMPLETE.
    end(secondsLeft_ <= 0);
    return true;
}

// Clears the state before posting, so a show request made in reaction to a message is accepted.
// scene_ keeps the last ad's scene.
void DesktopAds::end(bool watched) {
    Kind kind = showing_;
    showing_ = Kind::None;
    secondsLeft_ = 0;
    if (kind == Kind::RewardVideo) {
        // Completion goes out before the close, so a receiver knows about the reward by the time
        // the ad closes.
        if (watched) post("REWARD_COMPLETE");
        post("REWARD_CLOSE");
    } else {
        post("INTERSTITIAL_CLOSE");
    }
}

void DesktopAds::post(const std::string& message) const {
    NativeMessages::post(target_, "Callback", message);
}

void DesktopAds::postImpression(const char* adtype, double ecpm) const {
    // The ordered type keeps the keys in the order they are added: adtype, ecpm, scenes.
    nlohmann::ordered_json report;
    report["adtype"] = adtype;
    report["ecpm"] = ecpm;
    report["scenes"] = scene_;
    NativeMessages::post(target_, "ImpressionCallback", report.dump());
}

} // namespace engine
