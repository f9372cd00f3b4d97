#pragma once
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace engine {

class Component;
class Scene;

// A node of the scene tree: name, layer, active flag, parent and ordered children, a transform
// (local position, rotation in degrees, scale) and, for UI nodes, a rect (anchors, pivot, anchored
// position, size). Parents own their children; components are owned by their node.
class Node : public Object {
public:
    // A node under parent (at the end of its children). Without parent it goes to the root of the
    // engine's active scene.
    static Node* create(std::string name, Node* parent = nullptr);
    // A UI node: has a rect, anchors and pivot centred, size 100 x 100.
    static Node* createUi(std::string name, Node* parent = nullptr, Vec2 size = {100, 100});
    ~Node() override;

    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    int layer() const { return layer_; }
    void setLayer(int layer) { layer_ = layer; }
    // Sets the layer of this node and all its descendants.
    void setLayerRecursively(int layer);

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void setActive(bool active);

    Scene* scene() const { return scene_; }
    Node* parent() const { return parent_; }
    size_t childCount() const { return children_.size(); }
    Node* child(size_t index) const { return index < children_.size() ? children_[index].get() : nullptr; }
    const std::vector<std::unique_ptr<Node>>& children() const { return children_; }
    // Moves the node under newParent (null: the root of its scene). With worldPositionStays the world
    // position, rotation and scale are kept; otherwise the local values are.
    void setParent(Node* newParent, bool worldPositionStays = true);
    int siblingIndex() const;
    void setSiblingIndex(int index);
    void setAsFirstSibling() { setSiblingIndex(0); }
    void setAsLastSibling();
    bool isChildOf(const Node* ancestor) const;
    // Descendant by path of child names joined by "/" ("a/b/c"), or null.
    Node* find(std::string_view path) const;
    // First descendant (depth first) with that name, or null.
    Node* findDeep(std::string_view name) const;
    // Names from the scene root to this node joined by "/".
    std::string path() const;

    // Transform (local, relative to the parent).
    Vec3 localPosition() const;
    void setLocalPosition(Vec3 position);
    Vec3 localEulerAngles() const { return localEuler_; }
    void setLocalEulerAngles(Vec3 degrees) { localEuler_ = degrees; }
    Vec3 localScale() const { return localScale_; }
    void setLocalScale(Vec3 scale) { localScale_ = scale; }

    // World transform (2-D in x-y; z is carried along unscaled).
    Affine2 localMatrix() const;
    Affine2 worldMatrix() const;
    Vec3 position() const;
    void setPosition(Vec3 world);
    // World rotation about z in degrees (sum of the chain).
    float worldRotationZ() const;
    void setWorldRotationZ(float degrees);
    Vec3 lossyScale() const;
    Vec2 transformPoint(Vec2 local) const { return worldMatrix().apply(local); }
    Vec2 inverseTransformPoint(Vec2 world) const { return worldMatrix().inverse().apply(world); }

    // Rect (UI nodes). A node without a rect reports an empty one.
    bool hasRect() const { return hasRect_; }
    void enableRect(bool on = true) { hasRect_ = on; }
    Vec2 anchorMin() const { return anchorMin_; }
    Vec2 anchorMax() const { return anchorMax_; }
    void setAnchors(Vec2 min, Vec2 max) {
        anchorMin_ = min;
        anchorMax_ = max;
    }
    Vec2 pivot() const { return pivot_; }
    void setPivot(Vec2 pivot) { pivot_ = pivot; }
    // Position of the pivot relative to the anchor reference point, in parent units.
    Vec2 anchoredPosition() const { return anchoredPosition_; }
    void setAnchoredPosition(Vec2 p) { anchoredPosition_ = p; }
    Vec2 sizeDelta() const { return sizeDelta_; }
    void setSizeDelta(Vec2 s) { sizeDelta_ = s; }
    // The rect's size (anchors spread plus sizeDelta).
    Vec2 size() const;
    // Sets sizeDelta so that size() becomes s with the current anchors.
    void setSize(Vec2 s);
    // The rect in the node's own local space (pivot at the origin).
    Rect rect() const;
    // Stretches the node over its parent's rect.
    void stretchToParent();

    // Components.
    template <class T, class... Args>
    T* addComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = c.get();
        attachComponent(std::move(c));
        return raw;
    }
    template <class T>
    T* getComponent() const {
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->isPendingDestroy()) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> getComponents() const {
        std::vector<T*> out;
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->isPendingDestroy()) out.push_back(t);
        return out;
    }
    // This node first, then descendants depth first; inactive ones too when includeInactive.
    template <class T>
    T* getComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) return nullptr;
        if (auto* t = getComponent<T>()) return t;
        for (auto& ch : children_)
            if (auto* t = ch->getComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    void getComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) return;
        for (auto* t : getComponents<T>())
            out.push_back(t);
        for (auto& ch : children_)
            ch->getComponentsInChildren<T>(out, includeInactive);
    }
    template <class T>
    T* getComponentInParent() const {
        for (const Node* n = this; n; n = n->parent_)
            if (auto* t = n->getComponent<T>()) return t;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    // Destroys the node and its subtree at the end of the frame.
    void destroy();
    // Destroys now; never call on a node whose components are running.
    void destroyImmediate();

private:
    friend class Engine;
    friend class Scene;
    friend class Component;
    explicit Node(std::string name);
    void attachComponent(std::unique_ptr<Component> c);
    void updateActiveInHierarchy();
    void setSceneRecursive(Scene* scene);
    Vec2 anchorReference() const;
    std::unique_ptr<Node> detachFromParent();

    std::string name_;
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    Scene* scene_ = nullptr;
    Node* parent_ = nullptr;
    std::vector<std::unique_ptr<Node>> children_;
    std::vector<std::unique_ptr<Component>> components_;

    Vec3 localPosition_;
    Vec3 localEuler_;
    Vec3 localScale_{1, 1, 1};

    bool hasRect_ = false;
    Vec2 anchorMin_{0.5f, 0.5f};
    Vec2 anchorMax_{0.5f, 0.5f};
    Vec2 pivot_{0.5f, 0.5f};
    Vec2 anchoredPosition_;
    Vec2 sizeDelta_{100, 100};
};

} // namespace engine
