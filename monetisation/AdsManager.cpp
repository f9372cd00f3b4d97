/*
 * Connects the game to a Java ad object through the native bridge, in both directions. Outgoing
 * operations put their arguments in a list and pass through callNative or askNative, which hold
 * the one check for a missing ad object. Incoming messages reach the receiver that awake installs
 * on this node, and Callback turns status texts into events by means of a constant table, while
 * the other entry points hand their text to a single handler. awake has to run before any
 * operation, because it fetches the object that the calls are made on.
 */
#include "monetisation/AdsManager.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Node.h"
#include "platform/native/MessageReceiver.h"
#include "platform/native/NativeBridge.h"

#include <array>
#include <utility>

using namespace engine;

namespace OrbSDK {
namespace {

constexpr const char* kTag = "ADS";

// One row of the table that Callback searches. The array size has to equal the number of rows: a
// spare element would hold a null message, and comparing a std::string with a null pointer is
// undefined.
struct Dispatch {
    const char* message;
    // A pointer to member names the event without an object, so the table can be constant;
    // Callback supplies the object with this->*.
    Event<> AdsManager::*event;
};

// Exact texts; "REWARD_CLOSE" is the interruption, not a completion.
const std::array<Dispatch, 33> kDispatch{{
    {AdsManager::INIT_SUCCEED, &AdsManager::onInitAdsSucceed},
    {AdsManager::INIT_FAIL, &AdsManager::onInitAdsFailed},
    {AdsManager::SPLASH_REQUEST, &AdsManager::onSplashRequest},
    {AdsManager::SPLASH_LOADED, &AdsManager::onSplashLoaded},
    {AdsManager::SPLASH_FAILED, &AdsManager::onSplashLoadedFailed},
    {AdsManager::SPLASH_IMPRESSION, &AdsManager::onSplashImpression},
    {AdsManager::BANNER_IMPRESSION, &AdsManager::onBannerImpression},
    {AdsManager::BANNER_FAILED, &AdsManager::onBannerLoadedFailed},
    {AdsManager::BANNER_CLICK, &AdsManager::onBannerClick},
    {AdsManager::INTERSTITIAL_REQUESTING, &AdsManager::onInterstitialRequest},
    {AdsManager::INTERSTITIAL_LOADED, &AdsManager::onInterstitialLoaded},
    {AdsManager::INTERSTITIAL_FAILED, &AdsManager::onInterstitialLoadedFailed},
    {AdsManager::INTERSTITIAL_OPEN, &AdsManager::onInterstitialOpen},
    {AdsManager::INTERSTITIAL_CLOSE, &AdsManager::onInterstitialClose},
    {AdsManager::INTERSTITIAL_CLICK, &AdsManager::onInterstitialClick},
    {AdsManager::INTERSPAGE_LOADED, &AdsManager::onIntersPageLoaded},
    {AdsManager::INTERSPAGE_FAILED, &AdsManager::onIntersPageLoadedFailed},
    {AdsManager::INTERSPAGE_OPEN, &AdsManager::onIntersPageOpen},
    {AdsManager::INTERSPAGE_CLOSE, &AdsManager::onIntersPageClose},
    {AdsManager::INTERSPAGE_CLICK, &AdsManager::onIntersPageClick},
    {AdsManager::NATIVE_LOADED, &AdsManager::onNativeLoaded},
    {AdsManager::NATIVE_FAILED, &AdsManager::onNativeLoadedFailed},
    {AdsManager::NATIVE_OPEN, &AdsManager::onNativeOpen},
    {AdsManager::NATIVE_CLOSE, &AdsManager::onNativeClose},
    {AdsManager::NATIVE_CLICK, &AdsManager::onNativeClick},
    {AdsManager::REWARD_REQUESTING, &AdsManager::onRewardRequest},
    {AdsManager::REWARD_LOADED, &AdsManager::onRewardLoaded},
    {AdsManager::REWARD_FAILED, &AdsManager::onRewardLoadFialed},
    {AdsManager::REWARD_OPEN, &AdsManager::onRewardOpen},
    {AdsManager::REWARD_CLICK, &AdsManager::onRewardClick},
    {AdsManager::REWARD_PLAY_ERROR, &AdsManager::onRewardPlayError},
    {AdsManager::REWARD_CLOSE, &AdsManager::onRewardInterrupt},
    {AdsManager::REWARD_COMPLETE, &AdsManager::onRewardComplete},
}};

// Calling an empty std::function throws std::bad_function_call, so a text for which no handler was
// assigned is dropped here.
void raise(const AdsManager::StringEvent& event, const std::string& text) {
    if (event) event(text);
}

} // namespace

void AdsManager::awake() {
    // The node has to outlive scene loads because the native side addresses its messages to it;
    // Engine::current() is asked for only when an engine exists.
    if (Engine::exists()) Engine::current().keepAcrossLoads(node());
    YaSingleMono::awake();
    // If the static call yields nothing, the value stays empty and askNative answers each later
    // operation with a warning instead of a call.
    AndroidAdsManager = NativeBridge::current().callStatic(nativeClass, "instance");

    // A receiver already on the node is reused, so the entry points below are registered on that
    // one and not on a second component.
    auto* receiver = node().getComponent<MessageReceiver>();
    if (!receiver) receiver = node().addComponent<MessageReceiver>();
    // The string is the name the native side sends to, so changing it on this side alone would cut
    // off these messages. Taking the address of text selects the pointer overload of Callback.
    receiver->listen(
        "Callback", [this](const std::string& text) { Callback(&text); }, this);
    receiver->listen(
        "ImpressionCallback", [this](const std::string& text) { ImpressionCallback(text); }, this);
    receiver->listen(
        "AnalyticsCallback", [this](const std::string& text) { AnalyticsCallback(text); }, this);
    receiver->listen(
        "ReyunAttributionCallback", [this](const std::string& text) { ReyunAttributionCallback(text); },
        this);
    receiver->listen(
        "GetIDCallback", [this](const std::string& text) { GetIDCallback(text); }, this);
}

// Goes through askNative to share its check for a missing object, and drops the answer.
void AdsManager::callNative(std::string_view method, const std::vector<NativeValue>& args) {
    askNative(method, args);
}

// Without a native object the result is an empty NativeValue, which the callers then convert with
// asBool or asString like a real answer.
NativeValue AdsManager::askNative(std::string_view method, const std::vector<NativeValue>& args) {
    if (AndroidAdsManager.isEmpty()) {
        Log::warning(kTag, std::string(method) + ": no native ad object; the SDK's \"instance\" gave none");
        return {};
    }
    return NativeBridge::current().call(AndroidAdsManager, method, args);
}

// Only starts the initialisation. isInitAdsSucceed is not touched here; it changes in Callback
// when INIT_SUCCEED or INIT_FAIL arrives.
void AdsManager::Init() {
    Log::info(kTag, "初始化广告");
    // Checked before callNative so that this case is logged as an error. No event is raised for
    // it, so a listener of onInitAdsFailed hears nothing.
    if (AndroidAdsManager.isEmpty()) {
        Log::error(kTag, "聚合初始化异常");
        return;
    }
    callNative("initAds", {NativeBridge::current().hostActivity()});
}

// The text is whatever the native getRealCountry answers, passed on unchanged.
std::string AdsManager::GetIPAddress() {
    return askNative("getRealCountry", {}).asString();
}
bool AdsManager::CheckGdprStatus() {
    return askNative("getGDPRStatus", {}).asBool();
}
// Arguments are passed by position: the activity comes first and the flag second, and the native
// method has to take them in that order.
void AdsManager::LoadSplash(bool isTop) {
    callNative("loadSplash", {NativeBridge::current().hostActivity(), isTop});
}
void AdsManager::ShowSplash() {
    callNative("showSplash", {NativeBridge::current().hostActivity()});
}
void AdsManager::ShowBanner(bool isTop) {
    callNative("showBanner", {NativeBridge::current().hostActivity(), isTop});
}
void AdsManager::HideBanenr() {
    callNative("hideBanner", {});
}

// Asks the native object anew on each call and keeps no copy of the answer, so the result holds
// for this moment only.
bool AdsManager::IsAvailableInterstitial() {
    return askNative("hasInterstitial", {NativeBridge::current().hostActivity()}).asBool();
}
void AdsManager::ShowInterstitial(const std::string& scenes) {
    callNative("showInterstitial", {NativeBridge::current().hostActivity(), scenes});
}
bool AdsManager::IsAvailableIntersPage() {
    return askNative("hasIntersPage", {NativeBridge::current().hostActivity()}).asBool();
}
void AdsManager::ShowIntersPage(const std::string& scenes) {
    callNative("showIntersPage", {NativeBridge::current().hostActivity(), scenes});
}
bool AdsManager::IsAvailableRewardVideo() {
    return askNative("hasRewardVideo", {NativeBridge::current().hostActivity()}).asBool();
}
void AdsManager::ShowRewardVideo(const std::string& scenes) {
    callNative("showRewardVideo", {NativeBridge::current().hostActivity(), scenes});
}
void AdsManager::LoadInterstitialAD() {
    callNative("loadInterstitialAd", {NativeBridge::current().hostActivity()});
}
void AdsManager::LoadRewardedAD() {
    callNative("loadRewardedAd", {NativeBridge::current().hostActivity()});
}
// Both sizes go over as doubles in the order weight, height, without any scaling here.
void AdsManager::LoadNative(double weight, double height) {
    callNative("loadNativeAd", {NativeBridge::current().hostActivity(), weight, height});
}
// Unlike the other availability questions, this one passes no activity.
bool AdsManager::IsAvailableNative() {
    return askNative("hasNative", {}).asBool();
}
void AdsManager::ShowNative(double x, double y) {
    callNative("showNativeAd", {NativeBridge::current().hostActivity(), x, y});
}
void AdsManager::HideNative() {
    callNative("hideNative", {});
}
void AdsManager::AgreeGDPR(bool isAuthorization) {
    callNative("agreeGDPR", {isAuthorization});
}
void AdsManager::AgreeCOPPA(bool state) {
    callNative("agreeCOPPA", {state});
}
void AdsManager::SetAdSoundEnable(bool isEnable) {
    callNative("setAdSoundEnable", {isEnable});
}
void AdsManager::SetTopOnChannel(const std::string& channel) {
    callNative("setChannel", {channel});
}
// The native method behind this is setSubChannel, separate from the setChannel used just above.
void AdsManager::SetTopOnSupChannel(const std::string& channel) {
    callNative("setSubChannel", {channel});
}
void AdsManager::ShowOpenOrInstallAppDialog() {
    callNative("showOpenOrInstallAppDialog", {});
}
void AdsManager::SetDownloadDialog(bool isShow) {
    callNative("showAppDialog", {isShow});
}

// Walks the table from the top and stops at the first equal text, so one message raises at most
// one event. INTERSTITIAL_CLOSE, for example, raises onInterstitialClose and leaves the flag
// alone.
void AdsManager::Callback(const std::string* message) {
    if (!message) return;
    for (const auto& d : kDispatch) {
        if (*message != d.message) continue;
        // The flag is set before the event is raised, so a handler that calls IsAdsInitSucceed
        // already sees the new state.
        if (d.event == &AdsManager::onInitAdsSucceed) isInitAdsSucceed = true;
        if (d.event == &AdsManager::onInitAdsFailed) isInitAdsSucceed = false;
        (this->*d.event).raise();
        return;
    }
}

// The text is logged and forwarded unparsed; interpreting it is left to the assigned handler.
void AdsManager::ImpressionCallback(const std::string& data) {
    Log::info(kTag, "用户级别的数据返回" + data);
    raise(onImpressionDataCallback, data);
}

void AdsManager::AnalyticsCallback(const std::string& network) {
    Log::info(kTag, "adjustnetwork返回" + network);
    raise(onAnalyticsCallback, network);
}

void AdsManager::ReyunAttributionCallback(const std::string& attribution) {
    Log::info(kTag, "热云归因数据返回" + attribution);
    raise(onReyunAttributionCallback, attribution);
}

// Unlike the three callbacks above, this one forwards its text without writing it to the log.
void AdsManager::GetIDCallback(const std::string& id) {
    raise(onGetAdvertismentID, id);
}

} // namespace OrbSDK
