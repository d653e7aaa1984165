// The preset bar as a user meets it on the real window: the heart, "<" and ">", "+" and the minus
// sign with their dialogs, operated with real X input, and what happens to a dialog whose window
// (or whole plug-in) goes while it is open.

#include "PresetWindowSupport.h"
#include "ProcessorHarness.h"

#include "editor/HeartFavButton.h"
#include "editor/IconButtons.h"

#include <X11/keysym.h>

#include <cstdlib>
#include <functional>

using namespace gui;

namespace
{
class PresetBar : public PresetWindowTest
{
protected:
    // Flat list Default, u1, b1, b2, each with its own bias.
    void SetUp() override
    {
        PresetWindowTest::SetUp();
        writePreset ("User/u1.tvx", { { "biasKnob", 0.1f } });
        writePreset ("Bass/b1.tvx", { { "biasKnob", 0.2f } });
        writePreset ("Bass/b2.tvx", { { "biasKnob", 0.3f } });
        openEditor();
    }

    juce::String current() { return store().getCurrentPresetName(); }
    HeartFavButton& heart() { return *findComponent<HeartFavButton> (*editor); }

    juce::AlertWindow* dialog() { return findOnDesktop<juce::AlertWindow>(); }

    juce::TextButton* buttonOf (juce::AlertWindow& window, const juce::String& text)
    {
        for (auto* child : window.getChildren())
            if (auto* button = dynamic_cast<juce::TextButton*> (child); button != nullptr && button->getButtonText() == text)
                return button;
        return nullptr;
    }

    juce::Point<int> centreOfButton (const juce::String& text)
    {
        auto* window = dialog();
        auto* button = window != nullptr ? buttonOf (*window, text) : nullptr;
        EXPECT_NE (button, nullptr) << text;
        return button != nullptr ? button->getScreenBounds().getCentre() : juce::Point<int>();
    }

    void clickDialogButton (const juce::String& text)
    {
        XSession::get().click (centreOfButton (text));
        settle (60);
    }

    // The heart's fill under its middle, as the screen shows it (the top bar is black).
    juce::Colour heartPixel() { return pixelOnScreen ({ 276.0f, 33.0f }); }

    // The heart's pixel once it satisfies `shows`, or after a second: a hover or a click reaches the
    // screen a few frames later, more of them in a Debug build on a busy machine.
    juce::Colour heartPixelOnce (const std::function<bool (juce::Colour)>& shows)
    {
        auto pixel = heartPixel();

        for (int waited = 0; waited < 1000 && ! shows (pixel); waited += 20)
        {
            settle (20);
            pixel = heartPixel();
        }

        return pixel;
    }

    juce::Colour pixelOnScreen (juce::Point<float> basePoint)
    {
        const auto p = onScreen (*editor, basePoint);
        return XSession::get().grab ({ p.x, p.y, 1, 1 }).getPixelAt (0, 0);
    }

    void click (EditorLayout::Place place) { XSession::get().click (centreOf (*editor, place)); }

    static bool isShownByX (unsigned long window)
    {
        for (const auto& shown : XSession::get().topLevelWindows())
            if (shown.id == window)
                return true;
        return false;
    }
};

juce::Colour over (juce::Colour colour, juce::Colour background)
{
    return background.interpolatedWith (colour.withAlpha (1.0f), colour.getFloatAlpha());
}

bool isNear (juce::Colour shown, juce::Colour expected)
{
    return std::abs (shown.getRed() - expected.getRed()) <= 2 && std::abs (shown.getGreen() - expected.getGreen()) <= 2
           && std::abs (shown.getBlue() - expected.getBlue()) <= 2;
}

void expectNear (juce::Colour shown, juce::Colour expected, const char* what)
{
    EXPECT_NEAR (shown.getRed(), expected.getRed(), 2) << what;
    EXPECT_NEAR (shown.getGreen(), expected.getGreen(), 2) << what;
    EXPECT_NEAR (shown.getBlue(), expected.getBlue(), 2) << what;
}
} // namespace

TEST_F (PresetBar, PreviousAndNextStepThroughTheFlatListWithWrapAroundEachOneUndoStep)
{
    ASSERT_EQ (current(), "Default");

    const std::pair<EditorLayout::Place, const char*> steps[] = {
        { EditorLayout::nextPresetButton, "u1" }, { EditorLayout::nextPresetButton, "b1" },
        { EditorLayout::nextPresetButton, "b2" }, { EditorLayout::nextPresetButton, "Default" },
        { EditorLayout::prevPresetButton, "b2" }, { EditorLayout::prevPresetButton, "b1" },
    };

    for (const auto& [button, expected] : steps)
    {
        click (button);
        EXPECT_EQ (current(), expected);
    }

    EXPECT_NEAR (raw ("biasKnob"), 0.2f, 1.0e-3f);
    EXPECT_EQ (library().getSelector().getDisplayName(), "b1");

    // Each step is one undo step back to the settings (and the name) before it.
    click (EditorLayout::undoButton);
    EXPECT_EQ (current(), "b2");
    EXPECT_NEAR (raw ("biasKnob"), 0.3f, 1.0e-3f);
    click (EditorLayout::undoButton);
    EXPECT_EQ (current(), "Default");
    EXPECT_EQ (raw ("biasKnob"), 0.0f);
}

