// The built LV2 bundle's description (its Turtle files) read with lilv, the library LV2 hosts such
// as Ardour read it with, and held against the processor: what a host offers for each choice must
// be what the plug-in does with it.

#include "BundleHost.h"
#include "ProcessorHarness.h"

#include "plugin/ParameterIds.h"
#include "plugin/PluginProcessor.h"

#include <lilv/lilv.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <memory>

namespace
{
// Lets Node free its lilv node at scope exit, since the lilv calls used here leave new nodes to
// the caller.
struct NodeDeleter
{
    void operator() (LilvNode* node) const { lilv_node_free (node); }
};
using Node = std::unique_ptr<LilvNode, NodeDeleter>;

struct NodesDeleter
{
    void operator() (LilvNodes* nodes) const { lilv_nodes_free (nodes); }
};
using Nodes = std::unique_ptr<LilvNodes, NodesDeleter>;

// A choice as the description offers it; value is the plain value a host writes.
struct ScalePoint
{
    juce::String label;
    float value;
};

struct DescribedParameter
{
    // For a subject URI made of the plug-in's URI, a colon and "os", this is "os"; it is empty
    // when that prefix is absent.
    juce::String id; // the part of its URI after the plug-in's
    // Overwritten by describe, with NaN for a bound the description lacks.
    float minimum = 0.0f, maximum = 0.0f;
    bool isEnumeration = false;
    std::vector<ScalePoint> scalePoints;
};

// The bundle as an LV2 host loads it.
class Lv2Description
{
public:
    // The world holds only this bundle; lilv expects a bundle's directory URI to end with a slash.
    explicit Lv2Description (const juce::File& bundle) : world (lilv_world_new())
    {
        const auto path = bundle.getFullPathName() + "/";
        Node bundleUri (lilv_new_file_uri (world, nullptr, path.toRawUTF8()));
        lilv_world_load_bundle (world, bundleUri.get());

        Node pluginUri (uri (test::lv2Uri));
        // Stays null when the bundle does not declare the plug-in's URI, which foundThePlugin
        // reports.
        plugin = lilv_plugins_get_by_uri (lilv_world_get_all_plugins (world), pluginUri.get());

        // Loads the plug-in's further data files into the world, so the queries below see
        // everything the bundle states about it.
        if (plugin != nullptr)
            lilv_world_load_resource (world, pluginUri.get());
    }

    // Freeing the world frees the plug-in and the nodes it owns, so plugin must not outlive this
    // object.
    ~Lv2Description() { lilv_world_free (world); }

    bool foundThePlugin() const { return plugin != nullptr; }

    // Requires foundThePlugin; returns the address as the URI string, empty when the description
    // names none.
    juce::String authorMail() const
    {
        Node mail (lilv_plugin_get_author_email (plugin));
        return mail != nullptr ? juce::String (lilv_node_as_uri (mail.get())) : juce::String();
    }

    // Every subject typed as an LV2 Parameter anywhere in the loaded world, in lilv's order.
    std::vector<DescribedParameter> parameters() const
    {
        std::vector<DescribedParameter> result;
        const Node type (uri (LILV_NS_RDF "type")), parameterClass (uri (lv2Core + "Parameter"));
        const Nodes subjects (lilv_world_find_nodes (world, nullptr, type.get(), parameterClass.get()));

        LILV_FOREACH (nodes, i, subjects.get())
            result.push_back (describe (lilv_nodes_get (subjects.get(), i)));

        return result;
    }

    Lv2Description (const Lv2Description&) = delete;
    Lv2Description& operator= (const Lv2Description&) = delete;

private:
    inline static const juce::String lv2Core = "http://lv2plug.in/ns/lv2core#";

    DescribedParameter describe (const LilvNode* subject) const
    {
        DescribedParameter parameter;
        parameter.id = juce::String (lilv_node_as_uri (subject)).fromFirstOccurrenceOf (test::lv2Uri + ":", false, false);
        // NaN for a missing bound, which fails the equality checks in the tests.
        parameter.minimum = number (subject, lv2Core + "minimum");
        parameter.maximum = number (subject, lv2Core + "maximum");

        const Node portProperty (uri (lv2Core + "portProperty"));
        const Node enumeration (uri (lv2Core + "enumeration"));
        // True only when the subject carries the enumeration port property.
        parameter.isEnumeration = lilv_world_ask (world, subject, portProperty.get(), enumeration.get());

        const Node scalePoint (uri (lv2Core + "scalePoint"));
        const Node label (uri (LILV_NS_RDFS "label")), value (uri (LILV_NS_RDF "value"));
        const Nodes points (lilv_world_find_nodes (world, subject, scalePoint.get(), nullptr));

        LILV_FOREACH (nodes, i, points.get())
        {
            const auto* point = lilv_nodes_get (points.get(), i);
            const Node pointLabel (lilv_world_get (world, point, label.get(), nullptr));
            const Node pointValue (lilv_world_get (world, point, value.get(), nullptr));
            // A point without a label gets an empty label, and one without a value gets -1e9,
            // below every range here, so the range checks report it.
            parameter.scalePoints.push_back ({ pointLabel != nullptr ? lilv_node_as_string (pointLabel.get()) : "",
                                               pointValue != nullptr ? lilv_node_as_float (pointValue.get()) : -1.0e9f });
        }

        // lilv keeps no order among a subject's objects; hosts show them by value.
        std::sort (parameter.scalePoints.begin(), parameter.scalePoints.end(),
                   [] (const auto& a, const auto& b) { return a.value < b.value; });
        return parameter;
    }

    float number (const LilvNode* subject, const juce::String& predicate) const
    {
        const Node p (uri (predicate));
        const Node value (lilv_world_get (world, subject, p.get(), nullptr));
        return value != nullptr ? lilv_node_as_float (value.get()) : std::numeric_limits<float>::quiet_NaN();
    }

