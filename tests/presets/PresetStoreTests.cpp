// The preset store on real files: first run, the file format, save and load, the binary-blob
// fallback, the vanished-file dialog, and the files it must refuse.

#include "PresetTestSupport.h"

#include "ProcessorHarness.h"
#include "plugin/StateBlob.h"

#include <sys/stat.h>

using namespace presettest;

namespace
{
// The exact bytes the first run must write: an XML declaration, CRLF after every line, the name
// and modified flag as root attributes, and one PARAM per parameter sorted by id, each value
// carrying a decimal point. Any change in order, spacing or line endings fails the comparison.
const char* const expectedDefaultPreset =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
    "\r\n"
    "<TapeMachine Current_Selected_Preset=\"Default\" Preset_Has_Been_Modified=\"0\">\r\n"
    "  <PARAM id=\"biasKnob\" value=\"0.0\"/>\r\n"
    "  <PARAM id=\"compKnob\" value=\"0.0\"/>\r\n"
    "  <PARAM id=\"crosstalkKnob\" value=\"0.0\"/>\r\n"
    "  <PARAM id=\"gainlockPower\" value=\"1.0\"/>\r\n"
    "  <PARAM id=\"hpfKnob\" value=\"20.0\"/>\r\n"
    "  <PARAM id=\"inputGainKnob\" value=\"0.0\"/>\r\n"
    "  <PARAM id=\"lpfKnob\" value=\"20000.0\"/>\r\n"
    "  <PARAM id=\"os\" value=\"0.0\"/>\r\n"
    "  <PARAM id=\"outputGainKnob\" value=\"0.0\"/>\r\n"
    "  <PARAM id=\"powerPower\" value=\"1.0\"/>\r\n"
    "  <PARAM id=\"speedPower\" value=\"1.0\"/>\r\n"
    "  <PARAM id=\"typeAbutton\" value=\"1.0\"/>\r\n"
    "  <PARAM id=\"typeBbutton\" value=\"0.0\"/>\r\n"
    "  <PARAM id=\"typeCbutton\" value=\"0.0\"/>\r\n"
    "  <PARAM id=\"typeDbutton\" value=\"0.0\"/>\r\n"
    "  <PARAM id=\"typeEbutton\" value=\"0.0\"/>\r\n"
    "  <PARAM id=\"typeFbutton\" value=\"0.0\"/>\r\n"
    "</TapeMachine>\r\n";

// The string's UTF-8 bytes, without a terminating zero.
juce::MemoryBlock bytesOf (const juce::String& text)
{
    return { text.toRawUTF8(), text.getNumBytesAsUTF8() };
}

// Reads the whole file and decodes it as UTF-8, so comparisons see every byte, carriage returns
// included.
juce::String textOf (const juce::File& file)
{
    const auto bytes = readBytes (file);
    return juce::String::fromUTF8 (static_cast<const char*> (bytes.getData()), static_cast<int> (bytes.getSize()));
}

// Adds a snapshot of the host state taken before a load that is expected to be refused, and the
// check that the state still matches it.
class PresetStore : public PresetFixture
{
protected:
    // The state before a load that must change nothing, far from the defaults.
    void makeStateDistinctive()
    {
        // Moves parameters away from their defaults and sets a name with the modified flag, so a
        // refused load that reset anything would show up.
        makeDistinctive (*processor);
        setCurrentName ("Before", true);
        before = stateOf (*processor);
    }

    void expectStateUnchanged (const juce::String& what)
    {
        // Compares the whole host state as bytes, so the name, the flag and every parameter must
        // be as before.
        EXPECT_EQ (stateOf (*processor), before) << what;
    }

    juce::MemoryBlock before;
};
} // namespace

