/*
 * Moves the scan bar from its start to its target and marks the chosen items it passes. StartMove
 * resets the sweep and chooses items, fixedUpdate advances the bar, and detect pops and highlights
 * what comes within reach, then schedules startGlow. The chosen items, the reached ones and their
 * glows outlive a sweep; FoudItem takes a reached item out of them once it is collected. awake
 * must run before the first StartMove, since it fixes both ends of the sweep and empties those
 * lists.
 */
#include "level/ScanItem.h"

#include "core/SettingKeys.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Node.h"
#include "platform/core/Time.h"
#include "platform/settings/Settings.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/GraphicTweens.h"
#include "platform/ui/Image.h"

#include <algorithm>

using namespace engine;

namespace {

using Items = ScanItem::Items;

Items::const_iterator findName(const Items& items, const std::string& name) {
    return std::find_if(items.begin(), items.end(),
                        [&name](const auto& entry) { return entry.first == name; });
}

bool holds(const Items& items, const std::string& name) {
    return findName(items, name) != items.end();
}

void erase(Items& items, const std::string& name) {
    std::erase_if(items, [&name](const auto& entry) { return entry.first == name; });
}

} // namespace

void ScanItem::awake() {
    rect = &node();
    originPos = Vec3(node().anchoredPosition(), 0);
    // targetPos holds the configured target until now.
    targetPos.y -= node().size().y + travelBelow;
    reachedItems.clear();
    highLights.clear();
    randomFindedChip.clear();
    getSounds.clear();
    // The sources are used in component order: the first item popped in a scan plays the first
    // source, the next one the second.
    for (AudioSource* source : node().getComponents<AudioSource>())
        getSounds.emplace_back(source);
    findCount = 4;
}

void ScanItem::StartMove(const Items& items, Node* parent) {
    // soundIndex counts the items popped in this scan, so it picks the sound and also tells detect
    // when findCount is reached.
    soundIndex = 0;
    speed = 0;
    move = true;
    foudAll = false;
    node().setAnchoredPosition(originPos.xy());
    lastPos = originPos;
    checkDic = items;
    highLightParent = parent;
    chooseItems();
}

void ScanItem::chooseItems() {
    const int count = int(checkDic.size());
    if (count == 0) return;
    Random& random = Engine::current().random();
    int a = random.range(0, count);
    // Unchosen items only: the ones chosen before stay chosen.
    int unchosen = 0;
    for (const auto& [name, item] : checkDic)
        if (!holds(randomFindedChip, name)) ++unchosen;
    // Drawing at random until findCount new names turn up can only end if that many are left,
    // hence this test. With 10 items and none collected, the first scan draws 4, the second 4
    // more, and the third finds 2 unchosen and takes both below.
    if (findCount < unchosen) {
        int added = 0;
        while (added < findCount) {
            const auto& entry = checkDic[size_t(a)];
            if (!holds(randomFindedChip, entry.first)) {
                randomFindedChip.push_back(entry);
                ++added;
            }
            a = random.range(0, count);
        }
        return;
    }
    for (const auto& entry : checkDic)
        if (!holds(randomFindedChip, entry.first)) randomFindedChip.push_back(entry);
}

void ScanItem::fixedUpdate() {
    if (!move) return;
    // speed is the share of the sweep done, from 0 to 1; at 0.35 per second a full sweep takes
    // about 2.9 seconds.
    speed += Time::fixedDeltaTime() * sweepRate;
    if (speed >= 1) {
        // Capped so that the bar stops exactly on the target. This last step still moves the bar
        // and runs detect, as move is tested only on entry.
        speed = 1;
        move = false;
    }
    const Vec2 at = originPos.xy() + (targetPos.xy() - originPos.xy()) * speed;
    node().setAnchoredPosition(at);
    lastPos = Vec3(at, 0);
    if (!foudAll) detect();
}

