#include "presets/ProcessorPresetManager.h"

#include "plugin/NonFiniteParameters.h"
#include "presets/BoundedFileReader.h"
#include "presets/SaveProblems.h"


namespace
{
// JUCE's XML parser recurses once per nesting level, expands entities declared in a DTD without
// bounds (an entity may even name itself, which overflows the stack), and its time grows with the
// square of some inputs. Our own files are small, with no DTD and about twenty tags, and only text
// like that is parsed: every nesting level needs a '<' of its own.
bool looksLikeOurXml (const juce::MemoryBlock& bytes, const juce::String& text)
{
    if (bytes.getSize() > static_cast<size_t> (ProcessorPresetManager::maxPresetXmlBytes)
        || text.containsIgnoreCase ("<!DOCTYPE"))
        return false;

    auto tags = 0;

    for (auto p = text.getCharPointer(); ! p.isEmpty();)
        if (p.getAndAdvance() == '<' && ++tags > ProcessorPresetManager::maxPresetXmlTags)
            return false;

    return true;
}

// A state tree has no place for text between tags, and JUCE's conversion asserts on it: it is left out.
void removeTextElements (juce::XmlElement& xml)
{
    xml.deleteAllTextElements();

    for (auto* child : xml.getChildIterator())
        removeTextElements (*child);
}

// The two preset properties as they stood before a save, to put back when the write fails.
struct PresetIdentity
{
    PresetIdentity (const juce::ValueTree& state, const juce::Identifier& name, const juce::Identifier& flag)
        : hadName (state.hasProperty (name)), hadFlag (state.hasProperty (flag)),
          nameValue (state.getProperty (name)), flagValue (state.getProperty (flag))
    {
    }

    void restore (juce::ValueTree& state, const juce::Identifier& name, const juce::Identifier& flag) const
    {
        put (state, name, hadName, nameValue);
        put (state, flag, hadFlag, flagValue);
    }

    static void put (juce::ValueTree& state, const juce::Identifier& id, bool had, const juce::var& value)
    {
        if (had)
            state.setProperty (id, value, nullptr);
        else
            state.removeProperty (id, nullptr);
    }

    bool hadName, hadFlag;
    juce::var nameValue, flagValue;
};
} // namespace

ProcessorPresetManager::ProcessorPresetManager (juce::AudioProcessor& processorToUse,
                                                juce::AudioProcessorValueTreeState& state,
                                                const juce::File& directory, const juce::String& extension,
                                                FactoryPresetInstall factoryPresets)
    : processor (processorToUse),
      valueTreeState (state),
      presetModifiedId ("Preset_Has_Been_Modified"),
      currentPresetId ("Current_Selected_Preset"),
      presetDirectory (directory),
      presetExtension (extension)
{
    if (! presetDirectory.exists())
        presetDirectory.createDirectory();

    valueTreeState.state.setProperty (currentPresetId, defaultPresetName, nullptr);
    valueTreeState.state.setProperty (presetModifiedId, false, nullptr);

    favoritesManager = std::make_unique<FavoritesManager> (presetDirectory);

    checkAndGenDefault();

    if (factoryPresets == FactoryPresetInstall::onFirstStart)
        scheduleFactoryPresets();
}

ProcessorPresetManager::~ProcessorPresetManager()
{
    if (factoryInstallCancelled != nullptr)
        factoryInstallCancelled->store (true);
}

void ProcessorPresetManager::scheduleFactoryPresets()
{
    // Nearly every start ends here, after reading one small file.
    if (FactoryPresetInstaller::isUpToDate (presetDirectory, FactoryPresets::currentSet))
        return;

    std::vector<FactoryPresetInstaller::Entry> entries;

    for (const auto& preset : FactoryPresets::all())
        if (preset.sinceSet <= FactoryPresets::currentSet)
            entries.push_back ({ FactoryPresets::relativePath (preset, presetExtension), factoryPresetState (preset) });

    factoryInstallCancelled = FactoryPresetInstaller::installLater (
        std::make_shared<const FactoryPresetInstaller> (presetDirectory, FactoryPresets::currentSet, std::move (entries)));
}

juce::ValueTree ProcessorPresetManager::factoryPresetState (const FactoryPresets::Preset& preset)
{
    static const juce::Identifier idProperty ("id"), valueProperty ("value");

    auto state = valueTreeState.copyState();
    state.setProperty (currentPresetId, juce::String (preset.name), nullptr);
    state.setProperty (presetModifiedId, false, nullptr);

    for (const auto& [id, value] : FactoryPresets::parameterValues (preset))
    {
        auto* parameter = valueTreeState.getParameter (id);
        auto entry = state.getChildWithProperty (idProperty, id);

        // The value as the parameter would hold it after a load, snapped to its interval.
        if (parameter != nullptr && entry.isValid())
            entry.setProperty (valueProperty, parameter->convertFrom0to1 (parameter->convertTo0to1 (value)), nullptr);
    }

    return state;
}

void ProcessorPresetManager::setFileChooser (FileChooserFunction chooser)
{
    chooseFile = std::move (chooser);
}

juce::String ProcessorPresetManager::getCurrentPresetName() const
{
    return valueTreeState.state.getProperty (currentPresetId).toString();
}

bool ProcessorPresetManager::isPresetModified() const
{
    return static_cast<bool> (valueTreeState.state.getProperty (presetModifiedId));
}

void ProcessorPresetManager::clearCurrentPreset()
{
    valueTreeState.state.setProperty (currentPresetId, "", nullptr);
    valueTreeState.state.setProperty (presetModifiedId, false, nullptr);
}

juce::Result ProcessorPresetManager::savePreset (juce::File file)
{
    return savePresetInternal (file);
}