TEST_F (PresetStore, FirstRunCreatesTheFolderAndTheDefaultPresetInTheExactFormat)
{
    // Nothing in the test body creates the folder or the file; the assertions check what
    // constructing the processor left behind.
    const auto defaultFile = root.getChildFile ("Default.tvx");

    ASSERT_TRUE (root.isDirectory());
    ASSERT_TRUE (defaultFile.existsAsFile());
    EXPECT_EQ (textOf (defaultFile), juce::String (expectedDefaultPreset));
    EXPECT_EQ (store().getCurrentPresetName(), "Default");
    EXPECT_FALSE (store().isPresetModified());
    // The modified flag is stored as a property even while it is false.
    EXPECT_TRUE (state().hasProperty (store().getPresetModifiedId()));
}

TEST_F (PresetStore, AnExistingDefaultPresetIsNeverRewritten)
{
    const auto defaultFile = root.getChildFile ("Default.tvx");
    const juce::String edited ("edited by the user, not even XML\n");
    // The text is not XML at all, so a rewrite of any kind would change it.
    writeText (defaultFile, edited);

    // A second processor on the same folder finds the file present. It must leave the file as it
    // is and still name the preset "Default".
    processor = std::make_unique<GuipluginAudioProcessor>();

    EXPECT_EQ (textOf (defaultFile), edited);
    EXPECT_EQ (processor->getPresetManager().getCurrentPresetName(), "Default");
}

TEST_F (PresetStore, AProcessorGivenAnotherRootLeavesTheUsersFolderAlone)
{
    // Destroys the browser, then the processor, then the user folder, so root can reappear only if
    // the new processor creates it.
    library.reset();
    processor.reset();
    root.deleteRecursively();
    const auto elsewhere = clearedScratchFolder ("other-root");

    // Given its own folder, the processor writes its Default preset there, in the same exact
    // format.
    processor = std::make_unique<GuipluginAudioProcessor> (elsewhere);

    EXPECT_FALSE (root.exists());
    EXPECT_EQ (store().getPresetDirectory(), elsewhere);
    EXPECT_EQ (textOf (elsewhere.getChildFile ("Default.tvx")), juce::String (expectedDefaultPreset));
}

TEST_F (PresetStore, SaveAndLoadRoundTripEveryParameterWithoutWaitingForTheStateFlush)
{
    // No message loop runs between the changes and the save: the tree alone would still hold the
    // defaults.
    makeDistinctive (*processor);
    setCurrentName ("Other", true);
    // Values captured before the save, to compare with what a fresh processor loads.
    const auto saved = rawValues (*processor);
    const auto file = root.getChildFile ("Round Trip.tvx");

    // Saving names the preset after the file, without its extension, and clears the modified flag.
    store().savePreset (file);

    EXPECT_EQ (store().getCurrentPresetName(), "Round Trip");
    EXPECT_FALSE (store().isPresetModified());
    EXPECT_TRUE (textOf (file).contains ("Current_Selected_Preset=\"Round Trip\" Preset_Has_Been_Modified=\"0\""));

    GuipluginAudioProcessor fresh;
    // The fresh processor must start out different, so equal values afterwards can only come from
    // the load.
    ASSERT_NE (rawValues (fresh), saved);
    fresh.getPresetManager().loadPreset (file);

    EXPECT_EQ (rawValues (fresh), saved);
    EXPECT_EQ (fresh.getPresetManager().getCurrentPresetName(), "Round Trip");
    EXPECT_FALSE (fresh.getPresetManager().isPresetModified());
}

TEST_F (PresetStore, SavingAgainUnderTheSameNameReplacesTheFile)
{
    const auto file = root.getChildFile ("Same.tvx");
    store().savePreset (file);
    test::setParameter (*processor, "compKnob", 4.0f);
    // The second save of the same file carries the changed compKnob, so the load must read 4
    // rather than the earlier value.
    store().savePreset (file);

    GuipluginAudioProcessor fresh;
    fresh.getPresetManager().loadPreset (file);
    EXPECT_FLOAT_EQ (test::rawParameter (fresh, "compKnob"), 4.0f);
}

