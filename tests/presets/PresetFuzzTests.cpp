// A few thousand malformed preset files and favourites lists, from a fixed seed. Loading never
// crashes, never takes a file it must refuse, and leaves every parameter finite and in range.

#include "PresetTestSupport.h"

#include "ProcessorHarness.h"
#include "plugin/StateBlob.h"
#include "presets/FavoritesManager.h"

#include <atomic>
#include <chrono>
#include <cmath>
#include <functional>
#include <memory>
#include <random>
#include <thread>

using namespace presettest;

namespace
{
// Each run draws this many cases from one generator seeded with fuzzSeed, so with one standard
// library case #i is the same input every time and the index in a failure message finds it again.
constexpr int numPresetFiles = 3000;
constexpr int numFavoritesFiles = 2000;
// The favourites test seeds with fuzzSeed + 1, so its draws do not follow this test's.
constexpr unsigned fuzzSeed = 20240611;

using Random = std::mt19937;

// Both ends are included: uniform (random, 0, 2) yields 0, 1 or 2, which is why callers pass size
// - 1 as the top when picking an index.
int uniform (Random& random, int low, int high) { return std::uniform_int_distribution<int> (low, high) (random); }

// Copies the text's UTF-8 bytes without a terminating zero, so the block's size is exactly the
// encoded length.
juce::MemoryBlock bytesOf (const juce::String& text) { return { text.toRawUTF8(), text.getNumBytesAsUTF8() }; }

juce::MemoryBlock randomBytes (Random& random, int maxLength)
{
    juce::MemoryBlock bytes (static_cast<size_t> (uniform (random, 0, maxLength)));

    for (size_t i = 0; i < bytes.getSize(); ++i)
        bytes[i] = static_cast<char> (uniform (random, 0, 255));

    return bytes;
}

juce::String randomText (Random& random, int maxLength, const char* alphabet)
{
    juce::String text;
    const auto alphabetSize = static_cast<int> (std::strlen (alphabet));

    for (auto i = uniform (random, 0, maxLength); --i >= 0;)
        text += juce::String::charToString (static_cast<juce::juce_wchar> (alphabet[uniform (random, 0, alphabetSize - 1)]));

    return text;
}

juce::String randomValue (Random& random)
{
    // Strings that number parsing may turn into non-finite, out-of-range, empty or partly read
    // values.
    const char* special[] = { "nan", "-nan", "inf", "-inf", "1e999", "-1e999", "", "abc", "0x10", "1e-45", "  7  " };

    // Each source is equally likely: a special string, a number within ±1e6, or one from -2 to
    // 25000.
    switch (uniform (random, 0, 2))
    {
        case 0:  return special[uniform (random, 0, static_cast<int> (std::size (special)) - 1)];
        case 1:  return juce::String (std::uniform_real_distribution<double> (-1.0e6, 1.0e6) (random));
        default: return juce::String (std::uniform_real_distribution<double> (-2.0, 25000.0) (random));
    }
}

// Well-formed XML of any shape: a root of some type with random attributes and a few levels of
// children, some of them parameter entries with odd values.
std::unique_ptr<juce::XmlElement> randomShape (Random& random, GuipluginAudioProcessor& processor, int depth,
                                               int hugeAttributeBytes)
{
    const char* tags[] = { "TapeMachine", "PARAM", "Other", "x" };
    const char* attributes[] = { "Current_Selected_Preset", "Preset_Has_Been_Modified", "id", "value", "colour" };

    // Only the root may take any of the four tags; deeper elements get TapeMachine or PARAM, since
    // their top index is 1.
    auto element = std::make_unique<juce::XmlElement> (tags[uniform (random, 0, depth == 0 ? 3 : 1)]);

    for (auto i = uniform (random, 0, 4); --i >= 0;)
        element->setAttribute (attributes[uniform (random, 0, 4)], randomValue (random));

    if (hugeAttributeBytes > 0)
        element->setAttribute ("huge", juce::String::repeatedString ("&<\"x", hugeAttributeBytes / 4));

    // Children are added only above depth 3, so the tree has at most four levels.
    if (depth >= 3)
        return element;

    const auto& parameters = processor.getParameters();

    for (auto i = uniform (random, 0, depth == 0 ? 20 : 3); --i >= 0;)
    {
        // A draw of 1, 2 or 3 out of 0 to 3 makes a parameter entry: three children in four are
        // PARAM entries, one in four a nested random element.
        if (uniform (random, 0, 3) > 0)
        {
            auto* entry = element->createNewChildElement ("PARAM");
            const auto* parameter = dynamic_cast<juce::RangedAudioParameter*> (parameters[uniform (random, 0, parameters.size() - 1)]);
            // Five draws in six keep a real parameter id; the sixth names one no parameter has.
            entry->setAttribute ("id", uniform (random, 0, 5) > 0 ? parameter->paramID : juce::String ("unknown"));
            entry->setAttribute ("value", randomValue (random));
        }
        else
        {
            element->addChildElement (randomShape (random, processor, depth + 1, 0).release());
        }
    }

    return element;
}

juce::MemoryBlock mutate (Random& random, juce::MemoryBlock bytes)
{
    // One to ten edits, stopping early once deletions have emptied the block, since each edit
    // needs a byte to fall on.
    for (auto i = uniform (random, 1, 10); --i >= 0 && ! bytes.isEmpty();)
    {
        const auto at = static_cast<size_t> (uniform (random, 0, static_cast<int> (bytes.getSize()) - 1));

        // Overwrite, delete or insert one byte, equally likely; after ten edits a 10-byte block
        // may be anywhere from 0 to 20 bytes long.
        switch (uniform (random, 0, 2))
        {
            case 0:  bytes[at] = static_cast<char> (uniform (random, 0, 255)); break;
            case 1:  bytes.removeSection (at, 1); break;
            default: { const char b = static_cast<char> (uniform (random, 0, 255)); bytes.insert (&b, 1, at); }
        }
    }

    return bytes;
}

enum class Expect
{
    unchanged,          // the file must be refused
    mirrorsXml,         // the file is well-formed XML: the state takes its root attributes
    unchangedOrApplied  // damaged: refused, or taken as the XML or the blob it still is
};

struct FuzzCase
{
    const char* kind;
    juce::MemoryBlock bytes;
    Expect expect;
};

class PresetFuzz : public PresetFixture
{
protected:
    FuzzCase makeCase (Random& random)
    {
        switch (uniform (random, 0, 8))
        {
            case 0: return { "random bytes", randomBytes (random, 2048), Expect::unchangedOrApplied };
            case 1:
            {
                // The cut runs from 0 to one byte short of the file, so the copy is always shorter
                // and may be empty.
                const auto cut = uniform (random, 0, static_cast<int> (presetBytes.getSize()) - 1);
                return { "truncated preset", juce::MemoryBlock (presetBytes.getData(), static_cast<size_t> (cut)),
                         Expect::unchangedOrApplied };
            }
            case 2:
            {
                // Starting at 1 and ending one short keeps the blob non-empty and never whole;
                // unlike a cut preset, a cut blob must be refused outright.
                const auto cut = uniform (random, 1, static_cast<int> (blobBytes.getSize()) - 1);
                return { "truncated blob", juce::MemoryBlock (blobBytes.getData(), static_cast<size_t> (cut)), Expect::unchanged };
            }
            case 3:
            {
                // The nesting starts at the manager's tag limit and goes up to 100000, so every
                // case is at or past it.
                const auto depth = uniform (random, ProcessorPresetManager::maxPresetXmlTags, 100000);
                // The second form hides "/>" inside a quoted attribute, so each tag still opens an
                // element.
                auto text = juce::String::repeatedString (uniform (random, 0, 1) ? "<a>" : "<a x='/>'>", depth);
                // Half the cases close every tag, giving well-formed XML refused only for its
                // depth; the rest stay unclosed.
                if (uniform (random, 0, 1))
                    text << juce::String::repeatedString ("</a>", depth);
                return { "deeply nested XML", bytesOf (text), Expect::unchanged };
            }
            case 4:
                return { "XML of any shape", bytesOf (randomShape (random, *processor, 0, 0)->toString()), Expect::mirrorsXml };
            case 5:
            {
                // One draw in 21 asks for 64 KiB to 4 MiB (1 << 16 to 4 << 20) of attribute, the
                // rest for 1 to 4096 bytes.
                const auto size = uniform (random, 0, 20) == 0 ? uniform (random, 1 << 16, 4 << 20) : uniform (random, 1, 4096);
                auto bytes = bytesOf (randomShape (random, *processor, 0, size)->toString());
                // Measured after serialising, because escaping makes the text longer than the
                // requested size; a file over maxPresetXmlBytes must be refused.
                const auto parsed = bytes.getSize() <= static_cast<size_t> (ProcessorPresetManager::maxPresetXmlBytes);
                return { "huge attribute", std::move (bytes), parsed ? Expect::mirrorsXml : Expect::unchanged };
            }
            case 6: return { "damaged preset", mutate (random, presetBytes), Expect::unchangedOrApplied };
            case 7: return { "damaged blob", mutate (random, blobBytes), Expect::unchangedOrApplied };
            default:
            {
                // A document type declaration whose entity is random characters, referenced from
                // the root's attribute; whatever it holds, such a file must be refused.
                const auto text = "<!DOCTYPE TapeMachine [<!ENTITY " + randomText (random, 8, "ab%&; \"<>") + ">]><TapeMachine "
                                  "Current_Selected_Preset=\"&a;\">" + randomText (random, 64, "ab&;<>/") + "</TapeMachine>";
                return { "document type declaration", bytesOf (text), Expect::unchanged };
            }
        }
    }

