#pragma once

#include <array>

// One step of sample-rate conversion by 2 for one channel: an elliptic halfband low-pass made of two
// branches of first-order allpass sections that run at the lower rate. Its passband is flat to far
// below 0.001 dB and its stopband equiripple, for a few multiplications per sample; the phase is not
// linear, so the delay grows towards the top of the passband.
class PolyphaseHalfband
{
public:
    static constexpr int maxCoefficients = 12;

    struct Design
    {
        std::array<float, maxCoefficients> coefficients {};
        int count = 0;
        double delay = 0.0; // of one filter at low frequencies, in samples of the higher rate
    };

    // `count` allpass coefficients (at most maxCoefficients) for a transition band `transition` wide,
    // in units of the higher rate, centred on a quarter of it.
    static Design design (int count, double transition);

    // Takes the design and clears the state.
    void setDesign (const Design& newDesign) noexcept;
    void reset() noexcept;

    // One sample in, two out at the higher rate, in order.
    void upsample (float x, float& first, float& second) noexcept;

    // Two samples at the higher rate, in order, to one.
    float downsample (float first, float second) noexcept;

private:
    struct Section
    {
        float coefficient = 0.0f;
        float previousIn = 0.0f;
        float previousOut = 0.0f;
    };

    // Runs x through the sections first, first + 2, first + 4, ...
    float runBranch (int first, float x) noexcept;

    std::array<Section, maxCoefficients> sections {};
    int count = 0;
};
