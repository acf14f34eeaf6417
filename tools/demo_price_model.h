// Made-up prices for the demo feed: each instrument wanders randomly around its previous close.
#pragma once

#include "tools/demo_instrument_catalog.h"

#include <cstdint>
#include <random>
#include <vector>

namespace zelora {

struct DemoQuote
{
    const DemoInstrument *instrument = nullptr;
    double close = 0; // previous close, fixed for the run
    double mid = 0; // current middle price
    double low = 0; // lowest buy price seen so far
    double high = 0; // highest buy price seen so far

    double buy() const { return mid * (1 - instrument->spread / 2); }
    double sell() const { return mid * (1 + instrument->spread / 2); }
    double change() const { return mid - close; }
    double changePercent() const { return 100 * (mid - close) / close; }
};

class DemoPriceModel
{
public:
    // The same seed gives the same sequence of prices.
    explicit DemoPriceModel(std::uint64_t seed);

    // Moves every price one random step.
    void step();

    const std::vector<DemoQuote> &quotes() const { return m_quotes; }

private:
    double nextOffset(double offset);

    std::mt19937_64 m_random;
    std::normal_distribution<double> m_noise;
    std::vector<DemoQuote> m_quotes;
};

} // namespace zelora
