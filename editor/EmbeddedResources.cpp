/*
 * Looks up embedded resources by name: pictures are decoded through JUCE's image cache, and the
 * panel font is built from the embedded bytes.
 */
#include "editor/EmbeddedResources.h"

#include "BinaryData.h"

namespace EmbeddedResources
{
juce::Image image (const char* resourceName)
{
    int numBytes = 0;

    // An unknown name or an empty resource gives an invalid image instead of reaching the cache.
    if (const auto* data = BinaryData::getNamedResource (resourceName, numBytes); data != nullptr && numBytes > 0)
        return juce::ImageCache::getFromMemory (data, numBytes);

    return {};
}

juce::Typeface::Ptr createPanelTypeface()
{
    return juce::Typeface::createSystemTypefaceFor (BinaryData::VogieSemiBoldExpanded_ttf,
                                                    (size_t) BinaryData::VogieSemiBoldExpanded_ttfSize);
}
} // namespace EmbeddedResources
