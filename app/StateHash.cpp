/*
 * Turns the running game into text and the text into a short hash. describe walks the node tree of
 * each scene the engine holds, then lists the stored settings, and of hashes whatever text it is
 * given. Values that differ between equal runs are replaced by a fixed word or rounded, so equal
 * play gives equal text.
 */
#include "app/StateHash.h"

#include "platform/core/Clock.h"
#include "platform/core/Engine.h"
#include "platform/core/Node.h"
#include "platform/core/Scene.h"
#include "platform/settings/Settings.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Text.h"

#include <cmath>
#include <cstdint>
#include <cstdio>

using namespace engine;

namespace {

// Rounded to decimals places, printed from whole numbers: no float noise, no negative zero.
std::string rounded(double v, int decimals) {
    long long scale = 1;
    for (int i = 0; i < decimals; ++i)
        scale *= 10;
    // The sign is taken from the rounded units: -0.04 to one place gives 0 units and prints 0.0,
    // while -0.5 gives -5 and keeps its minus although the whole part is 0. The part is padded
    // with zeros, so 1.05 to three places prints 1.050.
    const long long units = std::llround(v * double(scale));
    const long long whole = std::llabs(units) / scale, part = std::llabs(units) % scale;
    char text[64];
    std::snprintf(text, sizeof text, "%s%lld.%0*lld", units < 0 ? "-" : "", whole, decimals, part);
    return text;
}

void describeNode(const Node& node, int depth, std::string& out) {
    out.append(size_t(depth) * 2, ' ');
    out += node.name();
    if (!node.activeSelf()) out += " (off)";
    // Where a tween is moving a node depends on the frame of the look, not on what the game did.
    if (Tweens::countOf(node) > 0) {
        // Only this node's position is left out; its children's are local, so the tween does not
        // disturb them.
        out += " (moving)";
    } else {
        const Vec3 p = node.localPosition();
        out += " @" + rounded(p.x, 1) + "," + rounded(p.y, 1) + "," + rounded(p.z, 1);
    }
    if (const Text* text = node.getComponent<Text>()) out += " \"" + text->text() + "\"";
    out += '\n';
    // Nodes already marked for destruction are skipped with their whole subtree.
    for (const auto& child : node.children())
        if (!child->isPendingDestroy()) describeNode(*child, depth + 1, out);
}

} // namespace

std::string StateHash::describe() {
    std::string out;
    for (Scene* scene : Engine::current().scenes()) {
        out += "scene " + scene->name() + "\n";
        describeNode(scene->root(), 1, out);
    }
    Settings& settings = Settings::current();
    out += "settings\n";
    for (const std::string& key : settings.keysWithPrefix("")) {
        out += "  " + key + " = ";
        // The stored type picks the key type, so each value is read as what it was stored as.
        switch (settings.typeOf(key)) {
        case Settings::ValueType::Int:
            out += std::to_string(settings.get(SettingKey<int>{key}));
            break;
        case Settings::ValueType::Float:
            out += rounded(settings.get(SettingKey<float>{key}), 3);
            break;
        case Settings::ValueType::String: {
            // A stored date is the wall clock of the run.
            const std::string value = settings.get(SettingKey<std::string>{key});
            out += Clock::parse(value) ? std::string("(a date)") : "\"" + value + "\"";
            break;
        }
        case Settings::ValueType::None:
            break;
        }
        out += '\n';
    }
    return out;
}

std::string StateHash::of(const std::string& text) {
    std::uint64_t hash = 0xcbf29ce484222325ull;
    // Bytes are taken unsigned: a negative char would be sign-extended and flip the upper bits of
    // the hash too. The product wraps at 64 bits, as the algorithm expects.
    for (unsigned char c : text) {
        hash ^= c;
        hash *= 0x100000001b3ull;
    }
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(hash));
    return hex;
}