TEST_F (PresetStore, EveryLineOfASavedFileEndsWithCrLf)
{
    // A long name makes the root element's attributes wrap, adding line breaks that also need
    // CRLF.
    setCurrentName ("a name long enough to make the root element wrap its attributes");
    store().savePreset (root.getChildFile ("Long Line Endings With A Long Name As Well.tvx"));

    const auto text = textOf (root.getChildFile ("Long Line Endings With A Long Name As Well.tvx"));
    ASSERT_TRUE (text.endsWith ("\r\n"));

    // Every LF needs a CR before it and every CR an LF after it. A CR is never the last character,
    // since the text was just asserted to end in CRLF, so i + 1 stays in range.
    for (auto i = 0; i < text.length(); ++i)
    {
        if (text[i] == '\n')
        {
            ASSERT_EQ (text[i - 1], '\r') << "bare LF at " << i;
        }
        else if (text[i] == '\r')
        {
            ASSERT_EQ (text[i + 1], '\n') << "bare CR at " << i;
        }
    }
}

TEST_F (PresetStore, ALoadSetsTheNameStoredInTheFileNotTheFileName)
{
    store().savePreset (root.getChildFile ("A.tvx"));
    // Renaming the file leaves "A" in its root attribute, and that is the name the load must use.
    ASSERT_TRUE (root.getChildFile ("A.tvx").moveFileTo (root.getChildFile ("B.tvx")));
    setCurrentName ("Something else");

    store().loadPreset (root.getChildFile ("B.tvx"));

    EXPECT_EQ (store().getCurrentPresetName(), "A");
}

TEST_F (PresetStore, TheModifiedFlagComesFromTheFileAndTheNextSaveClearsIt)
{
    const auto file = writePreset ("Flagged.tvx");
    // Sets the modified attribute to 1 in the saved text before loading it.
    writeText (file, textOf (file).replace ("Preset_Has_Been_Modified=\"0\"", "Preset_Has_Been_Modified=\"1\""));

    store().loadPreset (file);
    EXPECT_TRUE (store().isPresetModified());
    // A modified preset's display name carries a trailing asterisk.
    EXPECT_EQ (library->getDisplayName(), "Flagged*");

    // Saving under another name writes the flag as cleared.
    store().savePreset (root.getChildFile ("Cleared.tvx"));
    EXPECT_FALSE (store().isPresetModified());
}

TEST_F (PresetStore, ABinaryStateBlobLoadsExactlyLikeTheHostState)
{
    GuipluginAudioProcessor source;
    makeDistinctive (source);
    // The name is set on the source's tree directly, so it travels inside the state blob.
    source.getState().state.setProperty ("Current_Selected_Preset", "From A Project", nullptr);
    const auto blob = stateOf (source);
    const auto file = root.getChildFile ("Blob.tvx");
    // The file holds the host's binary state rather than XML.
    writeBytes (file, blob);

    store().loadPreset (file);

    // Loading it leaves the host state byte-for-byte equal to the blob, as loading host state
    // would.
    EXPECT_EQ (stateOf (*processor), blob);
    EXPECT_EQ (rawValues (*processor), rawValues (source));
    EXPECT_EQ (store().getCurrentPresetName(), "From A Project");
}

