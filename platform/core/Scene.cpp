/*
 * Gives a scene an active root node bearing its name.
 */
#include "platform/core/Scene.h"

#include "platform/core/Node.h"

namespace engine {

Scene::Scene(std::string name) : name_(std::move(name)), root_(new Node(name_)) {
    root_->scene_ = this;
    root_->activeInHierarchy_ = true;
}

// Defined here because unique_ptr needs the complete Node type to delete it.
Scene::~Scene() = default;

} // namespace engine
