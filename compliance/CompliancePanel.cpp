/*
 * Handles the buttons of the policy panel: each document button joins a folder constant and a page
 * name, and open puts the configured base address in front before passing the result to the
 * device.
 */
#include "compliance/CompliancePanel.h"

#include "platform/core/BuildSettings.h"
#include "platform/core/Device.h"
#include "platform/core/Log.h"
#include "platform/core/Node.h"

using namespace engine;

void CompliancePanel::CloseButton() {
    node().setActive(false);
}

void CompliancePanel::Privacy_policy() {
    open(std::string(productFolder) + "privacy-policy.html");
}

void CompliancePanel::Privacy_policy_summary() {
    Log::line("onclick Privacy_policy_summary");
    open(std::string(productFolder) + "miras_privacy_policy_summary.html");
}

void CompliancePanel::system_permissions() {
    open(std::string(productFolder) + "miras_system_permissions.html");
}

void CompliancePanel::sdk_list() {
    open(std::string(productFolder) + "sdk_list.html");
}

// The children's statement is the server's, not the product's: it sits directly in the policy folder.
void CompliancePanel::children_privacy_statement() {
    open(std::string(policyFolder) + "children's_privacy_statement.html");
}

void CompliancePanel::open(const std::string& path) {
    // The two parts are joined as they stand, with no slash added, so the base address or the
    // folder constant must supply it.
    Device::openUrl(BuildSettings::instance().string("policyBaseUrl") + path);
}
