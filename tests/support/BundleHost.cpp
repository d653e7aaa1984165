/*
 * Hosts the built VST3 or LV2 bundle through JUCE's format classes and finds its parameters by
 * name. loadBundle picks the format and the identifier: the bundle path for VST3, or the plug-in
 * URI for LV2 after the bundle is linked where JUCE searches. It then instantiates and prepares
 * the first description found.
 */
#include "BundleHost.h"

namespace test
{
namespace
{
// `false` lets the search reach subfolders of each location.
void linkIntoUserLv2Folder (const juce::File& bundle)
{
    // An installed bundle is found where it lies; a second copy through a link would shadow it.
    if (juce::LV2PluginFormat().getDefaultLocationsToSearch().isFileInPath (bundle, false))
        return;

    const auto folder = juce::File ("~/.lv2");
    const auto link = folder.getChildFile (bundle.getFileName());

    // An existing entry at that path is left as it is, so repeated loads link the bundle only
    // once.
    if (! link.exists())
    {
        folder.createDirectory();
        bundle.createSymbolicLink (link, true);
    }
}
} // namespace

std::string formatName (BundleFormat format)
{
    return format == BundleFormat::VST3 ? "VST3" : "LV2";
}

std::unique_ptr<juce::AudioPluginInstance> loadBundle (BundleFormat format, const juce::File& bundle,
                                                       double sampleRate, int blockSize)
{
    std::unique_ptr<juce::AudioPluginFormat> host;
    juce::String identifier;

    if (format == BundleFormat::VST3)
    {
        host = std::make_unique<juce::VST3PluginFormat>();
        identifier = bundle.getFullPathName();
    }
    else
    {
        linkIntoUserLv2Folder (bundle);
        host = std::make_unique<juce::LV2PluginFormat>();
        // JUCE's LV2 format identifies the plug-in by its URI, not by a file path.
        identifier = lv2Uri;
    }

    juce::OwnedArray<juce::PluginDescription> types;
    host->findAllTypesForFile (types, identifier);

    // No description found means the bundle did not load.
    if (types.isEmpty())
        return nullptr;

    juce::String error;
    // Only the first description is used, and the error text is dropped.
    auto instance = host->createInstanceFromDescription (*types[0], sampleRate, blockSize, error);

    if (instance != nullptr)
        instance->prepareToPlay (sampleRate, blockSize);

    return instance;
}

juce::AudioProcessorParameter* findByName (juce::AudioProcessor& processor, const juce::String& name)
{
    for (auto* parameter : processor.getParameters())
        if (parameter->getName (100) == name)
            return parameter;

    return nullptr;
}
} // namespace test
