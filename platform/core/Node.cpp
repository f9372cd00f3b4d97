/*
 * Builds and edits the scene tree and works out where each node sits in parent, world and rect
 * space. Positions, matrices and rects are not cached: a read walks up the parent chain, so a
 * changed ancestor shows at the next call. Scene, layer and the effective active flag are stored
 * in each node instead, and have to be pushed down the subtree when they change. A change of the
 * active flag also tells the engine about the node's components, so code that relinks a node must
 * finish with updateActiveInHierarchy().
 */
#include "platform/core/Node.h"

#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"

#include <algorithm>

namespace engine {

Node::Node(std::string name) : name_(std::move(name)) {}

Node::~Node() {
    // Children first, then components, as the tree was built.
    children_.clear();
    components_.clear();
}

Node* Node::create(std::string name, Node* parent) {
    // The parent is dereferenced below without a check, so the engine must have a default parent
    // by now.
    if (!parent) parent = Engine::current().defaultParent();
    auto owned = std::unique_ptr<Node>(new Node(std::move(name)));
    Node* n = owned.get();
    n->parent_ = parent;
    n->scene_ = parent->scene_;
    n->layer_ = parent->layer_;
    parent->children_.push_back(std::move(owned));
    // Set directly, as a new node has no components or children to notify.
    n->activeInHierarchy_ = parent->activeInHierarchy_ && n->activeSelf_;
    return n;
}

Node* Node::createUi(std::string name, Node* parent, Vec2 size) {
    Node* n = create(std::move(name), parent);
    // With the default centred anchors the parent adds nothing to the size, so sizeDelta_ is the
    // size itself: 800 * (0.5 - 0.5) + 100 = 100.
    n->hasRect_ = true;
    n->sizeDelta_ = size;
    return n;
}

void Node::setLayerRecursively(int layer) {
    layer_ = layer;
    for (auto& c : children_)
        c->setLayerRecursively(layer);
}

void Node::setActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    updateActiveInHierarchy();
}

// Recomputes the effective flag from the parent's, which must already be up to date. A node
// without a parent counts as active only when it has a scene, and one pending destruction is
// always inactive.
void Node::updateActiveInHierarchy() {
    bool should =
        activeSelf_ && (parent_ ? parent_->activeInHierarchy_ : scene_ != nullptr) && !isPendingDestroy();
    // Descendants depend on this flag alone from above, so an unchanged value ends the walk here.
    if (should == activeInHierarchy_) return;
    // Stored before the engine calls, so callbacks and the children's own updates read the new
    // state.
    activeInHierarchy_ = should;
    auto& engine = Engine::current();
    // Index loops: callbacks may add components or children.
    for (size_t i = 0; i < components_.size(); ++i) {
        Component& c = *components_[i];
        if (c.isPendingDestroy()) continue;
        if (should) {
            if (c.enabled_) {
                engine.activateComponent(c);
            } else {
                engine.wakeComponent(c);
            }
        } else {
            engine.deactivateComponent(c);
        }
    }
    for (size_t i = 0; i < children_.size(); ++i)
        children_[i]->updateActiveInHierarchy();
}

void Node::setSceneRecursive(Scene* scene) {
    scene_ = scene;
    for (auto& c : children_)
        c->setSceneRecursive(scene);
}

// Hands ownership to the caller: dropping the result deletes the subtree. Scene and active flags
// keep their old values until the caller updates them.
std::unique_ptr<Node> Node::detachFromParent() {
    if (!parent_) return nullptr;
    auto& siblings = parent_->children_;
    auto it = std::find_if(siblings.begin(), siblings.end(), [this](auto& p) { return p.get() == this; });
    if (it == siblings.end()) return nullptr;
    std::unique_ptr<Node> owned = std::move(*it);
    siblings.erase(it);
    parent_ = nullptr;
    return owned;
}