void ProcessorPresetManager::loadPreset (juce::File file)
{
    loadPresetInternal (file);
}

void ProcessorPresetManager::checkAndGenDefault()
{
    const auto defaultFile = presetDirectory.getChildFile (defaultPresetName + presetExtension);

    if (! defaultFile.existsAsFile())
        savePresetInternal (defaultFile);
}

juce::Result ProcessorPresetManager::savePresetInternal (juce::File file)
{
    auto& state = valueTreeState.state;
    const PresetIdentity previous (state, currentPresetId, presetModifiedId);

    // Set first, so the file records its own name and a cleared flag.
    state.setProperty (currentPresetId, file.getFileNameWithoutExtension(), nullptr);
    state.setProperty (presetModifiedId, false, nullptr);

    // copyState brings the tree up to date with the parameters first; the bare tree lags behind
    // them until a message-thread timer flushes it, and the file would miss the latest changes.
    // The state must not name a preset that was never written.
    if (writePresetFile (valueTreeState.copyState(), file))
        return juce::Result::ok();

    previous.restore (state, currentPresetId, presetModifiedId);
    return juce::Result::fail (SaveProblems::explainFile (file, presetDirectory));
}

namespace
{
constexpr const char* presetLineEnding = "\r\n";
}

bool ProcessorPresetManager::writePresetFile (const juce::ValueTree& state, const juce::File& file)
{
    const auto xml = state.createXml();

    if (xml == nullptr)
        return false;

    // Written beside the target and renamed over it, so a failure leaves the old file whole. The
    // temporary's name is short (a preset name may use the file system's whole length) and is no
    // preset's (a leftover is never listed).
    const auto temporary = file.getSiblingFile (".preset-" + juce::String::toHexString (juce::Random::getSystemRandom().nextInt())
                                                + ".saving");
    auto written = false;

    if (juce::FileOutputStream out (temporary); out.openedOk())
    {
        out.writeText (xml->toString(), false, false, presetLineEnding);
        out.flush();
        written = out.getStatus().wasOk();
    }

    if (written && temporary.replaceFileIn (file))
        return true;

    temporary.deleteFile();
    return false;
}

juce::MemoryBlock ProcessorPresetManager::presetFileBytes (const juce::ValueTree& state)
{
    juce::MemoryOutputStream stream;

    if (const auto xml = state.createXml())
        stream.writeText (xml->toString(), false, false, presetLineEnding);

    return stream.getMemoryBlock();
}

juce::ValueTree ProcessorPresetManager::parsePresetXml (const juce::MemoryBlock& bytes)
{
    if (bytes.getSize() > static_cast<size_t> (maxPresetXmlBytes))
        return {}; // not even decoded as text

    const auto text = juce::String::createStringFromData (bytes.getData(), static_cast<int> (bytes.getSize()));

    if (! looksLikeOurXml (bytes, text))
        return {};

    if (const auto xml = juce::XmlDocument::parse (text))
    {
        removeTextElements (*xml);
        return juce::ValueTree::fromXml (*xml);
    }

    return {};
}

void ProcessorPresetManager::loadPresetInternal (juce::File file)
{
    // The file can vanish between the library's scan and this load: let the user pick another. The
    // answer may come long after, when the editor (or this store) is gone.
    if (! file.existsAsFile())
    {
        if (chooseFile == nullptr)
            return;

        chooseFile ("Choose preset...", presetDirectory, "*" + presetExtension,
                    [store = juce::WeakReference<ProcessorPresetManager> (this)] (const juce::File& replacement)
                    {
                        if (store != nullptr && replacement != juce::File())
                            store->readAndApply (replacement);
                    });
        return;
    }

    readAndApply (file);
}

void ProcessorPresetManager::readAndApply (const juce::File& file)
{
    juce::MemoryBlock bytes;
    if (BoundedFileReader::read (file, maxPresetFileBytes, bytes))
        applyPresetData (bytes);
}

void ProcessorPresetManager::applyPresetData (const juce::MemoryBlock& bytes)
{
    if (auto tree = parsePresetXml (bytes); tree.isValid())
    {
        limitStoredParameterValues (tree, processor);
        valueTreeState.state.copyPropertiesAndChildrenFrom (tree, nullptr);
        reconnectMissingParameters();
    }
    else if (bytes.getSize() > 0)
    {
        // Not XML: perhaps the processor's binary state, which accepts only a complete state tree.
        processor.setStateInformation (bytes.getData(), static_cast<int> (bytes.getSize()));
    }
}

// The parameter state connects a parameter to its entry only when the entry appears; a parameter
// whose entry the file lacked would keep its value but drop out of every later save and host state.
void ProcessorPresetManager::reconnectMissingParameters()
{
    static const juce::Identifier parameterType ("PARAM"), idProperty ("id"), valueProperty ("value");
    auto& state = valueTreeState.state;

    const auto hasEntry = [&] (const juce::String& parameterId)
    {
        for (const auto& child : state)
            if (child.hasType (parameterType) && child.getProperty (idProperty).toString() == parameterId)
                return true;

        return false;
    };

    for (auto* parameter : processor.getParameters())
    {
        const auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter);

        if (ranged == nullptr || hasEntry (ranged->paramID))
            continue;

        const auto* rawValue = valueTreeState.getRawParameterValue (ranged->paramID);
        if (rawValue == nullptr)
            continue;

        juce::ValueTree entry (parameterType);
        entry.setProperty (idProperty, ranged->paramID, nullptr);
        entry.setProperty (valueProperty, rawValue->load(), nullptr);
        state.appendChild (entry, nullptr);
    }
}
