// tavorin-impulse-plot OUTPUT_FOLDER [WAV_FOLDER]
// Pictures of the embedded impulse responses, for judging them by eye: the magnitude response of
// every designed file (types A, B, D; both channels), the responses as the chains play them at
// 44.1 and 96 kHz, and the first millisecond of each. Prints the small-signal gain at 1 kHz of
// every slot's chain as played, at 44.1, 48 and 96 kHz. With WAV_FOLDER it reads the files
// the generator wrote there instead of the embedded ones (for trying a design before building it in).

#include "BinaryData.h"
#include "dsp/RateMatchedResponse.h"
#include "dsp/TapeSlotTable.h"

#include <juce_audio_formats/juce_audio_formats.h>
#include <juce_dsp/juce_dsp.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <thread>

namespace
{
using Convolution = juce::dsp::Convolution;

using TapeSlotTable::Slot;
using TapeSlotTable::slots;

// A response's samples with the rate they are meant to be played at.
struct Response
{
    juce::AudioBuffer<float> samples;
    double sampleRate = 0.0;
};

// An empty File means the embedded resources are used; main sets this only when a second argument
// is given.
juce::File wavFolder; // when set, the responses come from here

// The bytes of a response: the embedded resource, or the file of that name in wavFolder.
const void* responseData (const char* resource, int& size)
{
    // Loaded files stay in this map for the whole run, so the pointers handed out remain valid
    // while readers and convolutions use them.
    static std::map<juce::String, juce::MemoryBlock> files;

    if (wavFolder == juce::File())
        return BinaryData::getNamedResource (resource, size);

    // operator[] inserts an empty block on first use of a name.
    auto& block = files[resource];

    // The file name is the resource name with its last four characters dropped and ".wav"
    // appended; if the file cannot be loaded the block stays empty and the size returned is 0.
    if (block.isEmpty())
        wavFolder.getChildFile (juce::String (resource).dropLastCharacters (4) + ".wav").loadFileAsData (block);

    size = (int) block.getSize();
    return block.getData();
}

Response readEmbedded (const char* resource)
{
    int size = 0;
    const auto* data = responseData (resource, size);
    juce::WavAudioFormat wav;
    std::unique_ptr<juce::AudioFormatReader> reader (
        wav.createReaderFor (new juce::MemoryInputStream (data, (size_t) size, false), true));
    Response r;
    r.sampleRate = reader->sampleRate;
    r.samples.setSize ((int) reader->numChannels, (int) reader->lengthInSamples);
    // Both "use left/right channel" flags are set; for a mono file only channel 0 is filled.
    reader->read (&r.samples, 0, (int) reader->lengthInSamples, 0, true, true);
    return r;
}

// The slot's response as its chain plays it at sampleRate. At 44.1 kHz: an impulse through a
// convolution that loaded the file as the slot table says. At other rates: that response drawn
// again for the rate, as the chain draws it.
Response renderLoaded (const Slot& slot, double sampleRate, int length)
{
    int size = 0;
    const auto* data = responseData (slot.resource, size);
    // Zero latency, so the output lines up with the impulse at sample 0.
    Convolution convolution { Convolution::Latency { 0 } };
    convolution.loadImpulseResponse (data, (size_t) size, slot.stereo, slot.trim, slot.frames, slot.normalise);
    constexpr int blockSize = 256;
    // The convolution always runs at the table's reference rate; other rates are reached
    // afterwards through RateMatchedResponse, as the chain does.
    const auto playedRate = TapeSlotTable::referenceRate;
    // Prepared for at most blockSize samples per call, which is why everything below processes in
    // chunks of no more than that.
    convolution.prepare ({ playedRate, (juce::uint32) blockSize, 2 });

    juce::AudioBuffer<float> block (2, blockSize);

    // The loader runs on its own thread; then the convolution fades over to the new engine.
    for (int attempt = 0; attempt < 2000 && convolution.getCurrentIRSize() <= 1; ++attempt)
    {
        block.clear();
        juce::dsp::AudioBlock<float> audio (block);
        convolution.process (juce::dsp::ProcessContextReplacing<float> (audio));
        std::this_thread::sleep_for (std::chrono::milliseconds (1));
    }

    // About one second of silent blocks at the reference rate (44100 / 256 = 172 at 44.1 kHz), so
    // the fade to the new engine has finished before measuring.
    for (int i = 0; i < (int) playedRate / blockSize; ++i)
    {
        block.clear();
        juce::dsp::AudioBlock<float> audio (block);
        convolution.process (juce::dsp::ProcessContextReplacing<float> (audio));
    }

    // Clears what earlier processing left behind, so the impulse is measured from silence.
    convolution.reset();
    // At the reference rate the requested length is enough; otherwise the whole response is
    // rendered so the redesign sees all of it.
    const auto played = sampleRate == playedRate ? length : convolution.getCurrentIRSize();
    Response r;
    r.sampleRate = playedRate;
    r.samples.setSize (2, played);
    r.samples.clear();
    r.samples.setSample (0, 0, 1.0f);
    r.samples.setSample (1, 0, 1.0f);

    // Processed in chunks of at most blockSize samples: 4096 samples take sixteen full chunks, a
    // length that is not a multiple leaves a shorter last chunk.
    for (int start = 0; start < played; start += blockSize)
    {
        juce::dsp::AudioBlock<float> audio (r.samples);
        auto part = audio.getSubBlock ((size_t) start, (size_t) std::min (blockSize, played - start));
        convolution.process (juce::dsp::ProcessContextReplacing<float> (part));
    }

    if (sampleRate == playedRate)
        return r;

    // The reference-rate response redrawn for the target rate.
    const auto drawn = RateMatchedResponse::design (r.samples, playedRate, sampleRate);
    r.sampleRate = sampleRate;
    r.samples.setSize (2, length);
    r.samples.clear();

    // At most `length` samples are copied; if the redrawn response is shorter the rest stays zero.
    for (int channel = 0; channel < 2; ++channel)
        r.samples.copyFrom (channel, 0, drawn, channel, 0, std::min (length, drawn.getNumSamples()));

    return r;
}

// A direct DFT at one frequency: the sum of x[i]·e^(−jωi) over every sample, as a level in dB.
double magnitudeDb (const Response& r, int channel, double frequencyHz)
{
    std::complex<double> sum = 0.0;
    const double w = -2.0 * juce::MathConstants<double>::pi * frequencyHz / r.sampleRate;
    const auto* x = r.samples.getReadPointer (channel);

    for (int i = 0; i < r.samples.getNumSamples(); ++i)
        sum += (double) x[i] * std::polar (1.0, w * i);

    // The 1e-12 keeps the logarithm finite when the sum is zero, bottoming out at −240 dB.
    return 20.0 * std::log10 (std::abs (sum) + 1.0e-12);
}

// One panel: magnitude relative to 1 kHz from 20 Hz to 24 kHz, +4 to -16 dB.
struct Panel
{
    juce::Rectangle<float> area;
    juce::String title;

