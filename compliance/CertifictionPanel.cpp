/*
 * Runs the real-name check from form to stored result. Init resets the daily failure count and
 * decides what to show, submit tests the input, and SendToVerify posts it; onReply then records
 * the answer and either calls Hide or shows a failure tip. The adult flag, failure count and last
 * check date live in addictionData, so they are shared between panels, while request_ holds the
 * latest request.
 */
#include "compliance/CertifictionPanel.h"

#include "compliance/addictionData.h"
#include "compliance/result.h"
#include "content/LanaguageManager.h"
#include "core/Analytics.h"
#include "core/SAUtil.h"
#include "core/TipTool.h"
#include "platform/core/BuildSettings.h"
#include "platform/core/Clock.h"
#include "platform/core/Device.h"
#include "platform/core/Log.h"
#include "platform/core/Node.h"
#include "platform/core/Utf8.h"
#include "platform/net/HttpClient.h"
#include "platform/net/HttpRequest.h"
#include "platform/net/Md5.h"
#include "platform/ui/InputField.h"

#include <nlohmann/json.hpp>

using namespace engine;

namespace {

constexpr const char* kTag = "CertifictionPanel";

void show(const Handle<Node>& n, bool on) {
    if (Node* node = n.get()) node->setActive(on);
}

// The first ten characters are taken as the day. Init compares days as text, which orders them
// correctly only if they run year, month, day with leading zeros.
std::string dayOf(const std::string& dateTime) {
    return dateTime.substr(0, 10);
}

} // namespace

void CertifictionPanel::Init() {
    // A new day starts the failed checks again.
    const std::string today = dayOf(Clock::format(Clock::now()));
    // A stored date that cannot be parsed, or that is not before today, leaves the count as it is.
    if (auto last = Clock::parse(addictionData::getVerifyDate()); last && dayOf(Clock::format(*last)) < today)
        addictionData::SetVerifyTime(0);
    const int adult = addictionData::getAdult();
    // Any stored value other than 0 or notVerified needs no form. A stored 0 goes on, showing the
    // minor's notice along with the window.
    if (adult != addictionData::notVerified && adult != 0) {
        node().setActive(false);
        return;
    }
    show(CertifictionWindow, true);
    show(NonAdultTip, adult == 0);
    show(NonFinishTip, false);
}

void CertifictionPanel::ShowPanel() {
    SAUtil::MoveY(allWinParent.get(), offscreenY, 0, showSeconds, nullptr);
}

void CertifictionPanel::submit() {
    const std::string name = nameInput ? nameInput->text() : std::string();
    const std::string id = idInput ? idInput->text() : std::string();
    // Counted in code points, not bytes, so a multi-byte character counts once. A wrong length
    // returns before any request and does not use up a check.
    if (Utf8::codePointCount(id) != size_t(idLength)) {
        const std::string tip = LanaguageManager::Localize(wrongIdTip);
        if (TipTool* tips = TipTool::Instance()) tips->ShowTips(tip, Color::rgba8(0, 0, 0), 2.0f, &node());
        Log::line(tip);
        return;
    }
    // The count goes from 0 to 1 on the first failure and to 2 on the second; from then on submit
    // stops here without sending anything.
    if (addictionData::getVerifyTime() > 1) {
        show(SecondTip, true);
        return;
    }
    show(loading, true);
    SendToVerify(name, id);
}

std::string CertifictionPanel::requestBody(const std::string& name, const std::string& id) {
    const auto& build = BuildSettings::instance();
    const std::string app = build.string("verifyAppId", "com.mirahome.find.hidden.object.house.cn");
    const std::string distinctId = OrbSDK::Analytics::getThinkDataDistinctId();
    // The parts are joined in this order with no separator; another order would give a different
    // sign.
    const std::string sign = Md5::hex(build.string("verifySecret") + app + name + id + distinctId);
    // ordered_json writes the keys in the order they are added, where the plain json type would
    // sort them.
    nlohmann::ordered_json body;
    body["packageName"] = app;
    body["name"] = name;
    body["cardNo"] = id;
    body["shushuDistinctId"] = distinctId;
    body["sign"] = sign;
    return body.dump();
}

void CertifictionPanel::SendToVerify(const std::string& name, const std::string& id) {
    // Only one request is kept, so an unfinished one is aborted before request_ is replaced.
    if (request_ && !request_->isDone()) request_->abort();
    // The reply may arrive after the panel is gone; the handle then gives null and the reply is
    // ignored.
    Handle<CertifictionPanel> self(this);
    request_ = HttpClient::instance().post(
        BuildSettings::instance().string("verifyBaseUrl") + checkPath, requestBody(name, id),
        {"Content-Type: application/json;charset=utf-8"}, [self](const HttpRequest& reply) {
            if (CertifictionPanel* panel = self.get()) panel->onReply(reply);
        });
}

bool CertifictionPanel::isVerifying() const {
    return request_ && !request_->isDone();
}

void CertifictionPanel::onReply(const HttpRequest& request) {
    if (!request.succeeded()) Log::line("Http 请求失败" + request.error());
    std::optional<result> answer = request.succeeded() ? result::parse(request.body()) : std::nullopt;
    // A failed request, an unreadable body, another code and a valid flag other than 1 all fall
    // through to the failure branches and count as a failed check.
    if (answer && answer->records && answer->code == "6000" && answer->records->valid == 1) {
        addictionData::setAdult(answer->records->adult);
        // Hide reads the stored flag, so setAdult has to come first.
        Hide();
    } else if (addictionData::getVerifyTime() != 0) {
        show(SecondTip, true);
        addictionData::SetVerifyTime(2);
    } else {
        show(firstTip, true);
        addictionData::SetVerifyTime(1);
    }
    // Saved after success and failure alike; Init compares this date to decide whether the count
    // starts again.
    addictionData::saveVerifyDate(Clock::format(Clock::now()));
    show(loading, false);
}

void CertifictionPanel::Hide() {
    // Only 1 closes the panel. 0 leaves it open under the minor's notice, and other values show
    // the unfinished tip.
    const int adult = addictionData::getAdult();
    if (adult == 1) {
        Handle<CertifictionPanel> self(this);
        // The panel leaves downwards, to -2560, and is destroyed only once the slide has ended.
        SAUtil::HideWindowMoveY(allWinParent.get(), -offscreenY, hideSeconds, [self] {
            if (!self) return;
            self->node().setActive(false);
            self->node().destroy();
        });
    } else if (adult == 0) {
        show(NonAdultTip, true);
    } else {
        show(NonFinishTip, true);
    }
}

void CertifictionPanel::FirstConfirm() {
    show(firstTip, false);
}
void CertifictionPanel::SecondConfirm() {
    show(SecondTip, false);
}
void CertifictionPanel::NonFinishTipConfirm() {
    show(NonFinishTip, false);
}
void CertifictionPanel::ChildQuit() {
    Device::quit();
}

void CertifictionPanel::OnClickDetailInfo() {
    Device::openUrl(BuildSettings::instance().string("policyBaseUrl") + policyPath);
}

void CertifictionPanel::onDestroy() {
    if (request_ && !request_->isDone()) request_->abort();
}