    // What a damaged file may still be taken as: the tree JUCE reads from it, if any.
    static juce::ValueTree treeTheFileStillHolds (const juce::MemoryBlock& bytes)
    {
        const auto text = juce::String::createStringFromData (bytes.getData(), static_cast<int> (bytes.getSize()));

        // A file that parses as XML and yields a valid tree is judged as XML; only otherwise is it
        // judged as a state blob.
        if (const auto xml = juce::XmlDocument::parse (text))
        {
            // Text between tags has no place in a tree (and JUCE asserts on it).
            std::function<void (juce::XmlElement&)> dropText = [&] (juce::XmlElement& element)
            {
                element.deleteAllTextElements();
                for (auto* child : element.getChildIterator())
                    dropText (*child);
            };
            dropText (*xml);

            if (auto tree = juce::ValueTree::fromXml (*xml); tree.isValid())
                return tree;
        }

        // The fallback asks StateBlob to decode the raw bytes as a TapeMachine tree; whatever it
        // returns is what stateHasPropertiesOf compares.
        return StateBlob::decode (bytes.getData(), bytes.getSize(), "TapeMachine");
    }

    // Properties are compared as text and child trees are ignored; the count check first makes any
    // extra property in the state fail.
    bool stateHasPropertiesOf (const juce::ValueTree& tree)
    {
        if (state().getNumProperties() != tree.getNumProperties())
            return false;

        for (auto i = 0; i < tree.getNumProperties(); ++i)
        {
            const auto name = tree.getPropertyName (i);
            if (! state().hasProperty (name) || state()[name].toString() != tree[name].toString())
                return false;
        }

        return true;
    }