    // Logarithmic: 20 Hz lands on the left edge, 24 kHz on the right, and 1 kHz at ln(50)/ln(1200)
    // ≈ 0.55 of the width.
    float x (double f) const { return area.getX() + area.getWidth() * (float) (std::log (f / 20.0) / std::log (24000.0 / 20.0)); }
    // +4 dB at the top, −16 dB at the bottom, so 0 dB sits a fifth of the way down.
    float y (double db) const { return area.getY() + area.getHeight() * (float) ((4.0 - db) / 20.0); }

    void drawGrid (juce::Graphics& g) const
    {
        g.setColour (juce::Colours::white);
        g.fillRect (area);
        g.setColour (juce::Colours::lightgrey);

        for (double f : { 30.0, 50.0, 100.0, 200.0, 500.0, 1000.0, 2000.0, 5000.0, 10000.0, 16000.0, 20000.0 })
            g.drawVerticalLine ((int) x (f), area.getY(), area.getBottom());

        for (int db = 4; db >= -16; db -= 2)
            g.drawHorizontalLine ((int) y (db), area.getX(), area.getRight());

        g.setColour (juce::Colours::grey);
        // The 0 dB line is drawn darker than the rest of the grid.
        g.drawHorizontalLine ((int) y (0.0), area.getX(), area.getRight());
        g.setColour (juce::Colours::black);
        g.setFont (13.0f);
        g.drawText (title, area.reduced (6.0f), juce::Justification::topRight);
        g.setFont (10.0f);

        for (double f : { 30.0, 100.0, 1000.0, 10000.0 })
            g.drawText (juce::String (f >= 1000.0 ? f / 1000.0 : f) + (f >= 1000.0 ? "k" : ""), (int) x (f) + 2, (int) area.getBottom() - 12, 40, 12,
                        juce::Justification::left);

        for (int db = 2; db >= -14; db -= 4)
            g.drawText (juce::String (db), (int) area.getX() + 2, (int) y (db) - 6, 30, 12, juce::Justification::left);
    }

