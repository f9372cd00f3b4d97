/*
 * Drives text fields by taps at screen points, queued text and keys, and raw SDL events. Queued
 * input is handled when frames() runs, so a test queues, steps, then reads the field, while
 * activate and deactivate are checked without a step. Value changes and ended edits from the
 * fields a test makes go into two shared lists, which grow until the test clears them. One field
 * at a time holds the focus, and InputField::focused() returns it, or null.
 */
#include "platform/input/InputFixture.h"

#include "platform/core/Time.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Text.h"

#include <SDL.h>

#include <vector>

using namespace engine;
using mira::test::RecordingHandler;

namespace {

class InputFieldTest : public mira::test::InputTest {
protected:
    // A 300 x 60 pixel field centred at a screen point, with a label and a placeholder unless bare.
    InputField* makeField(const char* name, Vec2 at, bool bare = false) {
        Node& n = picture(name, at, {300, 60})->node();
        auto* field = n.addComponent<InputField>();
        if (!bare) {
            field->textComponent = Node::createUi("Text", &n)->addComponent<Text>();
            Node* hint = Node::createUi("Placeholder", &n);
            hint->addComponent<Text>()->setText("请输入姓名");
            field->placeholder = hint;
        }
        field->onValueChanged.add([this](const std::string& t) { changes.push_back(t); });
        field->onEndEdit.add([this](const std::string& t) { endEdits.push_back(t); });
        return field;
    }
    static void sendKey(SDL_Keycode key) {
        // Zeroed first, so the members not set here, such as modifiers and repeat, reach the
        // handler as 0.
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.sym = key;
        Input::handleSdlEvent(e);
        // The same event goes out again as a release, so the key isn't left held down.
        e.type = SDL_KEYUP;
        Input::handleSdlEvent(e);
    }
    static void sendText(const char* utf8) {
        SDL_Event e{};
        e.type = SDL_TEXTINPUT;
        // SDL's event holds a small fixed array. The copy is cut to its size and keeps the final
        // zero, so text passed here has to be short.
        SDL_strlcpy(e.text.text, utf8, sizeof e.text.text);
        Input::handleSdlEvent(e);
    }
    void stepUntil(double gameSeconds) {
        while (Time::time() < gameSeconds)
            frames();
    }
    std::vector<std::string> changes, endEdits;
};

TEST_F(InputFieldTest, ATapFocusesAndTextAndKeysArriveInQueueOrder) {
    InputField* field = makeField("Name", {360, 800});
    Input::textInput("lost");
    // This frame uses the text up, so it must not turn up after the tap either; the exact text
    // checked further down would show it.
    frames();
    EXPECT_EQ(field->text(), "") << "no field has the focus yet";

    tap({360, 800});
    ASSERT_TRUE(field->isFocused());
    EXPECT_EQ(InputField::focused(), field);

    // All five events wait for one frame and are then applied in order: 张三, less one character 张,
    // then 张a. Each step reports its own change, and the K key adds no letter, because typed
    // characters come in as text.
    Input::textInput("张三");
    Input::keyDown("Backspace");
    Input::keyUp("Backspace");
    Input::textInput("a");
    Input::keyDown("K");
    frames();
    EXPECT_EQ(field->text(), "张a");
    EXPECT_EQ(changes, (std::vector<std::string>{"张三", "张", "张a"}));
    EXPECT_FALSE(Input::getKeyDown("K")) << "a key typed into the field is no game shortcut";
}

TEST_F(InputFieldTest, TheLimitCountsCodePointsAndNothingMalformedGetsIn) {
    // A limit of 0 means none. Lengths are in code points, not bytes: a😀b is 6 bytes, and a limit
    // of 2 keeps a😀. A preset over the limit ends up cut to it, and x finds no room. In the last
    // row the malformed bytes and control characters vanish and leave ab; its first literal is
    // split because the b would otherwise be read as part of the hex escape.
    struct Case {
        int limit;
        const char* preset;
        std::vector<const char*> typed;
        const char* expected;
    } cases[] = {
        {3, "", {"张三", "李四"}, "张三李"},
        {2, "", {"a😀b"}, "a😀"},
        {0, "", {"张三", "李四王五"}, "张三李四王五"},
        {3, "张三李四", {"x"}, "张三李"},
        {0,
         "",
         {"a\xE5\xBC"
          "b",
          "\n\t", "\xED\xA0\x80", "\xC0\xAF"},
         "ab"},
    };
    for (const auto& c : cases) {
        InputField* field = makeField("Id", {360, 800});
        field->characterLimit = c.limit;
        field->setText(c.preset);
        field->activate();
        for (const char* t : c.typed)
            Input::textInput(t);
        frames();
        EXPECT_EQ(field->text(), c.expected) << "limit " << c.limit << ", preset " << c.preset;
        // The next row puts its field at the same point, so this one has to be gone first.
        field->node().destroy();
        frames();
    }
}

TEST_F(InputFieldTest, BackspaceTakesAWholeCodePointAndEachEndKeyEndsTheEditOnce) {
    for (SDL_Keycode end : {SDLK_RETURN, SDLK_KP_ENTER, SDLK_ESCAPE}) {
        endEdits.clear();
        InputField* field = makeField("Name", {360, 800});
        field->setText("a张😀");
        field->activate();
        // Removes the four bytes of 😀 in one go; taking a single byte would leave broken UTF-8
        // behind.
        sendKey(SDLK_BACKSPACE);
        frames();
        EXPECT_EQ(field->text(), "a张");
        sendKey(SDLK_BACKSPACE);
        sendText("三");
        frames();
        EXPECT_EQ(field->text(), "a三");

        sendKey(end);
        // The first press drops the focus, so the second has no edit to end and must not add to
        // the list.
        sendKey(end);
        frames();
        EXPECT_FALSE(field->isFocused()) << SDL_GetKeyName(end);
        EXPECT_EQ(endEdits, (std::vector<std::string>{"a三"})) << SDL_GetKeyName(end);
        field->node().destroy();
        frames();
    }
}

TEST_F(InputFieldTest, FocusLeavesOnAPressElsewhereOrToAnotherField) {
    InputField* name = makeField("Name", {360, 900});
    InputField* id = makeField("Id", {360, 700});
    auto* submit = picture("Submit", {360, 300}, {200, 80})->node().addComponent<RecordingHandler>();

    tap({360, 900});
    // The field spans x 210 to 510 and y 870 to 930, so this second point is still inside it.
    tap({300, 910}); // the focused field itself
    EXPECT_TRUE(name->isFocused());
    EXPECT_TRUE(endEdits.empty());

    tap({360, 700});
    EXPECT_FALSE(name->isFocused());
    EXPECT_TRUE(id->isFocused());
    // The counts run on through the test: one ended edit for each loss of focus, three by the end.
    EXPECT_EQ(endEdits.size(), 1u);

    tap({360, 300});
    EXPECT_EQ(InputField::focused(), nullptr);
    EXPECT_EQ(endEdits.size(), 2u);
    EXPECT_EQ(submit->log, "duc") << "the press that ends the edit still reaches its button";

    name->activate();
    tap({50, 50}); // no UI there at all
    EXPECT_EQ(InputField::focused(), nullptr);
    EXPECT_EQ(endEdits.size(), 3u);
}

TEST_F(InputFieldTest, TheCaretBlinksInGameTimeAndIsNoPartOfTheText) {
    InputField* field = makeField("Name", {360, 800});
    field->setText("ab");
    frames();
    const Text& label = *field->textComponent;
    EXPECT_EQ(label.text(), "ab");

    double t0 = Time::time();
    // The blink is timed from here, so the samples are offsets from t0. They fit half-second
    // phases, shown first, and sit 0.2 s into a phase, so that a frame of rounding can't tip one
    // over.
    field->activate();
    struct Sample {
        double at;
        const char* shown;
    } samples[] = {{0.2, "ab|"}, {0.7, "ab"}, {1.2, "ab|"}, {1.7, "ab"}};
    for (const auto& s : samples) {
        stepUntil(t0 + s.at);
        EXPECT_EQ(label.text(), s.shown) << "at " << s.at << " s";
        EXPECT_EQ(field->text(), "ab");
    }
    // At 1.7 s the caret is in a hidden phase, so seeing it one frame later means that typing
    // brought it back, not the clock.
    Input::textInput("c");
    frames();
    EXPECT_EQ(label.text(), "abc|") << "typing shows the caret at once";
    field->deactivate();
    // Read without a frame in between: deactivate takes the caret out of the label before it
    // returns.
    EXPECT_EQ(label.text(), "abc");
}

TEST_F(InputFieldTest, ThePlaceholderShowsOnlyWhileEmptyAndUnfocused) {
    InputField* field = makeField("Name", {360, 800});
    Node& hint = *field->placeholder;
    frames();
    EXPECT_TRUE(hint.activeSelf());
    // No frames run from here on, so activate, deactivate and setText must each update the
    // placeholder before they return.
    field->activate();
    EXPECT_FALSE(hint.activeSelf());
    field->deactivate();
    EXPECT_TRUE(hint.activeSelf());
    field->setText("李");
    EXPECT_FALSE(hint.activeSelf());
    field->setText("");
    EXPECT_TRUE(hint.activeSelf());
}

TEST_F(InputFieldTest, BareHiddenDisabledAndDestroyedFieldsAreHarmless) {
    InputField* bare = makeField("Bare", {360, 800}, true);
    tap({360, 800});
    Input::textInput("ok");
    // Text and Return are handled in one frame. Return ends the edit but keeps what was typed,
    // here with no label or placeholder to update.
    Input::keyDown("Return");
    frames();
    EXPECT_EQ(bare->text(), "ok");
    EXPECT_EQ(InputField::focused(), nullptr);
    bare->node().destroy();
    frames();

    InputField* field = makeField("Name", {360, 800});
    field->interactable = false;
    tap({360, 800});
    EXPECT_FALSE(field->isFocused()) << "not interactable";
    field->interactable = true;

    field->node().setActive(false);
    field->activate();
    EXPECT_FALSE(field->isFocused()) << "inactive";
    field->node().setActive(true);

    // The bare field's edit is already in the list, so it is emptied to count just the next one.
    endEdits.clear();
    field->activate();
    field->node().setActive(false);
    EXPECT_EQ(InputField::focused(), nullptr);
    EXPECT_EQ(endEdits.size(), 1u) << "hiding the field ends the edit";
    field->node().setActive(true);

    field->activate();
    field->node().destroy();
    // Destroying the focused field must clear the focus at once; a pointer left behind would
    // receive the text queued next.
    EXPECT_EQ(InputField::focused(), nullptr);
    Input::textInput("late");
    frames();
    Input::keyDown("Escape");
    frames();
    EXPECT_EQ(InputField::focused(), nullptr);
    EXPECT_TRUE(Input::getKeyDown("Escape")) << "with no field the key is the game's again";
}

} // namespace
