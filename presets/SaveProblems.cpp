/*
 * Turns a failed preset write into one sentence for the user by probing the file system after the
 * failure. explainFile tests the possible causes in a fixed order and stops at the first that
 * holds: a folder in the way, a name too long, a missing parent folder (passed on to
 * explainFolder), a read-only folder or file, a full disk, and otherwise a general sentence.
 * explainFolder walks from the preset folder down to the first part of the path that is missing or
 * blocked.
 */
#include "presets/SaveProblems.h"

#if ! JUCE_WINDOWS
 #include <sys/statvfs.h>
 #include <unistd.h>
#endif

namespace SaveProblems
{
namespace
{
// The fallback when pathconf gives no limit, and the only limit used on Windows.
constexpr int usualLongestName = 255; // bytes, on the file systems a user meets

// JUCE's own test says yes to every folder for root; the system also knows read-only file systems
// and files marked immutable.
bool canWriteTo (const juce::File& file)
{
   #if JUCE_WINDOWS
    return file.hasWriteAccess();
   #else
    return access (file.getFullPathName().toRawUTF8(), W_OK) == 0;
   #endif
}

bool diskIsFull (const juce::File& folder)
{
   #if JUCE_WINDOWS
    return folder.getBytesFreeOnVolume() == 0;
   #else
    struct statvfs volume {};
    // f_bavail counts the blocks free for ordinary users; a failed statvfs counts as not full.
    return statvfs (folder.getFullPathName().toRawUTF8(), &volume) == 0 && volume.f_bavail == 0;
   #endif
}

juce::String describeFolder (const juce::File& folder, const juce::File& root)
{
    if (folder == root)
        return "The preset folder";

    // Example: root "/p" and folder "/p/Drums/Kick" give: The folder "Drums/Kick".
    return "The folder \"" + folder.getRelativePathFrom (root) + "\"";
}

juce::File deepestExistingFolder (juce::File folder)
{
    // Climbs until an existing folder or the file system root, whose parent is itself, so the loop
    // ends even when nothing on the path exists.
    while (! folder.isDirectory() && folder.getParentDirectory() != folder)
        folder = folder.getParentDirectory();

    return folder;
}
} // namespace

int longestNameIn (const juce::File& folder)
{
   #if JUCE_WINDOWS
    juce::ignoreUnused (folder);
    return usualLongestName;
   #else
    // pathconf needs an existing path, so it is asked about the deepest folder that exists.
    const auto longest = pathconf (deepestExistingFolder (folder).getFullPathName().toRawUTF8(), _PC_NAME_MAX);
    return longest > 0 ? (int) longest : usualLongestName;
   #endif
}

juce::String explainFile (const juce::File& target, const juce::File& root)
{
    const auto folder = target.getParentDirectory();

    if (target.isDirectory())
        return "A folder of the same name is in the way.";

    // Counted in UTF-8 bytes because the limit is in bytes: 130 two-byte characters make 260
    // bytes, over 255.
    if ((int) target.getFileName().getNumBytesAsUTF8() > longestNameIn (folder))
        return "The name is too long for the file system.";

    // Only a present parent folder can be tested for write access and free space below.
    if (! folder.isDirectory())
        return explainFolder (folder, root);

    if (! canWriteTo (folder))
        return describeFolder (folder, root) + " is read-only.";

    if (target.exists() && ! canWriteTo (target))
        return "The preset file of that name is read-only.";

    if (diskIsFull (folder))
        return "The disk is full.";

    // No probe found a cause.
    return "The file system did not accept the file.";
}

juce::String explainFolder (const juce::File& folder, const juce::File& root)
{
    // From the preset folder down: the first part of the path that is missing or in the way.
    juce::StringArray parts;
    // Example: "Drums/Kick" gives the parts "Drums" and "Kick"; empty parts from doubled slashes
    // are dropped.
    parts.addTokens (folder.getRelativePathFrom (root), "/", "");
    parts.removeEmptyStrings();

    auto current = root;

    for (const auto& part : parts)
    {
        const auto next = current.getChildFile (part);

        if (next.existsAsFile())
            return "A file named \"" + next.getRelativePathFrom (root) + "\" is in the way of the folder.";

        if (! next.isDirectory())
        {
            // The part's length is measured against the limit of the folder that would hold it.
            if ((int) part.getNumBytesAsUTF8() > longestNameIn (current))
                return "The name is too long for the file system.";

            if (current.isDirectory() && ! canWriteTo (current))
                return describeFolder (current, root) + " is read-only.";

            // Parts below the first missing one cannot be judged.
            break;
        }

        current = next;
    }

    // The target folder is missing, so free space is measured on its deepest existing ancestor.
    if (diskIsFull (deepestExistingFolder (folder)))
        return "The disk is full.";

    return describeFolder (folder, root) + " could not be made.";
}
} // namespace SaveProblems
