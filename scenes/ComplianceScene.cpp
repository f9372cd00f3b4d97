/*
 * Builds the three compliance screens out of shared helpers. The certification and warning panels
 * are registered templates that follow one pattern: screenRoot opens an inactive canvas, the
 * builder fills it, and finish sets the layer and switches it on. The page of legal links is not
 * registered and is called directly; it has no canvas of its own and is returned inactive. Buttons
 * are tied to panel methods through bind, so the panel component must exist before the buttons
 * that call it are bound.
 */
#include "scenes/ComplianceScene.h"

#include "compliance/CertifictionPanel.h"
#include "compliance/CompliancePanel.h"
#include "compliance/WarningPanel.h"
#include "platform/core/BuildSettings.h"
#include "platform/core/Engine.h"
#include "platform/core/Node.h"
#include "platform/physics/LayerMask.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Text.h"
#include "scenes/SceneParts.h"

using namespace engine;

namespace {

const Color kInk = Color::rgba8(120, 80, 50);
const Color kWhite = Color::white();

// A full-screen canvas of its own with a backdrop that keeps touches from what lies below.
Node* screenRoot(const char* name, Node* parent) {
    Node* root = Node::createUi(name, parent);
    // Stays inactive until finish, so a builder that starts here has to end there or its screen
    // never shows.
    root->setActive(false);
    auto* canvas = root->addComponent<Canvas>();
    canvas->sortingOrder = ComplianceScene::panelSortingOrder;
    // Lays the canvas out before the backdrop stretches to it.
    canvas->layout();
    Node* backdrop = Node::createUi("Backdrop", root);
    backdrop->stretchToParent();
    SceneParts::picture(backdrop, nullptr, true)->setColor(Color::rgba8(0, 0, 0, 140));
    return root;
}

// The last step of a build. The layer is passed down to the nodes that exist now, so children
// added afterwards would miss it.
Node* finish(Node* root) {
    root->setLayerRecursively(LayerMask::nameToLayer("UI"));
    root->setActive(true);
    return root;
}

// Moves the node that holderOf gives for the label and returns the label, so that creating and
// placing fit in one expression.
Text* placed(Text* label, Vec2 at) {
    SceneParts::holderOf(label)->setAnchoredPosition(at);
    return label;
}

template <class T>
void bind(Node* button, T* target, void (T::*handler)()) {
    // The button node must carry a Button, as those from SceneParts::button do, because the result
    // is used unchecked. T is deduced from both arguments, so the handler must belong to the
    // target's own class.
    button->getComponent<Button>()->onClick.add(target, handler);
}

// A text field: a light box, the text on it and a grey placeholder.
InputField* field(Node* parent, const char* name, const char* placeholderKey, Vec2 at, int limit) {
    Node* box = Node::createUi(name, parent, {800, 130});
    box->setAnchoredPosition(at);
    SceneParts::picture(box, "UI/panel_cell", true);
    Node* textNode = Node::createUi("Text", box, {700, 110});
    // Same size, offset and alignment as the placeholder below, so typed text begins where the
    // hint began. Change the two together.
    textNode->setAnchoredPosition({10, 0});
    auto* text = textNode->addComponent<Text>();
    text->setFontSize(52);
    text->setColor(kInk);
    text->setAlignment(Text::Align::MiddleLeft);
    Text* hint =
        SceneParts::label(box, "Placeholder", placeholderKey, {700, 110}, 48, Color::rgba8(160, 140, 120));
    SceneParts::holderOf(hint)->setAnchoredPosition({10, 0});
    hint->setAlignment(Text::Align::MiddleLeft);
    auto* input = box->addComponent<InputField>();
    input->textComponent = text;
    // The field takes the hint's whole node, not its Text, so the hint can be shown and hidden as
    // one piece.
    input->placeholder = SceneParts::holderOf(hint);
    input->characterLimit = limit;
    return input;
}

// A notice over the form with one button.
Node* notice(Node* parent, const char* name, const char* key, const char* buttonKey, CertifictionPanel* panel,
             void (CertifictionPanel::*onButton)()) {
    Node* n = Node::createUi(name, parent, {1000, 700});
    SceneParts::picture(n, "UI/panel_small", true);
    SceneParts::label(n, "Text", key, {860, 420}, 50, kInk);
    Node* button = SceneParts::button(n, "Button", "UI/btn_green", {420, 150}, {0, -240});
    SceneParts::label(button, "Text", buttonKey, {400, 140}, 54, kWhite);
    // The panel is passed in because the notice has no logic of its own: the tap goes straight to
    // the given method.
    bind(button, panel, onButton);
    // Starts hidden; the panel keeps the returned node and shows the notice that fits.
    n->setActive(false);
    return n;
}

} // namespace

