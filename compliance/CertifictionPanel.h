#pragma once
#include "platform/core/Component.h"
#include "platform/core/Object.h"

#include <memory>
#include <string>

namespace engine {
class HttpRequest;
class InputField;
class Node;
} // namespace engine

// The real-name check: the player's name and ID number go, signed, to the verification server; an
// adult passes, a minor sees a notice that only closes the game, and failed checks are limited to two
// a day.
class CertifictionPanel : public engine::Component {
public:
    static constexpr int idLength = 18;
    static constexpr float offscreenY = 2560.0f;
    static constexpr float showSeconds = 0.5f, hideSeconds = 0.3f;
    static constexpr const char* checkPath = "/anti/identity/check";
    static constexpr const char* policyPath =
        "/resource/file/service_policy/huntplay_oversea/cn/privacy-policy.html";
    // Language key of the tip shown when the ID number has the wrong length.
    static constexpr const char* wrongIdTip = "UI_certification_wrong_id";

    engine::Handle<engine::Node> allWinParent;
    engine::Handle<engine::InputField> nameInput, idInput;
    engine::Handle<engine::Node> loading;
    engine::Handle<engine::Node> firstTip, SecondTip, NonAdultTip, NonFinishTip;
    engine::Handle<engine::Node> CertifictionWindow;

    void Init();
    void ShowPanel();
    void submit();
    void FirstConfirm();
    void SecondConfirm();
    void NonFinishTipConfirm();
    void ChildQuit();
    void OnClickDetailInfo();
    // The request's body and sign for these texts (the sign joins the build's secret, the application
    // identifier, the two texts and the analytics distinct id).
    static std::string requestBody(const std::string& name, const std::string& id);
    bool isVerifying() const;

protected:
    void onDestroy() override;

private:
    void SendToVerify(const std::string& name, const std::string& id);
    void onReply(const engine::HttpRequest& request);
    void Hide();

    std::shared_ptr<engine::HttpRequest> request_;
};
