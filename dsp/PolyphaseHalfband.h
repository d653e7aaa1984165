#pragma once

#include <array>
#include <cstddef>

// One step of sample-rate conversion by 2 for two channels: an elliptic halfband low-pass made of two
// branches of first-order allpass sections that run at the lower rate. Its passband is flat to far
// below 0.001 dB and its stopband equiripple, for a few multiplications per sample; the phase is not
// linear, so the delay grows towards the top of the passband. The four branches (two per channel)
// run side by side in the lanes of one vector.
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

    // `count` allpass coefficients (even, at most maxCoefficients) for a transition band `transition`
    // wide, in units of the higher rate, centred on a quarter of it.
    static Design design (int count, double transition);

    // Takes the design and clears the state.
    void setDesign (const Design& newDesign) noexcept;
    void reset() noexcept;

    // One sample of each channel in, two of each out at the higher rate, in order. Inline: it runs
    // once per sample and step.
    void upsample (float left, float right, float& left0, float& left1, float& right0, float& right1) noexcept
    {
        const auto y = run ({ left, left, right, right });
        left0 = y[0], left1 = y[1], right0 = y[2], right1 = y[3];
    }

    // Two samples of each channel at the higher rate, in order, to one of each.
    void downsample (float left0, float left1, float right0, float right1, float& leftOut, float& rightOut) noexcept
    {
        const auto y = run ({ left1, left0, right1, right0 });
        leftOut = 0.5f * (y[0] + y[1]);
        rightOut = 0.5f * (y[2] + y[3]);
    }

private:
    // Left channel's even branch, its odd branch, then the right channel's two.
    using Lanes = std::array<float, 4>;

    struct Section
    {
        Lanes coefficient {};
        Lanes previousIn {};
        Lanes previousOut {};
    };

    Lanes run (Lanes x) noexcept
    {
        for (auto j = 0; j < numSections; ++j)
        {
            auto& s = sections[(std::size_t) j];
            Lanes y;

            for (std::size_t lane = 0; lane < 4; ++lane)
                y[lane] = s.coefficient[lane] * (x[lane] - s.previousOut[lane]) + s.previousIn[lane];

            s.previousIn = x;
            s.previousOut = y;
            x = y;
        }

        return x;
    }

    std::array<Section, maxCoefficients / 2> sections {};
    int numSections = 0;
};
