#pragma once
#include <memory>
#include <string>

namespace engine {

class Node;

// A loaded scene: a name and the root node whose children are the scene's top-level nodes.
class Scene {
public:
    explicit Scene(std::string name);
    ~Scene();
    const std::string& name() const { return name_; }
    Node& root() const { return *root_; }
    bool isLoaded() const { return loaded_; }

private:
    friend class Engine;
    std::string name_;
    std::unique_ptr<Node> root_;
    bool loaded_ = true;
};

} // namespace engine