TEST_F (PresetStore, XmlOfAnotherTreeTypeIsAppliedAsWritten)
{
    const auto file = root.getChildFile ("Foreign.tvx");
    // The root is not TapeMachine. The load keeps the tree's own type and takes the root's
    // attributes as written: two properties and no modified flag. The PARAM element still sets
    // biasKnob.
    writeText (file, "<Other Current_Selected_Preset=\"Foreign\" colour=\"red\"><PARAM id=\"biasKnob\" value=\"0.25\"/></Other>");
    test::setParameter (*processor, "compKnob", 3.0f);

    store().loadPreset (file);

    EXPECT_EQ (state().getType().toString(), "TapeMachine");
    EXPECT_EQ (state().getNumProperties(), 2);
    EXPECT_EQ (state()["colour"].toString(), "red");
    EXPECT_FALSE (state().hasProperty (store().getPresetModifiedId()));
    EXPECT_EQ (store().getCurrentPresetName(), "Foreign");
    EXPECT_FLOAT_EQ (test::rawParameter (*processor, "biasKnob"), 0.25f);
    // Parameters the file leaves out keep their values.
    EXPECT_FLOAT_EQ (test::rawParameter (*processor, "compKnob"), 3.0f);
}

TEST_F (PresetStore, AParameterAPresetLeavesOutStillReachesLaterSavesAndTheHostState)
{
    const auto partial = root.getChildFile ("Partial.tvx");
    // This preset sets only biasKnob; compKnob is changed after the load.
    writeText (partial, "<TapeMachine Current_Selected_Preset=\"Partial\"><PARAM id=\"biasKnob\" value=\"0.25\"/></TapeMachine>");
    store().loadPreset (partial);

    test::setParameter (*processor, "compKnob", 7.5f);
    const auto full = root.getChildFile ("Full.tvx");
    // The save must write compKnob even though the loaded preset had no entry for it.
    store().savePreset (full);

    GuipluginAudioProcessor fromPreset;
    fromPreset.getPresetManager().loadPreset (full);
    EXPECT_FLOAT_EQ (test::rawParameter (fromPreset, "compKnob"), 7.5f);

    // The host state carries both the parameter the preset set and the one it left out.
    const auto hostState = stateOf (*processor);
    GuipluginAudioProcessor fromHost;
    fromHost.setStateInformation (hostState.getData(), static_cast<int> (hostState.getSize()));
    EXPECT_FLOAT_EQ (test::rawParameter (fromHost, "compKnob"), 7.5f);
    EXPECT_FLOAT_EQ (test::rawParameter (fromHost, "biasKnob"), 0.25f);
}

TEST_F (PresetStore, AValueThatIsNotANumberGivesTheParameterItsDefault)
{
    makeDistinctive (*processor);
    const auto file = root.getChildFile ("Nan.tvx");
    // Not-a-number values in assorted spellings, plus an infinity.
    writeText (file, "<TapeMachine Current_Selected_Preset=\"Nan\">"
                     "<PARAM id=\"biasKnob\" value=\"nan\"/><PARAM id=\"lpfKnob\" value=\"NaN\"/>"
                     "<PARAM id=\"speedPower\" value=\"nan\"/><PARAM id=\"os\" value=\"nan\"/>"
                     "<PARAM id=\"compKnob\" value=\"inf\"/></TapeMachine>");

    store().loadPreset (file);

    // Each not-a-number value gives its parameter the default shown in the Default preset text.
    EXPECT_EQ (test::rawParameter (*processor, "biasKnob"), 0.0f);
    EXPECT_EQ (test::rawParameter (*processor, "lpfKnob"), 20000.0f);
    EXPECT_EQ (test::rawParameter (*processor, "speedPower"), 1.0f);
    EXPECT_EQ (test::rawParameter (*processor, "os"), 0.0f);
    EXPECT_EQ (test::rawParameter (*processor, "compKnob"), 10.0f); // the library clamps infinity

    // No parameter may end up infinite or not a number.
    for (auto value : rawValues (*processor))
        EXPECT_TRUE (std::isfinite (value));

    // Saving over the same file must now write numbers, including the default 0.0 for biasKnob.
    store().savePreset (file);
    EXPECT_FALSE (textOf (file).containsIgnoreCase ("value=\"nan")) << "the next save writes the defaults";
    EXPECT_TRUE (textOf (file).contains ("<PARAM id=\"biasKnob\" value=\"0.0\"/>"));
}