void ComplianceScene::registerWith(Engine& engine) {
    engine.registerTemplate(certifictionPath, buildCertifiction);
    engine.registerTemplate(warningPath, buildWarning);
}

Node* ComplianceScene::buildCertifiction(Node* parent) {
    Node* root = screenRoot("CertifictionPanel", parent);
    // Created ahead of the windows, since the notices and buttons below bind their taps to it
    // while they are being built.
    auto* panel = root->addComponent<CertifictionPanel>();
    // Holds the form, the loading cover and the notices, so the panel can treat them as one group
    // through allWinParent.
    Node* body = Node::createUi("allWinParent", root, {1200, 1500});
    Node* form = Node::createUi("CertifictionWindow", body, {1200, 1500});
    SceneParts::picture(form, "UI/panel_window", true);
    placed(SceneParts::label(form, "Title", "UI_certification_title", {1000, 140}, 70, kInk), {0, 620});
    InputField* name = field(form, "nameInput", "UI_certification_name", {0, 300}, 32);
    // Longer than an ID number: a wrong length is told to the player when they submit.
    InputField* id = field(form, "idInput", "UI_certification_id", {0, 120}, 32);
    Node* submit = SceneParts::button(form, "submit", "UI/btn_green", {480, 160}, {0, -140});
    SceneParts::label(submit, "Text", "UI_certification_submit", {460, 150}, 56, kWhite);
    Node* policy = SceneParts::button(form, "DetailInfo", "UI/icon_policy", {120, 120}, {-420, -420});
    // A plain label: the tap that opens the details is bound to the icon alone.
    placed(SceneParts::label(form, "DetailText", "UI_privacy", {500, 90}, 40, kInk), {-120, -420});

    // As large as the form and a touch target, so while it is shown the form's fields and buttons
    // cannot be tapped.
    Node* busy = Node::createUi("loading", body, {1200, 1500});
    SceneParts::picture(busy, nullptr, true)->setColor(Color::rgba8(255, 255, 255, 140));
    placed(SceneParts::label(busy, "Text", "UI_loading", {800, 120}, 60, kInk), {0, 0});
    busy->setActive(false);

    // The notices are built after the form and the loading cover, because later siblings are drawn
    // on top. Each differs in its text and in the method its button calls; the one for minors
    // offers quitting in place of a confirmation.
    panel->firstTip = notice(body, "firstTip", "UI_certification_first_fail", "UI_confirm", panel,
                             &CertifictionPanel::FirstConfirm);
    panel->SecondTip = notice(body, "SecondTip", "UI_certification_second_fail", "UI_confirm", panel,
                              &CertifictionPanel::SecondConfirm);
    panel->NonFinishTip = notice(body, "NonFinishTip", "UI_certification_unfinished", "UI_confirm", panel,
                                 &CertifictionPanel::NonFinishTipConfirm);
    panel->NonAdultTip = notice(body, "NonAdultTip", "UI_certification_minor", "UI_quit_game", panel,
                                &CertifictionPanel::ChildQuit);
    panel->allWinParent = body;
    panel->CertifictionWindow = form;
    panel->nameInput = name;
    panel->idInput = id;
    panel->loading = busy;
    // The name and id fields are set above, before any tap can reach submit.
    bind(submit, panel, &CertifictionPanel::submit);
    bind(policy, panel, &CertifictionPanel::OnClickDetailInfo);
    return finish(root);
}

