#pragma once
#include "platform/core/Component.h"

#include <string>

// The page of links to the legal documents; each opens on the policy page server in the browser.
class CompliancePanel : public engine::Component {
public:
    static constexpr const char* policyFolder = "/resource/file/service_policy/";
    static constexpr const char* productFolder = "/resource/file/service_policy/huntplay_oversea/cn/";

    void CloseButton();
    void Privacy_policy();
    void Privacy_policy_summary();
    void system_permissions();
    void sdk_list();
    void children_privacy_statement();

private:
    void open(const std::string& path);
};
