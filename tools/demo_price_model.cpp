#include "tools/demo_price_model.h"

#include <algorithm>
#include <cmath>

namespace zelora {
namespace {

// One step moves a price by about 0.08 %; the pull back towards the close keeps the change within
// a few tenths of a percent, so the change changes sign now and then and never runs away.
constexpr double kStepSize = 0.0008;
constexpr double kPullToClose = 0.08;
constexpr double kStartSpread = 0.0025;

} // namespace

DemoPriceModel::DemoPriceModel(std::uint64_t seed)
    : m_random(seed)
    , m_noise(0.0, 1.0)
{
    const auto &catalog = demoInstrumentCatalog();
    m_quotes.reserve(catalog.size());
    for (const DemoInstrument &instrument : catalog) {
        DemoQuote quote;
        quote.instrument = &instrument;
        quote.close = instrument.startPrice;
        quote.mid = instrument.startPrice * std::exp(kStartSpread * m_noise(m_random));
        const double buyAtClose = quote.close * (1 - instrument.spread / 2);
        quote.low
            = std::min(buyAtClose, quote.buy()) * (1 - kStepSize * std::abs(m_noise(m_random)));
        quote.high
            = std::max(buyAtClose, quote.buy()) * (1 + kStepSize * std::abs(m_noise(m_random)));
        m_quotes.push_back(quote);
    }
}

double DemoPriceModel::nextOffset(double offset)
{
    return offset * (1 - kPullToClose) + kStepSize * m_noise(m_random);
}

void DemoPriceModel::step()
{
    for (DemoQuote &quote : m_quotes) {
        // The walk runs on the logarithm so that a price can never reach zero.
        quote.mid = quote.close * std::exp(nextOffset(std::log(quote.mid / quote.close)));
        quote.low = std::min(quote.low, quote.buy());
        quote.high = std::max(quote.high, quote.buy());
    }
}

} // namespace zelora
