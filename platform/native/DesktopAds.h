#pragma once
#include "platform/native/NativeBridge.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class DesktopNative;

// The ad service's stand-in outside Android. A shown ad is a simulated one: it counts down in game
// time (advance) while an overlay shows it, and reports through the message channel as the SDK does,
// to the "Callback" and "ImpressionCallback" methods of the target node. A rewarded video watched to
// the end posts "REWARD_COMPLETE" then "REWARD_CLOSE"; closed early only "REWARD_CLOSE". An
// interstitial posts "INTERSTITIAL_OPEN" and, when it ends or is closed, "INTERSTITIAL_CLOSE".
class DesktopAds {
public:
    // Ready: ads are there. None: the availability queries answer false. Fail: they answer true but
    // a shown video errors ("REWARD_PLAY_ERROR"; an interstitial "INTERSTITIAL_FAILED").
    enum class Availability { Ready, None, Fail };
    enum class Kind { None, RewardVideo, Interstitial };

    static constexpr std::string_view kAdsClass = "com.lumora.ads.AdsManager";
    static constexpr double kRewardVideoSeconds = 3.0;
    static constexpr double kInterstitialSeconds = 2.0;

    explicit DesktopAds(Availability availability = Availability::Ready, std::string target = "AdsManager");

    // Answers the ad class on native from now on; native keeps the stand-in alive.
    static std::shared_ptr<DesktopAds> plugInto(DesktopNative& native, Availability availability,
                                                std::string target = "AdsManager");
    // "ready", "none" or "fail".
    static std::optional<Availability> parseAvailability(std::string_view text);

    // One call of the ad class: a value, or nothing for a method it does not know.
    std::optional<NativeValue> answer(const NativeBridge::Call& call, DesktopNative& native);

    Availability availability() const { return availability_; }
    void setAvailability(Availability a) { availability_ = a; }
    Kind showing() const { return showing_; }
    const std::string& scene() const { return scene_; }
    double secondsLeft() const { return secondsLeft_; }
    int impressionCount() const { return impressions_; }

    // Advances the shown ad by seconds of game time; at its end it reports and closes.
    void advance(double seconds);
    // Plays the shown ad to its end at once; false when none is shown.
    bool finish();
    // The close button: ends the shown ad now (a video closed early earns nothing); false when none.
    bool close();

private:
    void show(Kind kind, const std::string& scene);
    void end(bool watched);
    void post(const std::string& message) const;
    void postImpression(const char* adtype, double ecpm) const;

    Availability availability_;
    std::string target_;
    Kind showing_ = Kind::None;
    std::string scene_;
    double secondsLeft_ = 0;
    int impressions_ = 0;
};

} // namespace engine