Node* ComplianceScene::buildWarning(Node* parent) {
    Node* root = screenRoot("WarningPanel", parent);
    Node* body = Node::createUi("movePanel", root, {1200, 900});
    SceneParts::picture(body, "UI/panel_window", true);
    placed(SceneParts::label(body, "Title", "UI_anti_addiction_title", {1000, 140}, 72, kInk), {0, 320});
    placed(SceneParts::label(body, "Text", "UI_anti_addiction_text", {1000, 500}, 46, kInk), {0, -60});
    // Sits across the window's corner. Half the window is 600 x 450 and half the button 85, so the
    // button reaches 625 and 475, 25 units past both edges. A resized window needs a new offset.
    Node* close = SceneParts::button(body, "closeButton", "UI/btn_close", {170, 170}, {540, 390});
    auto* panel = root->addComponent<WarningPanel>();
    panel->movePanel = body;
    bind(close, panel, &WarningPanel::HidePanel);
    return finish(root);
}

Node* ComplianceScene::buildCompliancePanel(Node* parent) {
    Node* root = Node::createUi("CompliancePanel", parent);
    // Left inactive on return, since finish is not used here: whoever holds the page switches it
    // on.
    root->setActive(false);
    root->stretchToParent();
    SceneParts::picture(root, nullptr, true)->setColor(Color::rgba8(0, 0, 0, 140));
    // Opened by "Contact us": how to reach the team first, then the legal documents.
    Node* body = Node::createUi("Body", root, {1200, 1640});
    SceneParts::picture(body, "UI/panel_privacy", true);
    placed(SceneParts::label(body, "Title", "UI_contact_us", {1000, 140}, 70, kInk), {0, 700});
    placed(SceneParts::label(body, "ContactText", "UI_contact_text", {1000, 90}, 44, kInk), {0, 570});
    Node* address = Node::createUi("ContactAddress", body, {1000, 90});
    address->setAnchoredPosition({0, 480});
    auto* addressText = address->addComponent<Text>();
    addressText->setFontSize(50);
    addressText->setBold(true);
    addressText->setColor(kInk);
    addressText->setAlignment(Text::Align::MiddleCenter);
    // Read from the build settings once, when the page is built. It is set as plain text, not by a
    // localization key, so it is the same in all languages.
    addressText->setText(BuildSettings::instance().string("supportEmail"));
    auto* panel = root->addComponent<CompliancePanel>();
    // One row per document, in the order shown from top to bottom. A new document needs a line
    // here and a method on CompliancePanel with the same signature.
    struct Link {
        const char* name;
        const char* key;
        void (CompliancePanel::*handler)();
    } links[] = {
        {"Privacy_policy", "UI_privacy_policy", &CompliancePanel::Privacy_policy},
        {"Privacy_policy_summary", "UI_privacy_summary", &CompliancePanel::Privacy_policy_summary},
        {"system_permissions", "UI_system_permissions", &CompliancePanel::system_permissions},
        {"sdk_list", "UI_sdk_list", &CompliancePanel::sdk_list},
        {"children_privacy_statement", "UI_children_privacy", &CompliancePanel::children_privacy_statement},
    };
    // Centre of the first row. Rows are 150 high and step down by 180, leaving gaps of 30: the
    // five centres are 300, 120, -60, -240 and -420. The last row ends at -495, well above the
    // body's lower edge at -820, so one more row fits.
    float y = 300;
    for (const Link& link : links) {
        Node* row = SceneParts::button(body, link.name, "UI/panel_row", {1000, 150}, {0, y});
        SceneParts::label(row, "Text", link.key, {940, 130}, 46, kInk);
        bind(row, panel, link.handler);
        y -= 180;
    }
    Node* close = SceneParts::button(body, "CloseButton", "UI/btn_close", {170, 170}, {540, 760});
    bind(close, panel, &CompliancePanel::CloseButton);
    // Covers the rows and the close button because it comes after them.
    root->setLayerRecursively(LayerMask::nameToLayer("UI"));
    return root;
}