    // Returns a new node the caller owns; each caller wraps it in Node.
    LilvNode* uri (const juce::String& text) const { return lilv_new_uri (world, text.toRawUTF8()); }

    LilvWorld* world;
    const LilvPlugin* plugin = nullptr;
};

// The bundle path comes from the build.
const juce::File lv2Bundle { TAVORIN_LV2_BUNDLE };

class Lv2DescriptionTest : public ::testing::Test
{
protected:
    // Every test stops here when the plug-in is not in the bundle.
    void SetUp() override { ASSERT_TRUE (description.foundThePlugin()) << lv2Bundle.getFullPathName(); }

    Lv2Description description { lv2Bundle };
    // The in-process processor whose parameters the description is held against.
    GuipluginAudioProcessor processor;
};
} // namespace

TEST_F (Lv2DescriptionTest, EveryEnumerationsScalePointsLieInItsRangeAndNameTheProcessorsChoices)
{
    const auto parameters = description.parameters();
    // One described parameter for each parameter of the processor.
    ASSERT_EQ (parameters.size(), processor.getParameters().size());
    auto enumerations = 0;

    for (const auto& described : parameters)
    {
        SCOPED_TRACE (described.id);
        auto* parameter = processor.getState().getParameter (described.id);
        ASSERT_NE (parameter, nullptr);

        const auto& range = parameter->getNormalisableRange();
        EXPECT_FLOAT_EQ (described.minimum, range.start);
        EXPECT_FLOAT_EQ (described.maximum, range.end);

        if (! described.isEnumeration)
            continue;

        ++enumerations;
        // An enumeration needs one scale point per step of the processor's parameter.
        ASSERT_EQ ((int) described.scalePoints.size(), parameter->getNumSteps());

        for (const auto& point : described.scalePoints)
        {
            SCOPED_TRACE (point.label);
            EXPECT_GE (point.value, described.minimum);
            EXPECT_LE (point.value, described.maximum);

            // The plug-in, given the point's value, runs the choice the point names.
            const auto normalised = parameter->convertTo0to1 (point.value);
            // For "os" with range 0..3, the point 2 labelled "4x" normalises to 2/3, must print as
            // "4x" and must convert back to 2.
            EXPECT_EQ (parameter->getText (normalised, 100), point.label);
            EXPECT_FLOAT_EQ (parameter->convertFrom0to1 (normalised), point.value);
        }
    }

    EXPECT_EQ (enumerations, 10); // nine switches and the oversampling choice
}

TEST_F (Lv2DescriptionTest, OversamplingOffersOff2x4x8xAtZeroToThree)
{
    for (const auto& described : description.parameters())
    {
        if (described.id != ParameterIds::os)
            continue;

        // Points are sorted by value, so index i must hold value i with the i-th label.
        ASSERT_EQ (described.scalePoints.size(), 4u);
        const char* labels[] = { "off", "2x", "4x", "8x" };

        for (int i = 0; i < 4; ++i)
        {
            EXPECT_EQ (described.scalePoints[(size_t) i].value, (float) i);
            EXPECT_EQ (described.scalePoints[(size_t) i].label, labels[i]);
        }

        // Only the first subject with the "os" id is checked.
        return;
    }

    // Reached only when no described parameter has that id.
    FAIL() << "no \"os\" parameter in the description";
}

TEST_F (Lv2DescriptionTest, TheAuthorsMailIsAMailAddress)
{
    // Compared as the whole mailto URI that lilv returns.
    EXPECT_EQ (description.authorMail(), "mailto:support@tavorin.audio");
}

// A host's generic control for "os", made from the description by JUCE's LV2 host: each choice it
// offers by name is the choice the plug-in then runs, saves, and reports after a reload.
TEST (HostedLv2Choices, EachOversamplingChoiceChosenByNameReachesThePlugIn)
{
    constexpr double sampleRate = 48000.0;
    constexpr int blockSize = 256;
    // Each call loads and prepares a fresh instance.
    const auto load = [&] { return test::loadBundle (test::BundleFormat::LV2, lv2Bundle, sampleRate, blockSize); };
    const auto runABlock = [&] (juce::AudioProcessor& plugin)
    {
        auto buffer = test::makeSine (2, blockSize, sampleRate, 440.0f, 0.25f);
        test::processInBlocks (plugin, buffer, blockSize);
    };

    auto plugin = load();
    ASSERT_NE (plugin, nullptr);
    // Looked up by the name JUCE's LV2 host gives the generic control.
    auto* hosted = test::findByName (*plugin, "OverSampling");
    ASSERT_NE (hosted, nullptr);
    const auto offered = hosted->getAllValueStrings();
    // The host must offer the four choices in this order.
    EXPECT_EQ (offered.joinIntoString (","), "off,2x,4x,8x");

    for (const auto& name : offered)
    {
        SCOPED_TRACE (name);
        // The label is mapped back to a host value, as a host's choice menu does.
        hosted->setValueNotifyingHost (hosted->getValueForText (name));
        runABlock (*plugin);

        juce::MemoryBlock state;
        // Saved after a block, so the chosen value has reached the plug-in.
        plugin->getStateInformation (state);
        auto reloaded = load();
        ASSERT_NE (reloaded, nullptr);
        // Restored into a second instance, so its value can only come from the saved state.
        reloaded->setStateInformation (state.getData(), (int) state.getSize());
        runABlock (*reloaded); // the plug-in reports its restored values from a block

        // The reloaded instance must report the same choice by name.
        EXPECT_EQ (test::findByName (*reloaded, "OverSampling")->getCurrentValueAsText(), name);
        reloaded->releaseResources();
    }

    plugin->releaseResources();
}
