/*
 * Numbers objects from 1 and nulls their shared anchor at destruction, so handles that outlive
 * them read null.
 */
#include "platform/core/Object.h"

namespace engine {
namespace {
uint64_t nextObjectId = 1;
}

Object::Object() : anchor_(std::make_shared<ObjectAnchor>(ObjectAnchor{this})), id_(nextObjectId++) {}

Object::~Object() {
    anchor_->object = nullptr;
}

} // namespace engine