void Node::setParent(Node* newParent, bool worldPositionStays) {
    if (!newParent) newParent = scene_ ? &scene_->root() : Engine::current().defaultParent();
    // A node moved below itself or its own descendant would form a cycle that owns itself, so such
    // a call changes nothing.
    if (newParent == parent_ || newParent == this || newParent->isChildOf(this)) return;
    Affine2 world = worldMatrix();
    float worldRot = worldRotationZ();
    // World values must be read before detaching, because they are computed through the old parent
    // chain.
    Vec3 worldPos = position();
    Vec3 lossy = lossyScale();
    auto owned = detachFromParent();
    if (!owned) return;
    parent_ = newParent;
    newParent->children_.push_back(std::move(owned));
    if (newParent->scene_ != scene_) setSceneRecursive(newParent->scene_);
    if (worldPositionStays) {
        (void)world;
        Vec3 parentScale = newParent->lossyScale();
        // Divides out the new parent's scale: a world scale of 2 under a parent scale of 4 gives
        // 0.5. An axis where the parent's scale is 0 cannot be divided and takes the world value
        // as it is.
        localScale_ = {parentScale.x != 0 ? lossy.x / parentScale.x : lossy.x,
                       parentScale.y != 0 ? lossy.y / parentScale.y : lossy.y,
                       parentScale.z != 0 ? lossy.z / parentScale.z : lossy.z};
        localEuler_.z = worldRot - newParent->worldRotationZ();
        // On a rect node this ends up in anchoredPosition_, measured from the new parent's
        // anchors.
        setPosition(worldPos);
    }
    updateActiveInHierarchy();
}

int Node::siblingIndex() const {
    if (!parent_) return 0;
    auto& s = parent_->children_;
    for (size_t i = 0; i < s.size(); ++i)
        if (s[i].get() == this) return int(i);
    return 0;
}

// The index is the place after the move: in A B C D, moving A to 2 first leaves B C D, then gives
// B C A D. Out-of-range values are clamped to the ends.
void Node::setSiblingIndex(int index) {
    if (!parent_) return;
    auto& s = parent_->children_;
    int from = siblingIndex();
    index = std::clamp(index, 0, int(s.size()) - 1);
    if (from == index) return;
    auto owned = std::move(s[from]);
    s.erase(s.begin() + from);
    s.insert(s.begin() + index, std::move(owned));
}

void Node::setAsLastSibling() {
    if (parent_) setSiblingIndex(int(parent_->children_.size()) - 1);
}

bool Node::isChildOf(const Node* ancestor) const {
    for (const Node* n = parent_; n; n = n->parent_)
        if (n == ancestor) return true;
    return false;
}

// Takes the first live child that matches each part and does not backtrack: if the first "a" has
// no "b", a second "a" is not tried for "a/b". An empty path returns this node.
Node* Node::find(std::string_view path) const {
    const Node* cur = this;
    while (!path.empty() && cur) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const Node* next = nullptr;
        for (auto& c : cur->children_)
            if (c->name_ == part && !c->isPendingDestroy()) {
                next = c.get();
                break;
            }
        cur = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<Node*>(cur);
}

// A child's whole subtree is searched before its next sibling, so a deep match under the first
// child wins over a direct second child.
Node* Node::findDeep(std::string_view name) const {
    for (auto& c : children_) {
        if (c->name_ == name && !c->isPendingDestroy()) return c.get();
        if (Node* n = c->findDeep(name)) return n;
    }
    return nullptr;
}

std::string Node::path() const {
    // The topmost node adds no name, so A/B under the root reads "A/B".
    if (!parent_) return {};
    std::string p = parent_->path();
    return p.empty() ? name_ : p + "/" + name_;
}

// Transform -------------------------------------------------------------------------------------

Vec2 Node::anchorReference() const {
    // Finds the point in the parent's space where anchoredPosition_ is zero. For a parent spanning
    // -100 to 100 with anchors 0 and 1, a pivot of 0.25 gives -100 + 200 * 0.25 = -50.
    Rect pr = parent_ && parent_->hasRect_ ? parent_->rect() : Rect{};
    Vec2 amin = pr.min() + pr.size() * anchorMin_;
    Vec2 amax = pr.min() + pr.size() * anchorMax_;
    return amin + (amax - amin) * pivot_;
}

Vec3 Node::localPosition() const {
    if (!hasRect_) return localPosition_;
    Vec2 p = anchorReference() + anchoredPosition_;
    return {p.x, p.y, localPosition_.z};
}

void Node::setLocalPosition(Vec3 position) {
    if (hasRect_) {
        // Only the offset from the anchors is stored, so the node moves along when the parent's
        // rect changes later.
        anchoredPosition_ = position.xy() - anchorReference();
        localPosition_.z = position.z;
    } else {
        localPosition_ = position;
    }
}

