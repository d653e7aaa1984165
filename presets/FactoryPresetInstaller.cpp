/*
 * Puts the factory presets into a preset folder once per set number without ever overwriting a
 * file already there. install rereads the record, writes each absent entry, records any file it
 * finds present as kept, and counts unreadable locations or failed writes as failed. It marks the
 * set finished only when nothing failed, and always saves the record. installLater runs install
 * later on the message thread and returns a flag that, set beforehand, skips it.
 */
#include "presets/FactoryPresetInstaller.h"

#include "presets/FactoryPresetRecord.h"
#include "presets/NativePath.h"
#include "presets/ProcessorPresetManager.h"

#include <juce_events/juce_events.h>

namespace
{
enum class Presence
{
    absent,
    present, // a file, a folder, a link (even a broken one): anything at all
    unknown  // the folder cannot be read
};

Presence presenceOf (const juce::File& file)
{
    std::error_code error;
    // symlink_status looks at a link itself, so a broken link counts as present instead of absent.
    const auto status = std::filesystem::symlink_status (toNativePath (file), error);

    if (status.type() == std::filesystem::file_type::not_found)
        return Presence::absent;

    return error ? Presence::unknown : Presence::present;
}
} // namespace

FactoryPresetInstaller::FactoryPresetInstaller (const juce::File& presetRoot, int set, std::vector<Entry> presets)
    : root (presetRoot), factorySet (set), entries (std::move (presets))
{
}

bool FactoryPresetInstaller::isUpToDate (const juce::File& root, int factorySet)
{
    return FactoryPresetRecord (root).getInstalledSet() >= factorySet;
}

FactoryPresetInstaller::Result FactoryPresetInstaller::install() const
{
    Result result;
    FactoryPresetRecord record (root);

    // Read again here: another instance may have finished since this one was scheduled.
    if (record.getInstalledSet() >= factorySet)
        return result;

    for (const auto& entry : entries)
    {
        // An entry already in the record is skipped even if its file was since deleted, so a
        // preset the user removed is not brought back.
        if (record.contains (entry.relativePath))
            continue;

        const auto file = root.getChildFile (entry.relativePath);

        switch (presenceOf (file))
        {
            case Presence::present:
                record.add (entry.relativePath);
                result.kept.add (entry.relativePath);
                break;

            case Presence::absent:
                if (file.getParentDirectory().createDirectory().wasOk()
                    && ProcessorPresetManager::writePresetFile (entry.state, file))
                {
                    record.add (entry.relativePath);
                    result.written.add (entry.relativePath);
                    break;
                }

                result.failed.add (entry.relativePath);
                break;

            case Presence::unknown:
                result.failed.add (entry.relativePath);
                break;
        }
    }

    // With a write failed the set stays unfinished, and the next start tries the rest again.
    if (result.failed.isEmpty())
        record.setInstalledSet (factorySet);

    // Saved even after failures, so kept and written entries are skipped on the next try.
    result.recordWritten = record.write();
    return result;
}

std::shared_ptr<std::atomic<bool>> FactoryPresetInstaller::installLater (std::shared_ptr<const FactoryPresetInstaller> installer)
{
    auto cancelled = std::make_shared<std::atomic<bool>> (false);

    // The lambda holds shared copies of the installer and the flag, keeping both alive until it
    // runs.
    juce::MessageManager::callAsync ([installer, cancelled]
    {
        if (! cancelled->load())
            installer->install();
    });

    return cancelled;
}