    void expectParametersSound (const char* kind, int index)
    {
        for (auto* parameter : processor->getParameters())
        {
            const auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter);
            const auto value = test::rawParameter (*processor, ranged->paramID);
            const auto& range = ranged->getNormalisableRange();

            // ASSERT_TRUE returns from this helper at the first bad parameter; the test is marked
            // failed but its loop carries on.
            ASSERT_TRUE (std::isfinite (value) && value >= range.start && value <= range.end)
                << kind << " #" << index << ": " << ranged->paramID << " = " << value;
        }

        EXPECT_EQ (state().getType().toString(), "TapeMachine") << kind << " #" << index;
    }

    // Set by the test before the first makeCase; cases 1, 2, 6 and 7 cut or edit copies of them.
    juce::MemoryBlock presetBytes, blobBytes;
};
} // namespace

TEST_F (PresetFuzz, MalformedPresetFilesNeverCrashAndChangeOnlyWhatTheRulesAllow)
{
    Random random (fuzzSeed);
    presetBytes = readBytes (root.getChildFile ("Default.tvx"));
    // A distinctive state named Baseline and marked modified, so any change a load makes shows in
    // the byte comparison.
    makeDistinctive (*processor);
    setCurrentName ("Baseline", true);
    const auto baseline = stateOf (*processor);
    // The baseline's own bytes serve as the blob that cases 2 and 7 cut and damage.
    blobBytes = baseline;
    const auto file = root.getChildFile ("Fuzz.tvx");

    std::map<juce::String, int> counts;
    auto applied = 0;

    for (auto i = 0; i < numPresetFiles; ++i)
    {
        const auto fuzz = makeCase (random);
        ++counts[fuzz.kind];
        writeBytes (file, fuzz.bytes);

        store().loadPreset (file);

        const auto unchanged = stateOf (*processor) == baseline;

        // unchanged allows no change; mirrorsXml is always compared with the file's tree;
        // unchangedOrApplied passes when refused and is compared only when something changed.
        if (fuzz.expect == Expect::unchanged)
        {
            ASSERT_TRUE (unchanged) << fuzz.kind << " #" << i << " was taken";
        }
        else if (fuzz.expect == Expect::mirrorsXml || ! unchanged)
        {
            ASSERT_TRUE (stateHasPropertiesOf (treeTheFileStillHolds (fuzz.bytes)))
                << fuzz.kind << " #" << i << ": the state does not hold what the file says";
        }

        applied += unchanged ? 0 : 1;
        expectParametersSound (fuzz.kind, i);

        // Restoring the baseline after each case keeps cases independent; the check makes sure the
        // restore itself round-trips.
        processor->setStateInformation (baseline.getData(), static_cast<int> (baseline.getSize()));
        ASSERT_EQ (stateOf (*processor), baseline);
    }

    EXPECT_EQ (chooserCalls, 0);

    for (const auto& [kind, count] : counts)
        std::printf ("  %-26s %d\n", kind.toRawUTF8(), count);
    std::printf ("  %d of %d files were taken as presets\n", applied, numPresetFiles);
}