Affine2 Node::localMatrix() const {
    Vec3 p = localPosition();
    return Affine2::trs(p.xy(), localEuler_.z, localScale_.xy());
}

// Each ancestor is multiplied on the left, so a point passes through the node's own transform
// first and the root's last.
Affine2 Node::worldMatrix() const {
    Affine2 m = localMatrix();
    for (const Node* n = parent_; n; n = n->parent_)
        m = n->localMatrix() * m;
    return m;
}

Vec3 Node::position() const {
    Vec2 p = parent_ ? parent_->worldMatrix().apply(localPosition().xy()) : localPosition().xy();
    float z = localPosition().z;
    for (const Node* n = parent_; n; n = n->parent_)
        z += n->localPosition().z;
    return {p.x, p.y, z};
}

// Inverse of position(): x and y go back through the parent's matrix, z by subtracting the
// ancestors' sum.
void Node::setPosition(Vec3 world) {
    Vec2 local = parent_ ? parent_->worldMatrix().inverse().apply(world.xy()) : world.xy();
    float parentZ = 0;
    for (const Node* n = parent_; n; n = n->parent_)
        parentZ += n->localPosition().z;
    setLocalPosition({local.x, local.y, world.z - parentZ});
}

float Node::worldRotationZ() const {
    float r = 0;
    for (const Node* n = this; n; n = n->parent_)
        r += n->localEuler_.z;
    return r;
}

void Node::setWorldRotationZ(float degrees) {
    float parentRot = parent_ ? parent_->worldRotationZ() : 0;
    localEuler_.z = degrees - parentRot;
}

// Multiplies axis by axis and ignores rotation, so skew from a rotated node under an unevenly
// scaled parent does not show.
Vec3 Node::lossyScale() const {
    Vec3 s = localScale_;
    for (const Node* n = parent_; n; n = n->parent_) {
        s.x *= n->localScale_.x;
        s.y *= n->localScale_.y;
        s.z *= n->localScale_.z;
    }
    return s;
}

// Rect ------------------------------------------------------------------------------------------

Vec2 Node::size() const {
    // Calls rect() on the parent, which asks for its size in turn, up to the first ancestor
    // without a rect. Anchors 0 to 1 in an 800 wide parent with a sizeDelta_ of -20 give 780.
    if (!hasRect_) return {};
    Rect pr = parent_ && parent_->hasRect_ ? parent_->rect() : Rect{};
    return pr.size() * (anchorMax_ - anchorMin_) + sizeDelta_;
}

void Node::setSize(Vec2 s) {
    Rect pr = parent_ && parent_->hasRect_ ? parent_->rect() : Rect{};
    // Solved for the parent's present size; with spread anchors the node still grows and shrinks
    // with the parent afterwards.
    sizeDelta_ = s - pr.size() * (anchorMax_ - anchorMin_);
}

Rect Node::rect() const {
    Vec2 s = size();
    return {-pivot_.x * s.x, -pivot_.y * s.y, s.x, s.y};
}

// Pivot, rotation and scale are left as they are; any pivot gives the same cover, since the anchor
// reference shifts with it.
void Node::stretchToParent() {
    hasRect_ = true;
    anchorMin_ = {0, 0};
    anchorMax_ = {1, 1};
    sizeDelta_ = {0, 0};
    anchoredPosition_ = {0, 0};
}

// Components ------------------------------------------------------------------------------------

void Node::attachComponent(std::unique_ptr<Component> c) {
    Component* raw = c.get();
    // The back pointer and ownership are in place before the engine is called, so activation code
    // can already use the node.
    raw->node_ = this;
    components_.push_back(std::move(c));
    // Under an inactive node nothing is called yet; updateActiveInHierarchy() does it when the
    // node becomes active.
    if (activeInHierarchy_) {
        if (raw->enabled_) {
            Engine::current().activateComponent(*raw);
        } else {
            Engine::current().wakeComponent(*raw);
        }
    }
}

void Node::destroy() {
    Engine::current().destroyLater(*this);
}

// Queues the node as destroy() does, then has the engine process the queue at once; don't use the
// node after this call.
void Node::destroyImmediate() {
    Engine& e = Engine::current();
    e.destroyLater(*this);
    e.processDestroyed();
}

} // namespace engine
