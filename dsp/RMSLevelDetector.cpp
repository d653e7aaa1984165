#include "dsp/RMSLevelDetector.h"

#include <algorithm>
#include <cmath>
#include <numeric>

void RMSLevelDetector::initialize (float sampleRate, float blockSize, int windowMs)
{
    const auto entries = (static_cast<float> (windowMs) * sampleRate) / (blockSize * 1000.0f);

    // A block size of 0 or a nonsensical rate gives no window rather than an undefined cast.
    squares.assign (std::isfinite (entries) && entries >= 1.0f ? static_cast<std::size_t> (entries) : 0, 0.0f);
    writeIndex = 0;
    sum = 0.0;
}

void RMSLevelDetector::addBlockRMS (float blockRms) noexcept
{
    if (squares.empty())
        return;

    const auto square = blockRms * blockRms;
    sum += static_cast<double> (square) - static_cast<double> (squares[writeIndex]);
    squares[writeIndex] = square;
    writeIndex = (writeIndex + 1) % squares.size();

    // What the additions and subtractions rounded is dropped once per turn of the window.
    if (writeIndex == 0)
        sum = std::accumulate (squares.begin(), squares.end(), 0.0);
}

float RMSLevelDetector::getRMSLevel() const noexcept
{
    if (squares.empty())
        return 0.0f;

    return static_cast<float> (std::sqrt (std::max (0.0, sum) / static_cast<double> (squares.size())));
}