// The inputs that coverage-guided fuzzing found (tests/fuzz/regressions), replayed through the store.
TEST_F (PresetFuzz, InputsTheFuzzerFoundLoadInBoundedTimeAndLeaveEveryParameterSound)
{
    // Only the folder's top level, files ending in .tvx; an empty folder fails rather than passing
    // with nothing replayed.
    const auto found = juce::File (TAVORIN_FUZZ_REGRESSIONS).findChildFiles (juce::File::findFiles, false, "*.tvx");
    ASSERT_FALSE (found.isEmpty());
    const auto file = root.getChildFile ("Found.tvx");

    for (auto i = 0; i < found.size(); ++i)
    {
        // A parser that never returns would stall the whole run: it gets a thread and a deadline.
        const auto bytes = readBytes (found[i]);
        // Shared ownership lets the detached thread keep the flag alive if this iteration ends
        // first; the bytes are copied into the thread for the same reason.
        const auto parsed = std::make_shared<std::atomic<bool>> (false);
        std::thread ([bytes, parsed] {
            ProcessorPresetManager::parsePresetXml (bytes);
            *parsed = true;
        }).detach();

        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds (20);
        while (! *parsed && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for (std::chrono::milliseconds (10));

        // On a timeout the test stops here, leaving the parsing thread running detached.
        ASSERT_TRUE (*parsed) << found[i].getFileName() << " still parsing after 20 s";

        // Having parsed in time, the bytes go through the store's normal load; only parameter
        // soundness is checked, not whether the file was taken.
        writeBytes (file, bytes);
        store().loadPreset (file);
        expectParametersSound (found[i].getFileName().toRawUTF8(), i);
    }
}

TEST (FavoritesFuzz, MalformedListsAreReadByTheLineRulesAndRewrittenCleanly)
{
    Random random (fuzzSeed + 1);
    const auto root = clearedScratchFolder ("favorites-fuzz");
    const char* presets[] = { "a.tvx", "b.tvx", "Bass/b1.tvx", "User/u 1.tvx" };

    for (auto* preset : presets)
        writeText (root.getChildFile (preset), "preset");

    const auto listFile = root.getChildFile ("Favorites.txt");
    // Existing entries, a missing one, ones leading out of the folder or absolute, bare ~ and .,
    // every line-break order, whitespace, multi-byte and broken byte sequences, and an empty
    // string.
    const char* pieces[] = { "a.tvx", "b.tvx", "Bass/b1.tvx", "User/u 1.tvx", "gone.tvx", "../outside.tvx", "/abs/x.tvx",
                             "~", ".", "\r", "\n", "\r\n", "\n\r", " ", "\t", "\xc3\xa9", "\xff\xfe", "\xe2\x82", "\0" };

    for (auto i = 0; i < numFavoritesFiles; ++i)
    {
        juce::MemoryBlock bytes;

        if (uniform (random, 0, 3) == 0)
        {
            bytes = randomBytes (random, 4096);
        }
        else
        {
            for (auto n = uniform (random, 0, 40); --n >= 0;)
            {
                const auto* piece = pieces[uniform (random, 0, static_cast<int> (std::size (pieces)) - 1)];
                // strlen of the empty piece is 0, so the max with 1 appends its terminating zero
                // byte as an embedded NUL.
                bytes.append (piece, std::max<size_t> (1, std::strlen (piece)));
            }

            if (uniform (random, 0, 50) == 0)
                bytes.append (juce::String::repeatedString ("y", 100000).toRawUTF8(), 100000);
        }

        writeBytes (listFile, bytes);
        FavoritesManager favorites (root);

        // The rules: lines end at CR LF, LF or CR; each is trimmed; empty ones are skipped.
        const auto text = juce::String::createStringFromData (bytes.getData(), static_cast<int> (bytes.getSize()));
        juce::StringArray expected;
        juce::String line;

        // Reads up to the first zero character, so an embedded NUL ends the list and anything
        // after it is ignored.
        for (auto p = text.getCharPointer(); ; )
        {
            const auto c = p.getAndAdvance();

            if (c == 0 || c == '\r' || c == '\n')
            {
                if (line.trim().isNotEmpty())
                    expected.add (line.trim());
                line.clear();

                // CR followed by LF is one break; LF followed by CR is two, and the empty line
                // between them is skipped.
                if (c == '\r' && *p == '\n')
                    ++p;
                if (c == 0)
                    break;
            }
            else
            {
                line += juce::String::charToString (c);
            }
        }

        // Expected favourites are the listed entries whose files exist, in list order, located by
        // root.getChildFile; a repeated entry is expected twice.
        juce::Array<juce::File> existing;
        for (const auto& entry : expected)
            if (root.getChildFile (entry).existsAsFile())
                existing.add (root.getChildFile (entry));

        ASSERT_EQ (favorites.getFavorites(), existing) << "list #" << i;

        // A change rewrites the list with CR LF after every entry and nothing else.
        const auto toggled = root.getChildFile (presets[uniform (random, 0, 3)]);
        // Matched on the relative path text, so it counts only when the list holds that exact
        // entry.
        const auto wasFavorite = expected.contains (toggled.getRelativePathFrom (root));
        favorites.toggleFavorite (toggled);

        if (wasFavorite)
            expected.removeString (toggled.getRelativePathFrom (root));
        else
            expected.add (toggled.getRelativePathFrom (root));

        // Each entry ends in CR LF and an empty list writes an empty file; entries whose files are
        // missing stay, since expected still holds them.
        const auto rewritten = expected.joinIntoString ("\r\n") + (expected.isEmpty() ? "" : "\r\n");
        ASSERT_EQ (readBytes (listFile), bytesOf (rewritten)) << "list #" << i;
        ASSERT_EQ (favorites.isFavorite (toggled), ! wasFavorite);
    }
}