    void drawCurve (juce::Graphics& g, const Response& r, int channel, juce::Colour colour, float thickness) const
    {
        // Each curve is drawn relative to its own level at 1 kHz, so panels compare shapes rather
        // than gains.
        const double reference = magnitudeDb (r, channel, 1000.0);
        juce::Path path;

        for (int i = 0; i <= 300; ++i)
        {
            // 301 points spaced evenly in log frequency from 20 Hz to 24 kHz.
            const double f = 20.0 * std::pow (24000.0 / 20.0, i / 300.0);

            // Nothing at or above Nyquist is drawn: at 44.1 kHz a curve ends below 22.05 kHz.
            if (f >= r.sampleRate / 2.0)
                break;

            // Clamped one dB beyond the panel's range, so values outside it run along just past
            // the edge.
            const auto point = juce::Point<float> (x (f), y (juce::jlimit (-17.0, 5.0, magnitudeDb (r, channel, f) - reference)));

            if (i == 0)
                path.startNewSubPath (point);
            else
                path.lineTo (point);
        }

        g.setColour (colour);
        g.strokePath (path, juce::PathStrokeType (thickness));
    }
};

void savePng (const juce::Image& image, const juce::File& file)
{
    // FileOutputStream writes after the existing contents of a file, so the old image is removed
    // first.
    file.deleteFile();
    juce::FileOutputStream out (file);
    juce::PNGImageFormat().writeImageToStream (image, out);
}

const int designedSlowFast[3][2] = { { 0, 6 }, { 1, 7 }, { 3, 9 } }; // types A, B, D: slow and fast slots
const char* const machineNames[3] = { "Type A", "Type B (Studer A812)", "Type D (Teac)" };
// Red for the slow slot of each pair, blue for the fast one.
const juce::Colour slowColour { 0xffc0392b }, fastColour { 0xff2471a3 };

// Magnitudes of the files themselves (solid: first channel, thin: second channel).
void plotFiles (const juce::File& folder)
{
    // Three panels 280 pixels tall, 295 pixels apart, in a 900-pixel square image.
    juce::Image image (juce::Image::RGB, 900, 900, true);
    juce::Graphics g (image);
    g.fillAll (juce::Colours::whitesmoke);

    for (int m = 0; m < 3; ++m)
    {
        Panel panel { juce::Rectangle<float> (20.0f, 20.0f + 295.0f * m, 860.0f, 280.0f), juce::String (machineNames[m]) + ": files (red slow, blue fast)" };
        panel.drawGrid (g);

        for (int speed = 0; speed < 2; ++speed)
        {
            const auto r = readEmbedded (slots[designedSlowFast[m][speed]].resource);
            const auto colour = speed == 0 ? slowColour : fastColour;

            // Channels are drawn from last to first, so the thick first-channel curve ends up on
            // top.
            for (int c = r.samples.getNumChannels(); --c >= 0;)
                panel.drawCurve (g, r, c, c == 0 ? colour : colour.withAlpha (0.5f), c == 0 ? 2.0f : 1.0f);
        }
    }

    savePng (image, folder.getChildFile ("impulse-files.png"));
}

// Magnitudes as the slots play them at 44.1 kHz (solid) and 96 kHz (thin), first channel.
void plotLoaded (const juce::File& folder)
{
    juce::Image image (juce::Image::RGB, 900, 900, true);
    juce::Graphics g (image);
    g.fillAll (juce::Colours::whitesmoke);

    for (int m = 0; m < 3; ++m)
    {
        Panel panel { juce::Rectangle<float> (20.0f, 20.0f + 295.0f * m, 860.0f, 280.0f), juce::String (machineNames[m]) + ": as played, 44.1 kHz thick, 96 kHz thin" };
        panel.drawGrid (g);

        for (int speed = 0; speed < 2; ++speed)
        {
            const auto& slot = slots[designedSlowFast[m][speed]];
            const auto colour = speed == 0 ? slowColour : fastColour;
            // 4096 samples at 44.1 kHz and 8192 at 96 kHz, both about 90 ms.
            panel.drawCurve (g, renderLoaded (slot, 44100.0, 4096), 0, colour, 2.0f);
            panel.drawCurve (g, renderLoaded (slot, 96000.0, 8192), 0, colour.withAlpha (0.6f), 1.0f);
        }
    }

    savePng (image, folder.getChildFile ("impulse-played.png"));
}

// The first millisecond of every designed file, each scaled to its own peak.
void plotTimes (const juce::File& folder)
{
    juce::Image image (juce::Image::RGB, 900, 600, true);
    juce::Graphics g (image);
    g.fillAll (juce::Colours::whitesmoke);

    for (int m = 0; m < 3; ++m)
    {
        for (int speed = 0; speed < 2; ++speed)
        {
            const auto area = juce::Rectangle<float> (20.0f + 440.0f * speed, 20.0f + 195.0f * m, 420.0f, 180.0f);
            const auto r = readEmbedded (slots[designedSlowFast[m][speed]].resource);
            // One millisecond of samples, 48 at 48 kHz, or the whole file if it is shorter.
            const int length = std::min (r.samples.getNumSamples(), (int) (0.001 * r.sampleRate));
            // The peak is taken over the whole file, so the first millisecond is shown relative to
            // the file's overall peak.
            const float peak = r.samples.getMagnitude (0, 0, r.samples.getNumSamples());

            g.setColour (juce::Colours::white);
            g.fillRect (area);
            g.setColour (juce::Colours::lightgrey);
            g.drawHorizontalLine ((int) area.getCentreY(), area.getX(), area.getRight());
            g.setColour (juce::Colours::black);
            g.setFont (12.0f);
            g.drawText (juce::String (slots[designedSlowFast[m][speed]].resource) + ", first 1 ms", area.reduced (4.0f), juce::Justification::topRight);

            for (int c = 0; c < r.samples.getNumChannels(); ++c)
            {
                juce::Path path;

                for (int i = 0; i < length; ++i)
                {
                    // The peak is drawn at 45% of the panel's height above or below the centre
                    // line.
                    const auto point = juce::Point<float> (area.getX() + area.getWidth() * (float) i / (float) length,
                                                           area.getCentreY() - 0.45f * area.getHeight() * r.samples.getSample (c, i) / peak);

                    if (i == 0)
                        path.startNewSubPath (point);
                    else
                        path.lineTo (point);
                }

                g.setColour (c == 0 ? juce::Colours::darkgreen : juce::Colours::orange);
                g.strokePath (path, juce::PathStrokeType (1.5f));
            }
        }
    }

    savePng (image, folder.getChildFile ("impulse-times.png"));
}

void printChainGains()
{
    std::printf ("as played: small-signal chain gain at 1 kHz (drive x 2/pi x make-up x response), dB;\n"
                 "and the response at 10 and 16 kHz relative to 1 kHz, dB\n");
    std::printf ("%-34s %22s %22s %22s\n", "slot", "44.1 kHz", "48 kHz", "96 kHz");

    for (const auto& slot : slots)
    {
        std::printf ("%-34s", slot.resource);

        for (double rate : { 44100.0, 48000.0, 96000.0 })
        {
            // A tenth of a second of response at each rate: 4410 samples at 44.1 kHz.
            const auto r = renderLoaded (slot, rate, (int) rate / 10);
            // 0.63661975 is 2/π, the middle factor of the product named in the heading printed
            // above.
            const double k = 20.0 * std::log10 (slot.drive * 0.63661975 * slot.makeup);
            const double at1k = magnitudeDb (r, 0, 1000.0);
            // Per rate: the gain at 1 kHz, then 10 kHz and 16 kHz relative to 1 kHz.
            std::printf ("   %+6.2f %+6.2f %+6.2f", k + at1k, magnitudeDb (r, 0, 10000.0) - at1k, magnitudeDb (r, 0, 16000.0) - at1k);
        }

        std::printf ("\n");
    }
}
} // namespace

int main (int argc, char** argv)
{
    if (argc < 2)
    {
        std::fprintf (stderr, "usage: %s OUTPUT_FOLDER\n", argv[0]);
        return 2;
    }

    // JUCE's GUI subsystem is initialised here, before images are drawn and fonts used.
    juce::ScopedJuceInitialiser_GUI juce;
    const juce::File folder (juce::File::getCurrentWorkingDirectory().getChildFile (argv[1]));
    folder.createDirectory();

    // Set before any plotting, since every response is read through responseData, which consults
    // wavFolder.
    if (argc > 2)
        wavFolder = juce::File::getCurrentWorkingDirectory().getChildFile (argv[2]);

    plotFiles (folder);
    plotLoaded (folder);
    plotTimes (folder);
    // The gains go to standard output after the three images are written.
    printChainGains();
    return 0;
}
