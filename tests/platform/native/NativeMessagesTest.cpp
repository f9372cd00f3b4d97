/*
 * Checks the queue that carries messages from the native side to nodes found by name. Posting only
 * stores a message; the next frame delivers it, before components update, to the listener
 * registered for that method on the named node. Whatever is posted during delivery waits one frame
 * more, so handlers may post freely without being re-entered. Messages that find no live listener
 * are dropped with a warning.
 */
#include "support/EngineTest.h"

#include "platform/core/Log.h"
#include "platform/core/Node.h"
#include "platform/native/MessageReceiver.h"
#include "platform/native/NativeMessages.h"

#include <string>
#include <vector>

using namespace engine;

namespace {

class NativeMessagesTest : public mira::test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        NativeMessages::clear();
        NativeMessages::install(engine());
    }
    void TearDown() override {
        NativeMessages::clear();
        EngineTest::TearDown();
    }
    MessageReceiver* receiverOn(const std::string& name, const std::string& method) {
        auto* r = Node::create(name)->addComponent<MessageReceiver>();
        // The name is copied into the listener, which outlives this call, and marks each text with
        // the node that heard it.
        r->listen(method, [this, name](const std::string& text) { got.push_back(name + ":" + text); });
        return r;
    }
    std::vector<std::string> got;
};

TEST_F(NativeMessagesTest, DeliveredInTheNextMessagePhaseToTheNamedNodeOnly) {
    receiverOn("AdsBridge", "Callback");
    receiverOn("Other", "Callback");
    NativeMessages::post("AdsBridge", "Callback", "REWARD_COMPLETE");
    NativeMessages::post("AdsBridge", "Callback", "REWARD_CLOSE");
    EXPECT_TRUE(got.empty()) << "never inside post";
    EXPECT_EQ(NativeMessages::pendingCount(), 2u);

    std::vector<std::string> seenByUpdate;
    struct Probe : Component {
        std::vector<std::string>* out;
        std::vector<std::string>* got;
        // Copies what had arrived by the time of the update. Were delivery to come after the
        // updates, the copy would still be empty.
        void update() override { *out = *got; }
    };
    auto* probe = Node::create("probe")->addComponent<Probe>();
    probe->out = &seenByUpdate;
    probe->got = &got;
    frames(1);
    EXPECT_EQ(got, (std::vector<std::string>{"AdsBridge:REWARD_COMPLETE", "AdsBridge:REWARD_CLOSE"}));
    EXPECT_EQ(seenByUpdate, got) << "delivered before the frame's updates";
}

TEST_F(NativeMessagesTest, MessagesPostedDuringDeliveryWaitForTheNextFrame) {
    auto* r = receiverOn("AdsBridge", "Callback");
    // Posts from inside a delivery, to a second listener on the same node; its text may appear
    // only after another frame.
    r->listen("Chain", [this](const std::string& text) {
        got.push_back("chain:" + text);
        NativeMessages::post("AdsBridge", "Callback", "later");
    });
    NativeMessages::post("AdsBridge", "Chain", "first");
    frames(1);
    EXPECT_EQ(got, (std::vector<std::string>{"chain:first"}));
    frames(1);
    EXPECT_EQ(got, (std::vector<std::string>{"chain:first", "AdsBridge:later"}));
}

TEST_F(NativeMessagesTest, GoneOwnersInactiveNodesAndUnknownTargetsReceiveNothing) {
    std::vector<std::string> warnings;
    int sink = Log::addSink([&](LogLevel l, std::string_view s) {
        if (l == LogLevel::Warning) warnings.emplace_back(s);
    });
    Node* node = Node::create("Bridge");
    auto* receiver = node->addComponent<MessageReceiver>();
    struct Owner : Component {};
    auto* owner = node->addComponent<Owner>();
    // The last argument ties the listener to the owner component, so it ends with the owner
    // although receiver and node live on.
    receiver->listen(
        "Callback", [this](const std::string& t) { got.push_back(t); }, owner);
    owner->destroy();
    // Lets a frame carry out the destruction before anything is posted.
    frames(1);
    NativeMessages::post("Bridge", "Callback", "to a gone owner");
    NativeMessages::post("Nobody", "Callback", "lost");
    frames(1);
    receiverOn("Hidden", "Callback")->node().setActive(false);
    NativeMessages::post("Hidden", "Callback", "hidden");
    frames(1);
    Log::removeSink(sink);
    EXPECT_TRUE(got.empty());
    // One warning for each lost message: owner gone, no such node, node inactive.
    EXPECT_EQ(warnings.size(), 3u);
}

} // namespace
