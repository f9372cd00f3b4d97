// The cached picture downloads of SAUtil, against the loopback server of the content tests.
#include "content/ContentFixtures.h"

#include "core/SAUtil.h"
#include "platform/core/Node.h"
#include "platform/render/Texture.h"
#include "platform/ui/Image.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/Sprite.h"

#include <regex>

using namespace engine;
using namespace contenttest;

namespace {

// Both views sit on one node, so a test can run the texture routine, the sprite routine or both.
// Each routine is started on the component it fills.
class SAUtilRequestTextureTest : public ContentTest {
protected:
    void SetUp() override {
        ContentTest::SetUp();
        // The sides differ, 6 by 3, so that swapped width and height would be noticed.
        server_.serve("/pics/star.png", makePng(6, 3, dataDir_));
        Node* node = Node::createUi("thumb");
        raw_ = node->addComponent<RawImage>();
        image_ = node->addComponent<Image>();
    }
    // The last part is the folder name that the tests pass with their requests.
    fs::path cacheFolder() const { return dataDir_ / "thumbnail/icons"; }
    RawImage* raw_ = nullptr;
    Image* image_ = nullptr;
};

TEST_F(SAUtilRequestTextureTest, DownloadShowsThePictureCachesItAsPngAndTheCacheServesNextTime) {
    const std::string url = server_.url("/pics/star.png");
    raw_->startRoutine(SAUtil::RequestTexture(url, raw_, "icons"));
    ASSERT_TRUE(framesUntil([&] { return raw_->texture() != nullptr; }));
    EXPECT_EQ(raw_->texture()->width(), 6);
    EXPECT_EQ(raw_->texture()->height(), 3);
    // No frame runs between the texture showing and this read, so the cache file must already be
    // complete by then.
    const auto cached = Texture::loadFile((cacheFolder() / "star.png").string());
    EXPECT_EQ(cached->width(), 6) << "the cache file is a picture";
    // A PNG file starts with one byte that is not a letter, followed by the letters PNG.
    EXPECT_EQ(readFile(cacheFolder() / "star.png").substr(1, 3), "PNG");

    // The view is cleared so that the second result can be seen. No frame runs after the start, so
    // a cached picture has to be set before the routine first waits, and the hit count of 1 rules
    // out another request.
    raw_->setTexture(nullptr);
    raw_->startRoutine(SAUtil::RequestTexture(url, raw_, "icons"));
    EXPECT_NE(raw_->texture(), nullptr) << "from the cache, without waiting";
    EXPECT_EQ(server_.hits("/pics/star.png"), 1);
}

TEST_F(SAUtilRequestTextureTest, SpriteCoversTheWholePictureAndCompleteRunsBeforeTheCacheWrite) {
    int completes = 0;
    // Starts as true, so the check below passes only if the callback ran and found no file.
    bool cachedAtComplete = true;
    std::shared_ptr<Sprite> callersSprite;
    image_->startRoutine(
        SAUtil::RequestSprit(server_.url("/pics/star.png"), image_, "icons", callersSprite, [&] {
            ++completes;
            cachedAtComplete = fs::exists(cacheFolder() / "star.png");
        }));
    ASSERT_TRUE(framesUntil([&] { return completes > 0; }));
    // Gives the cache write time to happen after the callback, and a wrong second callback time to
    // be counted.
    frames(2);
    EXPECT_EQ(completes, 1);
    EXPECT_FALSE(cachedAtComplete);
    EXPECT_TRUE(fs::exists(cacheFolder() / "star.png"));
    ASSERT_NE(image_->sprite(), nullptr);
    const Rect rect = image_->sprite()->rect();
    EXPECT_EQ(rect.x, 0);
    EXPECT_EQ(rect.y, 0);
    EXPECT_EQ(rect.width, 6);
    EXPECT_EQ(rect.height, 3);
    EXPECT_EQ(image_->sprite()->pivot(), Vec2(0, 0));
    // The sprite reaches the caller through the image alone; the variable passed in stays null.
    EXPECT_EQ(callersSprite, nullptr);
}

TEST_F(SAUtilRequestTextureTest, FailureLogsKeepsTheViewAndCachesNothing) {
    server_.serve("/pics/broken.png", "<html>not a picture</html>");
    // A known texture is in the view, so an error path that cleared or replaced it would show as a
    // different pointer.
    auto shown = Texture::empty();
    raw_->setTexture(shown);
    int expectedLines = 0;
    // One download fails by its status, the other arrives but cannot be read as a picture.
    for (const char* path : {"/status/404", "/pics/broken.png"}) {
        SCOPED_TRACE(path);
        expectedLines += 2; // one line from each routine
        int completes = 0;
        raw_->startRoutine(SAUtil::RequestTexture(server_.url(path), raw_, "icons"));
        image_->startRoutine(
            SAUtil::RequestSprit(server_.url(path), image_, "icons", nullptr, [&] { ++completes; }));
        // The two routines may end in different frames, so the wait covers both. Complete runs on
        // failure too, and the log must reach 2 lines after the first path and 4 after the second.
        ASSERT_TRUE(framesUntil(
            [&] { return completes == 1 && loggedCount("RequestTexture Error") >= expectedLines; }));
    }
    EXPECT_EQ(raw_->texture(), shown);
    EXPECT_EQ(image_->sprite(), nullptr);
    EXPECT_EQ(loggedCount("RequestTexture Error"), 4);
    // Holds when the folder was never made as well as when it is empty.
    EXPECT_FALSE(fs::exists(cacheFolder()) && !fs::is_empty(cacheFolder()));
}

TEST_F(SAUtilRequestTextureTest, UrlsThatAreNotPlainFileNamesAreCachedUnderADigestInsideTheFolder) {
    // The URL asked for, and the path the server sees.
    const std::pair<const char*, const char*> urls[] = {
        {"/pics/star.png?v=2", "/pics/star.png"},
        {"/pics/..%2f..%2fescape.png", "/pics/../../escape.png"},
        {"/pics/star.png#..", "/pics/star.png"},
        {"/pics/", "/pics/"}};
    // The server sees no query or fragment, and %2f as a slash, hence the separate path to serve.
    // Used as file names, these URLs could lead out of the folder or, for "/pics/", give no name
    // at all.
    for (const auto& [path, served] : urls) {
        server_.serve(served, makePng(2, 2, dataDir_));
        // Cleared so that the wait below ends with this URL's picture and not with the one before.
        raw_->setTexture(nullptr);
        raw_->startRoutine(SAUtil::RequestTexture(server_.url(path), raw_, "icons"));
        ASSERT_TRUE(framesUntil([&] { return raw_->texture() != nullptr; })) << path;
    }
    frames(2);
    std::vector<std::string> files;
    // Walks the whole data folder and not just the cache, so a file that landed elsewhere in it is
    // found too.
    for (const auto& entry : fs::recursive_directory_iterator(dataDir_))
        if (entry.is_regular_file() && entry.path().filename() != "picture.png")
            files.push_back(fs::relative(entry.path(), dataDir_).generic_string());
    // Two of the URLs share the served path /pics/star.png. Four files therefore mean that the
    // name depends on the whole URL, since a digest of the path alone would leave three.
    ASSERT_EQ(files.size(), 4u);
    for (const auto& file : files)
        EXPECT_TRUE(std::regex_match(file, std::regex("thumbnail/icons/[0-9a-f]{32}"))) << file;
}

} // namespace