TEST_F (PresetStore, FilesThatAreNeitherPresetXmlNorAStateBlobChangeNothing)
{
    makeStateDistinctive();

    GuipluginAudioProcessor other;
    const auto blob = stateOf (other);
    // A default processor's state with its last three bytes cut off.
    juce::MemoryBlock truncatedBlob (blob.getData(), blob.getSize() - 3);
    auto foreignTree = juce::ValueTree ("Other");
    foreignTree.setProperty ("Current_Selected_Preset", "Foreign", nullptr);
    // A binary value tree whose type is Other, written with the same stream encoding.
    juce::MemoryBlock foreignBlob;
    {
        juce::MemoryOutputStream out (foreignBlob, false);
        foreignTree.writeToStream (out);
    }
    // The Default preset's text, cut short below to make malformed XML.
    const auto presetText = textOf (root.getChildFile ("Default.tvx"));

    // 200000 opening tags, none of them closed.
    const auto deepNesting = juce::String::repeatedString ("<a>", 200000);

    const std::pair<const char*, juce::MemoryBlock> cases[] = {
        { "empty", {} },
        { "plain text", bytesOf ("just some words\r\n") },
        { "truncated XML", bytesOf (presetText.dropLastCharacters (20)) },
        { "truncated blob", truncatedBlob },
        { "blob of another tree type", foreignBlob },
        { "deeply nested XML", bytesOf (deepNesting) },
        { "self-referencing entity", bytesOf ("<!DOCTYPE x [<!ENTITY a \"&xa;\">]><TapeMachine>&a;</TapeMachine>") },
    };

    // The same file is rewritten for each case, and every load must leave the state as it was.
    for (const auto& [what, bytes] : cases)
    {
        const auto file = root.getChildFile ("Case.tvx");
        writeBytes (file, bytes);
        store().loadPreset (file);
        expectStateUnchanged (what);
    }

    // Each of these files exists, so none is treated as vanished and the chooser is never asked.
    EXPECT_EQ (chooserCalls, 0);
}

TEST_F (PresetStore, APresetFileLargerThanTheLimitIsNotRead)
{
    makeStateDistinctive();

    // A state blob whose binary "pad" property brings it to exactly the size given.
    const auto blobOfSize = [] (size_t size)
    {
        // Starts with padding equal to the target size, writes the tree, and takes the overshoot
        // off the padding, repeating until the written size is exact. For instance, if the tree
        // costs 40 bytes besides its padding, a target of 100 first writes 140 bytes and then pads
        // with 60.
        for (auto padding = static_cast<juce::int64> (size);;)
        {
            juce::ValueTree tree (GuipluginAudioProcessor::stateType);
            tree.setProperty ("Current_Selected_Preset", "Huge", nullptr);
            tree.setProperty ("pad", juce::MemoryBlock (static_cast<size_t> (padding), true), nullptr);

            juce::MemoryOutputStream out;
            tree.writeToStream (out);

            if (out.getDataSize() == size)
                return out.getMemoryBlock();

            padding -= static_cast<juce::int64> (out.getDataSize()) - static_cast<juce::int64> (size);
        }
    };

    // The largest file, in bytes, that the store reads.
    const auto limit = static_cast<size_t> (ProcessorPresetManager::maxPresetFileBytes);
    const auto file = root.getChildFile ("Huge.tvx");

    // A file one byte over the limit is refused without touching the state. A file of exactly the
    // limit is read and sets the name stored in it.
    writeBytes (file, blobOfSize (limit + 1));
    store().loadPreset (file);
    expectStateUnchanged ("one byte over the limit");

    writeBytes (file, blobOfSize (limit));
    store().loadPreset (file);
    EXPECT_EQ (store().getCurrentPresetName(), "Huge") << "a file of exactly the limit is read";
}

