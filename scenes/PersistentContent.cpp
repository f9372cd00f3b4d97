#include "scenes/PersistentContent.h"

#include "compliance/AntiAddictionMgr.h"
#include "compliance/ConfigCN.h"
#include "content/AudioMgr.h"
#include "content/ConfigRoot.h"
#include "content/LanaguageManager.h"
#include "content/NetConfigManager.h"
#include "content/OnLineConfig.h"
#include "core/AnimMgr.h"
#include "core/PrefebSpawner.h"
#include "home/HomeManager.h"
#include "home/ReplaceItemManager.h"
#include "home/TaskManager.h"
#include "monetisation/ADController.h"
#include "monetisation/ADSStateManager.h"
#include "monetisation/ADS_SwitchData.h"
#include "monetisation/AdsControllerMgr.h"
#include "monetisation/AdsManager.h"
#include "monetisation/KeyEventMgr.h"
#include "monetisation/OMCommonData.h"
#include "platform/core/Engine.h"
#include "platform/core/Node.h"
#include "platform/core/Scene.h"
#include "scenes/TipScene.h"
#include "scenes/TutorialScene.h"

using namespace engine;

Node* PersistentContent::create() {
    auto& engine = Engine::current();
    Node* node = Node::create(nodeName, &engine.persistentScene().root());
    // The switch holder comes first: the compliance parse sets it.
    node->addComponent<AntiAddictionMgr>();
    node->addComponent<NetConfigManager>();
    node->addComponent<ConfigCN>();
    node->addComponent<ConfigRoot>();
    node->addComponent<OnLineConfig>();
    node->addComponent<LanaguageManager>();
    // The other owners of configuration files; their loads start with them.
    node->addComponent<ReplaceItemManager>();
    node->addComponent<TaskManager>();
    node->addComponent<HomeManager>();
    node->addComponent<KeyEventMgr>();
    // The ad rules, the placement policy and the ads switch load with the other owners.
    node->addComponent<AdsControllerMgr>();
    node->addComponent<ADController>();
    node->addComponent<ADS_SwitchData>();
    // The ad bridge object: the native side addresses its messages to this node's name.
    Node::create(OrbSDK::AdsManager::nodeName, &engine.persistentScene().root())
        ->addComponent<OrbSDK::AdsManager>();
    // The analytics services start once the ad object exists (the ad service is started last).
    node->addComponent<OMCommonData>();
    Node::create("ADSStateManager", &engine.persistentScene().root())->addComponent<ADSStateManager>();
    Node::create("PrefebSpawner", &engine.persistentScene().root())->addComponent<PrefebSpawner>();
    // The audio manager keeps its own node: its two players live there.
    Node::create("AudioMgr", &engine.persistentScene().root())->addComponent<AudioMgr>();
    engine.instantiate(TutorialScene::tutorMgrPath, &engine.persistentScene().root());
    // The floating tips of every screen (the real-name panel's ID check, the K shortcut).
    engine.instantiate(TipScene::tipToolPath, &engine.persistentScene().root());
    // The curtain last, so it draws over everything.
    AnimMgr::create(&engine.persistentScene().root());
    return node;
}
