#pragma once
#include "core/BasePanel.h"

#include "platform/core/Object.h"
#include "platform/core/Routine.h"

#include <functional>
#include <string>

namespace engine {
class Image;
class Node;
} // namespace engine
class DownloadProgress;

// The first screen of every run: the title, the start-up package download with its bar, and the
// compliance notice; it waits for the configuration and then opens the opening story or the menu.
class SplashPanel : public BasePanel {
public:
    static constexpr const char* packagePath = "/resource/inookfind/test/Android/g1-00-001aaaa";
    static constexpr double minimumSeconds = 1.5; // after the package download
    // The title picture in the language of the texts (resource path).
    static std::string titlePicture();

    engine::Handle<engine::Image> title;
    std::string testUrl;
    engine::Handle<DownloadProgress> progress;
    engine::Handle<engine::Node> FcmBtn;
    engine::Handle<engine::Node> certificate;
    // Starts decoding the opening story's pictures; called once the download is done when the story
    // comes next (the template sets it).
    std::function<void()> preloadStory;
    float startLoadTime = 0;

    void OnEnter() override;
    void OnExit() override;
    void ClickOnFcm();
    void getAntiAddictionSwitch();

protected:
    void awake() override;

private:
    engine::Routine loading();
    engine::Routine waiting();
    void showCompliance();
};