TEST_F (PresetStore, OnlySmallTextIsParsedAsXml)
{
    makeStateDistinctive();

    // Preset XML padded by a long attribute to exactly the size given.
    const auto xmlOfSize = [] (int size)
    {
        // The text is ASCII only, so characters and bytes agree: head, the run of x and tail add
        // up to exactly size.
        const juce::String head ("<TapeMachine Current_Selected_Preset=\"Long\" pad=\"");
        const juce::String tail ("\"/>");
        return head + juce::String::repeatedString ("x", size - head.length() - tail.length()) + tail;
    };

    // The largest text, in bytes, that the store parses as XML.
    const auto limit = static_cast<int> (ProcessorPresetManager::maxPresetXmlBytes);
    const auto file = root.getChildFile ("Long.tvx");

    writeText (file, xmlOfSize (limit + 1));
    store().loadPreset (file);
    expectStateUnchanged ("one byte over the limit");

    // JUCE's parser would take minutes over this one.
    writeText (file, "<TapeMachine pad=\"" + juce::String::repeatedString ("&lt;", 4 << 20) + "\"/>");
    // 4 << 20 copies of the 4-byte "&lt;" make 16 MiB, far over the limit; the load must refuse it
    // within five seconds.
    const auto start = juce::Time::getMillisecondCounterHiRes();
    store().loadPreset (file);
    EXPECT_LT (juce::Time::getMillisecondCounterHiRes() - start, 5000.0);
    expectStateUnchanged ("16 MiB of entities");

    // Text of exactly the limit is parsed and applied.
    writeText (file, xmlOfSize (limit));
    store().loadPreset (file);
    EXPECT_EQ (store().getCurrentPresetName(), "Long") << "text of exactly the limit is parsed";
}

TEST_F (PresetStore, APipeNamedLikeAPresetIsNotOpened)
{
    makeStateDistinctive();
    const auto pipe = root.getChildFile ("Pipe.tvx");
    // Creates a named pipe that only its owner can read and write.
    ASSERT_EQ (mkfifo (pipe.getFullPathName().toRawUTF8(), 0600), 0);

    store().loadPreset (pipe); // opening it would wait for a writer forever

    expectStateUnchanged ("pipe");
}

TEST_F (PresetStore, AVanishedFileOffersTheDialogWithoutWaitingAndLoadsThePickedFileWhenAnswered)
{
    // A real preset file, for the test to answer the dialog with.
    const auto picked = writePreset ("Picked.tvx");
    juce::String title, wildcard;
    juce::File folder;
    ProcessorPresetManager::ChosenFileFunction answer;
    // The stub records the dialog's arguments and keeps its callback uncalled, so the dialog stays
    // open until the test answers.
    store().setFileChooser ([&] (const juce::String& t, const juce::File& f, const juce::String& w,
                                 ProcessorPresetManager::ChosenFileFunction a)
    {
        title = t;
        folder = f;
        wildcard = w;
        answer = std::move (a);
    });

    // The file does not exist, so the load turns to the chooser.
    store().loadPreset (root.getChildFile ("Vanished.tvx"));

    // The load returned with the dialog still open: nothing has changed yet.
    EXPECT_EQ (title, "Choose preset...");
    EXPECT_EQ (folder, root);
    EXPECT_EQ (wildcard, "*.tvx");
    EXPECT_EQ (store().getCurrentPresetName(), "Default");
    ASSERT_TRUE (answer != nullptr);

    // Answering later loads the picked file at that point.
    answer (picked);
    EXPECT_EQ (store().getCurrentPresetName(), "Picked");
}

TEST_F (PresetStore, AnAnswerToTheDialogAfterThePlugInIsGoneDoesNothing)
{
    const auto picked = writePreset ("Picked.tvx");
    ProcessorPresetManager::ChosenFileFunction answer;
    store().setFileChooser ([&] (const juce::String&, const juce::File&, const juce::String&,
                                 ProcessorPresetManager::ChosenFileFunction a) { answer = std::move (a); });

    store().loadPreset (root.getChildFile ("Vanished.tvx"));
    ASSERT_TRUE (answer != nullptr);

    // The answer arrives after the browser and the processor are destroyed, once with a file and
    // once with none; neither may do anything.
    library.reset();
    processor.reset();
    answer (picked); // would write into a destroyed state tree
    answer ({});
}