TEST_F (PresetBar, TheHeartShowsAndTogglesTheCurrentPresetsFavouriteState)
{
    const auto favorites = root.getChildFile ("Favorites.txt");
    writePreset ("Pads/p1.tvx");
    store().getFavoritesManager().addFavorite (root.getChildFile ("Bass/b1.tvx"));
    const auto listBefore = favorites.loadFileAsString();
    makeCurrent ("Bass/b1.tvx");

    // The library reports the name within half a second; the heart follows.
    settle (ModernPresetSelectorWrapper::pollIntervalMs + 100);
    XSession::get().moveTo (onScreen (*editor, emptyPanel));
    settle();
    EXPECT_TRUE (heart().getFavoriteState());
    const auto resting = over (HeartFavButton::favoriteColour.withAlpha (0.85f), juce::Colours::black);
    expectNear (heartPixelOnce ([&] (auto pixel) { return isNear (pixel, resting); }), resting, "resting");
    XSession::get().moveTo (centreOf (*editor, EditorLayout::heartButton));
    const auto hovered = HeartFavButton::favoriteColour;
    expectNear (heartPixelOnce ([&] (auto pixel) { return isNear (pixel, hovered); }), hovered, "hovered");

    // Two clicks: the list file and the heart as they were.
    click (EditorLayout::heartButton);
    EXPECT_FALSE (heart().getFavoriteState());
    EXPECT_EQ (favorites.loadFileAsString(), "");
    EXPECT_LT (heartPixelOnce ([] (auto pixel) { return pixel.getRed() < 200; }).getRed(), 200) << "an outline, not filled";
    click (EditorLayout::heartButton);
    EXPECT_TRUE (heart().getFavoriteState());
    EXPECT_EQ (favorites.loadFileAsString(), listBefore);

    // Stepping to a preset that is not a favourite empties it.
    click (EditorLayout::nextPresetButton);
    EXPECT_EQ (current(), "b2");
    EXPECT_FALSE (heart().getFavoriteState());
}

TEST_F (PresetBar, SaveWithTheProposedNameReplacesThePresetInUser)
{
    makeCurrent ("Bass/b1.tvx");
    test::setParameter (*processor, "compKnob", 4.0f);

    click (EditorLayout::savePresetButton);
    auto* window = dialog();
    ASSERT_NE (window, nullptr);
    EXPECT_EQ (window->getName(), "Save Preset");
    EXPECT_EQ (window->getTextEditorContents ("name"), "b1");
    EXPECT_NE (dynamic_cast<DarkAlertLookAndFeel*> (&window->getLookAndFeel()), nullptr);
    EXPECT_NE (buttonOf (*window, "Cancel"), nullptr);

    clickDialogButton ("Save");
    EXPECT_EQ (dialog(), nullptr);
    const auto saved = root.getChildFile ("User/b1.tvx");
    ASSERT_TRUE (saved.existsAsFile());
    EXPECT_TRUE (saved.loadFileAsString().contains ("compKnob\" value=\"4.0\""));
    EXPECT_FALSE (root.getChildFile ("Bass/b1.tvx").loadFileAsString().contains ("compKnob\" value=\"4.0\""));
    EXPECT_EQ (current(), "b1");

    // Again, now with the current preset in "User": the file is replaced, no other appears.
    test::setParameter (*processor, "compKnob", 6.0f);
    click (EditorLayout::savePresetButton);
    clickDialogButton ("Save");
    EXPECT_TRUE (saved.loadFileAsString().contains ("compKnob\" value=\"6.0\""));
    EXPECT_EQ (root.getChildFile ("User").getNumberOfChildFiles (juce::File::findFiles), 2);

    // A typed name replaces the proposal; Cancel saves nothing.
    click (EditorLayout::savePresetButton);
    const unsigned long typed[] = { XK_w, XK_a, XK_r, XK_m };
    for (const auto key : typed)
        XSession::get().typeKey (key);
    clickDialogButton ("Save");
    EXPECT_TRUE (root.getChildFile ("User/warm.tvx").existsAsFile());
    EXPECT_EQ (current(), "warm");

    click (EditorLayout::savePresetButton);
    dialog()->getTextEditor ("name")->setText ("never");
    clickDialogButton ("Cancel");
    EXPECT_FALSE (root.getChildFile ("User/never.tvx").exists());
    EXPECT_EQ (dialog(), nullptr);
}

