// tavorin-demo OUT.wav [--rate R]
// Writes the demo song (DemoSong.h) as a 24-bit stereo WAV, at 48 kHz unless --rate says otherwise.

#include "DemoSong.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <cstdio>

namespace
{
// Bounds checked against --rate in main; the help text prints them with %g.
constexpr double defaultRate = 48000.0;
constexpr double lowestRate = 8000.0, highestRate = 384000.0;
constexpr int bitsPerSample = 24;

constexpr const char* usageText = "usage: tavorin-demo OUT.wav [--rate R]   (eight seconds of generated music, stereo, "
                                  "at R Hz, default 48000)\n";

// Exit code 2 marks a command line that cannot be used; a write failure returns 1 in main.
int usage()
{
    std::fputs (usageText, stderr);
    return 2;
}

// --help: the manual page is made from this text.
int help()
{
    // The %g placeholders print the three rate constants, so the help text follows any change to
    // them.
    std::printf ("Usage: tavorin-demo OUT.wav [--rate R]\n\n"
                 "Writes eight seconds of generated music (electric piano chords, a bass line, kick, snare and\n"
                 "hi-hats) at 120 bpm, peaking at -6 dBFS, as a 24-bit stereo WAV, to run through tavorin-render\n"
                 "or a host.\n\n"
                 "Options:\n"
                 "  --rate R    the sample rate in Hz, %g to %g (default %g)\n"
                 "  -h, --help  this text\n",
                 lowestRate, highestRate, defaultRate);
    return 0;
}

// Writes into a temporary file beside the target and only then replaces the target, so a failed
// write leaves an existing file as it was.
bool writeWav (const juce::AudioBuffer<float>& audio, double sampleRate, const juce::File& file)
{
    juce::TemporaryFile temporary (file);
    auto stream = std::make_unique<juce::FileOutputStream> (temporary.getFile());

    if (stream->failedToOpen())
        return false;

    // Two channels at 24 bits, no metadata, quality index 0.
    std::unique_ptr<juce::AudioFormatWriter> writer (
        juce::WavAudioFormat().createWriterFor (stream.get(), sampleRate, 2, bitsPerSample, {}, 0));

    if (writer == nullptr)
        return false;

    // Released only once the writer exists; if createWriterFor failed, the unique_ptr still owns
    // and deletes the stream.
    stream.release(); // the writer owns it now

    if (! writer->writeFromAudioSampleBuffer (audio, 0, audio.getNumSamples()))
        return false;

    // Destroying the writer finishes the WAV header and closes the stream before the temporary is
    // moved over the target.
    writer.reset();
    return temporary.overwriteTargetFileWithTemporary();
}
} // namespace

int main (int argc, char* argv[])
{
    // argv + 1 skips the program name.
    const juce::StringArray arguments (argv + 1, argc - 1);
    auto sampleRate = defaultRate;
    juce::String path;

    for (auto i = 0; i < arguments.size(); ++i)
    {
        if (arguments[i] == "--help" || arguments[i] == "-h")
            return help();

        // "--rate" as the last argument has no value, so it falls through to the else branch and
        // is rejected as an option.
        if (arguments[i] == "--rate" && i + 1 < arguments.size())
        {
            const auto text = arguments[++i];
            sampleRate = text.getDoubleValue();

            // Digits and dots only, so signs, exponents and unit suffixes are refused: "96000"
            // passes, "96k" or "-48000" do not.
            if (! text.containsOnly ("0123456789.") || sampleRate < lowestRate || sampleRate > highestRate)
                return usage();
        }
        else if (arguments[i].startsWith ("-") || path.isNotEmpty())
            return usage();
        else
            path = arguments[i];
    }

    // Without an output path there is nothing to write.
    if (path.isEmpty())
        return usage();

    // A relative path is resolved against the current directory.
    const auto file = juce::File::getCurrentWorkingDirectory().getChildFile (path);

    if (! writeWav (makeDemoSong (sampleRate), sampleRate, file))
    {
        std::fprintf (stderr, "tavorin-demo: cannot write %s\n", file.getFullPathName().toRawUTF8());
        return 1;
    }

    std::printf ("Wrote %s\n", file.getFullPathName().toRawUTF8());
    return 0;
}