TEST_F (PresetStore, TheBrowsersNativeDialogRunsWithoutAModalLoopAndClosesWithTheBrowser)
{
    // The real dialog (JUCE's own file browser, or a helper program when one is installed), which
    // the browser gives a store that has no chooser: the load must return while it is open, and
    // the browser, then the store, must be able to go while it is.
    library.reset();
    // Clears the chooser first, so the chooser present afterwards can only be the browser's.
    store().setFileChooser ({});
    library = std::make_unique<ModernPresetSelectorWrapper> (&store(), [] {});
    ASSERT_TRUE (store().hasFileChooser());
    const auto unchanged = stateOf (*processor);

    // The load returns while the dialog is open, with the state unchanged.
    store().loadPreset (root.getChildFile ("Vanished.tvx"));
    EXPECT_EQ (stateOf (*processor), unchanged);

    // Destroying the browser removes its chooser from the store.
    library.reset();
    EXPECT_FALSE (store().hasFileChooser()) << "the dialog goes with the browser";
    processor.reset();
    // Runs the message loop after both are gone, so any pending message is handled with neither
    // the browser nor the processor left.
    juce::MessageManager::getInstance()->runDispatchLoopUntil (50);
}

TEST_F (PresetStore, WithoutAChooserAVanishedFileChangesNothingAndOpensNoWindow)
{
    // With no browser and no chooser, a vanished file must change nothing and open no top-level
    // window.
    library.reset();
    store().setFileChooser ({});
    makeStateDistinctive();
    const auto windows = juce::TopLevelWindow::getNumTopLevelWindows();

    store().loadPreset (root.getChildFile ("Vanished.tvx"));

    expectStateUnchanged ("no chooser");
    EXPECT_EQ (juce::TopLevelWindow::getNumTopLevelWindows(), windows);
}

TEST_F (PresetStore, AVanishedFileWithTheDialogCancelledChangesNothing)
{
    makeStateDistinctive();

    store().loadPreset (root.getChildFile ("Vanished.tvx"));

    // The fixture's chooser is asked exactly once, and after its answer the state still matches
    // the snapshot.
    EXPECT_EQ (chooserCalls, 1);
    expectStateUnchanged ("cancelled");
}

TEST_F (PresetStore, AFailedWriteKeepsThePreviousNameAndFlag)
{
    // Writing a file inside makes Taken.tvx a folder, so no preset of that name can be written.
    writeText (root.getChildFile ("Taken.tvx").getChildFile ("inside"), "keeps the folder in place");

    const juce::File targets[] = {
        root.getChildFile ("Taken.tvx"),                        // a folder of that name
        root.getChildFile ("Missing Folder").getChildFile ("X.tvx"), // no folder to write into
        root.getChildFile (juce::String::repeatedString ("n", 300) + ".tvx"), // name too long
    };

    for (const auto& target : targets)
    {
        // The name and flag are reset on each pass, so each failure is checked on its own.
        setCurrentName ("Previous", true);
        store().savePreset (target);

        EXPECT_EQ (store().getCurrentPresetName(), "Previous") << target.getFileName();
        EXPECT_TRUE (store().isPresetModified()) << target.getFileName();
        EXPECT_FALSE (target.existsAsFile()) << target.getFileName();
    }

    // With the name property removed, a failed save must not add one back.
    state().removeProperty (store().getCurrentPresetId(), nullptr);
    store().savePreset (targets[0]);
    EXPECT_FALSE (state().hasProperty (store().getCurrentPresetId())) << "an absent name stays absent";
}