TEST_F (PresetBar, DeleteClearsTheNameAndASecondMinusShowsNoDialog)
{
    makeCurrent ("User/u1.tvx");
    store().getFavoritesManager().addFavorite (root.getChildFile ("User/u1.tvx"));
    settle (ModernPresetSelectorWrapper::pollIntervalMs + 100);
    ASSERT_TRUE (heart().getFavoriteState());

    click (EditorLayout::deletePresetButton);
    auto* window = dialog();
    ASSERT_NE (window, nullptr);
    EXPECT_EQ (window->getName(), "Delete Preset");
    EXPECT_NE (buttonOf (*window, "Cancel"), nullptr);

    clickDialogButton ("Cancel");
    EXPECT_TRUE (root.getChildFile ("User/u1.tvx").existsAsFile());

    click (EditorLayout::deletePresetButton);
    clickDialogButton ("Delete");
    EXPECT_FALSE (root.getChildFile ("User/u1.tvx").exists());
    EXPECT_EQ (current(), "");
    EXPECT_EQ (library().getSelector().getDisplayName(), "Init");
    settle (ModernPresetSelectorWrapper::pollIntervalMs + 100);
    EXPECT_FALSE (heart().getFavoriteState());

    click (EditorLayout::deletePresetButton);
    EXPECT_EQ (dialog(), nullptr);
}

TEST_F (PresetBar, ASaveThatCannotBeWrittenSaysWhyAndChangesNothing)
{
    makeCurrent ("Bass/b2.tvx");
    // A file where the "User" folder would be.
    root.getChildFile ("User").deleteRecursively();
    ASSERT_TRUE (root.getChildFile ("User").replaceWithText ("in the way"));

    const std::pair<juce::String, const char*> cases[] = {
        { "b2", "A file named \"User\" is in the way of the folder." },
        { "../outside", "The name leads outside the preset folder." },
        { juce::String::repeatedString ("x", 300), "The name is too long for the file system." },
    };

    for (const auto& [name, reason] : cases)
    {
        if (name != "b2")
        {
            root.getChildFile ("User").deleteFile();
            root.getChildFile ("User").createDirectory();
        }

        click (EditorLayout::savePresetButton);
        ASSERT_NE (dialog(), nullptr);
        dialog()->getTextEditor ("name")->setText (name);
        clickDialogButton ("Save");

        auto* message = dialog();
        ASSERT_NE (message, nullptr) << name;
        EXPECT_EQ (message->getName(), "Preset Not Saved");
        EXPECT_NE (dynamic_cast<DarkAlertLookAndFeel*> (&message->getLookAndFeel()), nullptr);
        EXPECT_EQ (findComponent<juce::TextEditor> (*message), nullptr);
        // The message names the preset and the reason.
        const auto shown = message->getDescription();
        EXPECT_TRUE (shown.contains ("\"" + name + "\" was not saved. " + reason)) << shown;

        clickDialogButton ("OK");
        EXPECT_EQ (dialog(), nullptr);
        EXPECT_EQ (current(), "b2");
        EXPECT_FALSE (root.getParentDirectory().getChildFile ("outside.tvx").exists());
    }

    EXPECT_EQ (root.getChildFile ("User").getNumberOfChildFiles (juce::File::findFilesAndDirectories), 0);
}

TEST_F (PresetBar, ADialogOpenWhenTheEditorCloses)
{
    // Closed with the window; a press where its button was reaches nothing.
    click (EditorLayout::savePresetButton);
    ASSERT_NE (dialog(), nullptr);
    const auto shownWindow = windowOf (*dialog());
    ASSERT_TRUE (isShownByX (shownWindow));
    const auto save = centreOfButton ("Save");
    closeEditor();
    EXPECT_EQ (dialog(), nullptr);
    EXPECT_FALSE (isShownByX (shownWindow));
    XSession::get().click (save);
    EXPECT_FALSE (root.getChildFile ("User/Default.tvx").exists());

    // A press on Save that is still on its way when the window closes.
    openEditor();
    click (EditorLayout::savePresetButton);
    XSession::get().moveTo (centreOfButton ("Save"));
    XSession::get().press();
    XSession::get().release();
    editor.reset();
    settle (100);
    EXPECT_FALSE (root.getChildFile ("User/Default.tvx").exists());

    // A button already pressed, its answer not yet delivered, when the window closes.
    openEditor();
    click (EditorLayout::deletePresetButton);
    ASSERT_NE (dialog(), nullptr);
    dialog()->exitModalState (PresetDialogs::deleteResult);
    editor.reset();
    settle (100);
    EXPECT_TRUE (root.getChildFile ("Default.tvx").existsAsFile());
    EXPECT_EQ (current(), "Default");
}

TEST_F (PresetBar, ADialogOpenWhenTheWholePlugInGoes)
{
    click (EditorLayout::savePresetButton);
    ASSERT_NE (dialog(), nullptr);
    dialog()->exitModalState (PresetDialogs::saveResult);
    editor.reset();
    processor.reset();
    settle (100);
    EXPECT_EQ (dialog(), nullptr);
    EXPECT_FALSE (root.getChildFile ("User/Default.tvx").exists());
}
