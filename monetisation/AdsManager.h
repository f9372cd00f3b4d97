#pragma once
#include "core/YaSingleMono.h"
#include "platform/core/Event.h"
#include "platform/native/NativeValue.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace OrbSDK {

// The game's only door to the native ad service: every operation is one call on the native ad object,
// every answer a message on the ad bridge object that becomes one of the events below. No policy here.
// Lives on the ad bridge object (node name nodeName), which survives scene loads; the first one
// created is the instance.
class AdsManager : public YaSingleMono<AdsManager, SingletonPolicy::FirstKeeps> {
public:
    static constexpr const char* nativeClass = "com.lumora.ads.AdsManager";
    // The node the native side addresses its messages to.
    static constexpr const char* nodeName = "AdsManager";

    // The ad event texts of "Callback".
    static constexpr const char* INIT_SUCCEED = "INIT_SUCCEED";
    static constexpr const char* INIT_FAIL = "INIT_FAIL";
    static constexpr const char* NEED_SHOW_GDPR = "NEED_SHOW_GDPR"; // defined, never dispatched
    static constexpr const char* SPLASH_REQUEST = "SPLASH_REQUEST";
    static constexpr const char* SPLASH_LOADED = "SPLASH_LOADED";
    static constexpr const char* SPLASH_FAILED = "SPLASH_FAILED";
    static constexpr const char* SPLASH_IMPRESSION = "SPLASH_IMPRESSION";
    static constexpr const char* BANNER_IMPRESSION = "BANNER_IMPRESSION";
    static constexpr const char* BANNER_FAILED = "BANNER_FAILED";
    static constexpr const char* BANNER_CLICK = "BANNER_CLICK";
    static constexpr const char* INTERSTITIAL_REQUESTING = "INTERSTITIAL_REQUESTING";
    static constexpr const char* INTERSTITIAL_LOADED = "INTERSTITIAL_LOADED";
    static constexpr const char* INTERSTITIAL_FAILED = "INTERSTITIAL_FAILED";
    static constexpr const char* INTERSTITIAL_OPEN = "INTERSTITIAL_OPEN";
    static constexpr const char* INTERSTITIAL_CLOSE = "INTERSTITIAL_CLOSE";
    static constexpr const char* INTERSTITIAL_CLICK = "INTERSTITIAL_CLICK";
    static constexpr const char* INTERSPAGE_LOADED = "INTERSPAGE_LOADED";
    static constexpr const char* INTERSPAGE_FAILED = "INTERSPAGE_FAILED";
    static constexpr const char* INTERSPAGE_OPEN = "INTERSPAGE_OPEN";
    static constexpr const char* INTERSPAGE_CLOSE = "INTERSPAGE_CLOSE";
    static constexpr const char* INTERSPAGE_CLICK = "INTERSPAGE_CLICK";
    static constexpr const char* NATIVE_LOADED = "NATIVE_LOADED";
    static constexpr const char* NATIVE_FAILED = "NATIVE_FAILED";
    static constexpr const char* NATIVE_OPEN = "NATIVE_OPEN";
    static constexpr const char* NATIVE_CLOSE = "NATIVE_CLOSE";
    static constexpr const char* NATIVE_CLICK = "NATIVE_CLICK";
    static constexpr const char* REWARD_REQUESTING = "REWARD_REQUESTING";
    static constexpr const char* REWARD_LOADED = "REWARD_LOADED";
    static constexpr const char* REWARD_FAILED = "REWARD_FAILED";
    static constexpr const char* REWARD_OPEN = "REWARD_OPEN";
    static constexpr const char* REWARD_CLICK = "REWARD_CLICK";
    static constexpr const char* REWARD_PLAY_ERROR = "REWARD_PLAY_ERROR";
    static constexpr const char* REWARD_CLOSE = "REWARD_CLOSE";
    static constexpr const char* REWARD_COMPLETE = "REWARD_COMPLETE";

    engine::NativeValue AndroidAdsManager; // the native ad object
    bool isInitAdsSucceed = false;

    // One handler each; assigning replaces it.
    using StringEvent = std::function<void(const std::string&)>;
    StringEvent onGetAdvertismentID, onImpressionDataCallback, onAnalyticsCallback,
        onReyunAttributionCallback;

    engine::Event<> onInitAdsSucceed, onInitAdsFailed;
    engine::Event<> onSplashRequest, onSplashLoaded, onSplashLoadedFailed, onSplashImpression;
    engine::Event<> onBannerImpression, onBannerLoadedFailed, onBannerClick;
    engine::Event<> onInterstitialRequest, onInterstitialLoaded, onInterstitialLoadedFailed,
        onInterstitialOpen, onInterstitialClose, onInterstitialClick;
    engine::Event<> onIntersPageLoaded, onIntersPageLoadedFailed, onIntersPageOpen, onIntersPageClose,
        onIntersPageClick;
    engine::Event<> onNativeLoaded, onNativeLoadedFailed, onNativeOpen, onNativeClose, onNativeClick;
    engine::Event<> onRewardRequest, onRewardLoaded, onRewardLoadFialed, onRewardOpen, onRewardClick,
        onRewardPlayError, onRewardInterrupt, onRewardComplete;

    // Operations; each is one call on the native ad object (the host activity first where it takes one).
    void Init();
    bool IsAdsInitSucceed() const { return isInitAdsSucceed; }
    std::string GetIPAddress();
    bool CheckGdprStatus();
    void LoadSplash(bool isTop);
    void ShowSplash();
    void ShowBanner(bool isTop);
    void HideBanenr();
    bool IsAvailableInterstitial();
    void ShowInterstitial(const std::string& scenes);
    bool IsAvailableIntersPage();
    void ShowIntersPage(const std::string& scenes);
    bool IsAvailableRewardVideo();
    void ShowRewardVideo(const std::string& scenes);
    void LoadInterstitialAD();
    void LoadRewardedAD();
    void LoadNative(double weight, double height);
    bool IsAvailableNative();
    void ShowNative(double x, double y);
    void HideNative();
    void AgreeGDPR(bool isAuthorization);
    void AgreeCOPPA(bool state);
    void SetAdSoundEnable(bool isEnable);
    void SetTopOnChannel(const std::string& channel);
    void SetTopOnSupChannel(const std::string& channel);
    void ShowOpenOrInstallAppDialog();
    void SetDownloadDialog(bool isShow);

    // Answered here, as the other platform's side of the interface does.
    std::string GetIOSIDFA() const { return {}; }
    std::string GetAdjustNetWork() const { return {}; }
    int checkIDFAState() const { return -10; }
    void requestIDFAUI() {}
    void ShowRewardVideoVerify(const std::string&) {}

    // Message entry points of the native side.
    // Raises the event of an exact (case-sensitive) match of the table; ignores null and other texts.
    void Callback(const std::string* message);
    void Callback(const std::string& message) { Callback(&message); }
    void ImpressionCallback(const std::string& data);
    void AnalyticsCallback(const std::string& network);
    void ReyunAttributionCallback(const std::string& attribution);
    void GetIDCallback(const std::string& id);

protected:
    void awake() override;

private:
    void callNative(std::string_view method, const std::vector<engine::NativeValue>& args);
    engine::NativeValue askNative(std::string_view method, const std::vector<engine::NativeValue>& args);
};

} // namespace OrbSDK
