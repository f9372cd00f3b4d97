#pragma once
#include "platform/core/Component.h"
#include "platform/core/Object.h"

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Takes native messages for its node: handlers by method name, called in the message phase.
// A node may carry several receivers; each listening one gets the message.
class MessageReceiver : public Component {
public:
    using Handler = std::function<void(const std::string& text)>;

    // Adds a handler for method. With an owner, the handler is skipped once the owner is gone, so a
    // component may listen through a receiver it does not own.
    void listen(std::string method, Handler handler, const Component* owner = nullptr);
    void unlisten(std::string_view method);
    // Calls the method's live handlers; false when none ran.
    bool receive(std::string_view method, const std::string& text);

private:
    struct Entry {
        Handler handler;
        Handle<const Component> owner;
        bool hasOwner = false;
    };
    std::map<std::string, std::vector<Entry>, std::less<>> handlers_;
};

} // namespace engine
