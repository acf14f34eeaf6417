// What the user owns of gold and currency: a holding as the settings file keeps it, read back with
// the reason when it cannot be, and as the "Varlıklar" page reads it out.
#pragma once

#include "quote/exact_decimal.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace zelora {

// holdings/h1 .. holdings/h50
inline constexpr std::size_t kMaxHoldings = 50;

struct Holding
{
    std::string symbol; // a "sembolkisa" with a unit: instrumentUnit() is not None
    DecimalDigits amount; // grams, pieces or currency units; above zero
    std::optional<DecimalDigits> cost; // TL paid for one unit; above zero

    bool operator==(const Holding &) const = default;
};

// Why a stored holding cannot be used, in the order they are checked.
enum class HoldingRefusal {
    Symbol, // missing, or not an instrument with a unit (gram, coin, currency)
    Amount, // missing, or not a decimal readStoredDecimal takes
    Cost // present but not a decimal readStoredDecimal takes
};

bool isHoldingSymbol(std::string_view symbol);

// A holding from the settings file's texts (none: the attribute is missing), or why not.
std::variant<Holding, HoldingRefusal> readHolding(std::optional<std::string_view> symbol,
                                                  std::optional<std::string_view> amount,
                                                  std::optional<std::string_view> cost);

// What the settings file keeps of a holding: the amount and cost as their shortest stored texts.
struct StoredHoldingTexts
{
    std::string symbol;
    std::string amount;
    std::optional<std::string> cost;

    bool operator==(const StoredHoldingTexts &) const = default;
};
StoredHoldingTexts storedHoldingTexts(const Holding &holding);

// "12,5 gram Altın", "3 adet Çeyrek Altın", "1.500 Dolar".
std::string holdingAmountText(const Holding &holding);
// The amount's text, then ", maliyet 2.950,00 TL" where a cost is given, written as the
// instrument's prices are.
std::string holdingSentence(const Holding &holding);

// The distinct symbols of the holdings, in the order they first appear: what to read of a page.
std::vector<std::string> holdingSymbols(const std::vector<Holding> &holdings);

} // namespace zelora
