#pragma once
#include "content/ResourceLoadCompletedEventArgs.h"

#include <functional>
#include <memory>
#include <string>
#include <variant>

namespace engine {
class AssetPackage;
class AudioClip;
class Texture;
} // namespace engine

// Whatever a download produced: nothing, a text, an asset package, a texture or an audio clip.
using LoadedResource = std::variant<std::monostate, std::string, std::shared_ptr<engine::AssetPackage>,
                                    std::shared_ptr<engine::Texture>, std::shared_ptr<engine::AudioClip>>;

// Completion handler of a loader: the loaded object (sender) and its args.
using OnResourceDownloadedEventHandler =
    std::function<void(const LoadedResource& sender, const ResourceLoadCompletedEventArgs& args)>;
