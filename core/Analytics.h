#pragma once
#include "platform/native/NativeValue.h"

#include <nlohmann/json.hpp>

#include <string>

namespace OrbSDK {

// String-keyed property maps (integers, floats, booleans, strings), in insertion order.
using PropertyMap = nlohmann::ordered_json;

// The native analytics service: ThinkingData, Adjust and ReYun calls. Every operation does nothing
// without the native object; those that take a leading name or token skip an empty one.
class Analytics {
public:
    // The native object, taken from the bridge the first time the class uses it (and again from a new one).
    static engine::NativeValue& AnalyitcsInstance();

    static void LogAdjustEvent(const std::string& eventToken);
    static void LogAdjustRevenueEvent(const std::string& eventToken, double prices,
                                      const std::string& currency);
    static void SaveAttribution(const std::string& att);
    static void UploadAdjustUserDataToServer(const std::string& objectName, const std::string& methodName);
    static void InitReYunSDK(const std::string& appKey, const std::string& channelId);
    static void LogReYunEvent(const std::string& eventToken);
    static void LogReYunRevenueEvent(const std::string& transitionID, double prices,
                                     const std::string& currency, const std::string& payType);
    static void LogReYunRegisterEvent(const std::string& account);
    static void InitShuShuSDK(const std::string& appId);
    // A missing map is sent as the JSON text null.
    static void SetThinkTrackEvent(const std::string& eventName, const PropertyMap* dict);
    static std::string getThinkDataDistinctId();
    static void SetThinkVistorID(const std::string& vistorName);
    static void SetThinkLoginID(const std::string& loginID);
    static void SetThinkLogout();
    static void SetThinkSuperProperties(const PropertyMap* dict);
    static void UnsetThinkProperties(const std::string& propertiesName);
    static void SetThinkTimeTrackEvent(const std::string& timeEventName);
    static void SetThinkUser(const PropertyMap* dict);
    static void SetThinkUserOnce(const PropertyMap* dict);
    static void SetThinkUserAdd(const PropertyMap* dict);
    static void DeleteThinkUser();
    static void ValidateReceiptToServer(const std::string&, const std::string&) {}
    static void ValidateReceiptToServer(const std::string&) {}
    static void LogFirebaseEvent(const std::string&, const PropertyMap*) {}

    // The map as JSON text; null for a missing map.
    static std::string toJsonText(const PropertyMap* dict);
};

} // namespace OrbSDK