void ScanItem::detect() {
    Node* map = highLightParent.get();
    if (!map) return;
    // The bar's line in the map's own units, where the items' anchored positions are.
    const float barY = map->inverseTransformPoint(node().position().xy()).y;
    // By index: nothing here changes the chosen list, but a highlight is made while going through it.
    for (size_t i = 0; i < randomFindedChip.size(); ++i) {
        const auto [name, handle] = randomFindedChip[i];
        Node* item = handle.get();
        if (!item) continue;
        // With the bar at map y 100, items strictly between y 120 and y 400 are within reach.
        const float above = item->anchoredPosition().y - barY;
        if (!(above > reachMin && above < reachMax)) continue;
        // Items reached in an earlier scan stay in the chosen list until collected, so they are
        // passed over here without a second sound or pop.
        if (!holds(reachedItems, name)) {
            if (size_t(soundIndex) < getSounds.size())
                if (AudioSource* source = getSounds[size_t(soundIndex)].get()) {
                    // Sound_on is 0 while sound is off, which makes the source play at volume 0.
                    source->setVolume(float(Settings::current().get(SettingKeys::Sound_on)));
                    source->play();
                }
            reachedItems.emplace_back(name, handle);
            highlight(name, *item);
            soundIndex += 1;
        }
        // Tested for items reached earlier too, so a scan with nothing new left to pop still
        // finishes once the bar meets one of them.
        if (soundIndex >= findCount || reachedItems.size() == randomFindedChip.size()) {
            invoke(glowDelaySeconds, [this] { startGlow(); });
            foudAll = true;
            return;
        }
    }
}

void ScanItem::highlight(const std::string& name, Node& item) {
    Node* parent = highLightParent.get();
    Node* glow = parent ? Engine::current().instantiate(hilightTemplate, parent) : nullptr;
    if (!glow) {
        Log::warning("ScanItem",
                     "no highlight template at \"" + hilightTemplate + "\"; the item pops unmarked");
    } else {
        glow->setPosition(item.position());
        // Just beneath the item.
        glow->setSiblingIndex(item.siblingIndex());
        glow->setLocalScale({1, 1, 1});
        highLights.emplace_back(name, glow);
    }
    // Read before the size is set to zero below, as the pop grows the item back to it.
    const Vec2 own = item.size();
    const float zoom = parent ? parent->localScale().x : 1.0f;
    // The minimum is divided by the map's zoom because the glow is scaled with the map. An item of
    // 100 by 60 gives 170; at zoom 1 the minimum of 200 wins, at zoom 2 the minimum is 100 and 170
    // stays.
    float side = highlightSide * std::max(own.x, own.y);
    if (zoom > 0) side = std::max(side, highlightMinScreen / zoom);

    item.setSize({0, 0});
    Tweens::size(item, own, popSeconds)->setEase(EaseType::OutElastic);
    // Without a glow the item has still popped; only the sizing of the glow is left out.
    if (!glow) return;
    glow->setSize({0, 0});
    Tweens::size(*glow, {side, side}, growSeconds);
    if (Node* inner = glow->child(0)) {
        inner->setSize({0, 0});
        Tweens::size(*inner, {side * innerShare, side * innerShare}, growSeconds);
    }
}

void ScanItem::startGlow() {
    for (const auto& [name, handle] : highLights) {
        Node* glow = handle.get();
        auto* picture = glow ? glow->getComponentInChildren<Image>(true) : nullptr;
        if (!picture) continue;
        Tweens::kill(*picture);
        // The breathing is decoration: with reduced motion the glow stays as it is.
        GraphicTweens::color(*picture, picture->color().withAlpha(glowAlpha), glowSeconds)
            ->setLoops(-1, LoopType::Yoyo)
            ->setMotion(Motion::Flourish);
        Tweens::scale(*glow, glow->localScale() * glowPulse, glowSeconds)
            ->setEase(EaseType::InOutSine)
            ->setLoops(-1, LoopType::Yoyo)
            ->setMotion(Motion::Flourish);
    }
}

void ScanItem::FoudItem(const std::string& name) {
    if (holds(reachedItems, name)) {
        erase(reachedItems, name);
        erase(randomFindedChip, name);
    }
    auto it = std::find_if(highLights.begin(), highLights.end(),
                           [&name](const auto& e) { return e.first == name; });
    // An item that was not reached, or was popped without a template, has no glow to remove.
    if (it == highLights.end()) return;
    // Copied first, because erasing the entry invalidates the iterator.
    Handle<Node> glow = it->second;
    highLights.erase(it);
    if (!glow) return;
    // The breathing loops without end, so it is stopped before the exit scale takes over.
    Tweens::kill(*glow);
    Tweens::scale(*glow, glow->localScale() * exitScale, exitSeconds);
    auto fade = [](Node* n) {
        auto* picture = n ? n->getComponent<Image>() : nullptr;
        if (!picture) return;
        Tweens::kill(*picture);
        GraphicTweens::color(*picture, picture->color().withAlpha(0), exitSeconds);
    };
    fade(glow.get());
    fade(glow->child(0));
    // The handle is tested again because the glow may be destroyed by something else during the
    // delay.
    invoke(exitSeconds, [glow] {
        if (glow) glow->destroy();
    });
}
