/*
 * Parses the two number notations the price sources use, and filters values that can stand as a
 * price. readTurkishNumber strips the sign, checks the thousands grouping and the comma fraction,
 * and rewrites the text into plain point form. readPointNumber checks digits with an optional
 * point fraction. Both parse through finite, which rejects non-numbers and infinities. asPrice
 * keeps only positive values.
 */
#include "sources/source_numbers.h"

#include <QString>
#include <cmath>

namespace zelora {
namespace {

// Longer texts are no price of any source, and would only cost time.
constexpr qsizetype kLongestNumber = 40;

bool isDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

qsizetype digitsFrom(QStringView text, qsizetype at)
{
    qsizetype end = at;
    while (end < text.size() && isDigit(text[end]))
        ++end;
    return end - at;
}

// Checks the grouping of the whole part: "6587" or "6.587", never "6.58" or ".587".
bool isGroupedWhole(QStringView whole)
{
    // For "6.587", lead is 1, the dot sits at index 1, and three digits follow to the end, so it
    // passes. For "6.58", at + 4 = 5 exceeds the size of 4, so it fails. "1234.567" fails because
    // lead is greater than 3.
    const qsizetype lead = digitsFrom(whole, 0);
    if (lead == 0)
        return false;
    if (lead == whole.size())
        return true;
    if (lead > 3)
        return false;
    for (qsizetype at = lead; at < whole.size(); at += 4) {
        if (whole[at] != u'.' || at + 4 > whole.size() || digitsFrom(whole, at + 1) != 3)
            return false;
    }
    return true;
}

std::optional<double> finite(const QString &plain)
{
    bool isNumber = false;
    const double value = plain.toDouble(&isNumber);
    // A number too large for a double parses as infinite and is rejected here rather than shown.
    if (!isNumber || !std::isfinite(value))
        return std::nullopt;
    return value;
}

QStringView unsignedPart(QStringView text, bool &negative)
{
    negative = text.startsWith(u'-');
    return negative ? text.sliced(1) : text;
}

} // namespace

std::optional<double> readTurkishNumber(QStringView text)
{
    text = text.trimmed();
    // Blank text and text longer than 40 characters are rejected before any scanning.
    if (text.isEmpty() || text.size() > kLongestNumber)
        return std::nullopt;
    bool negative = false;
    const QStringView number = unsignedPart(text, negative);
    const qsizetype comma = number.indexOf(u',');
    const QStringView whole = comma < 0 ? number : number.first(comma);
    if (!isGroupedWhole(whole))
        return std::nullopt;
    QString plain = whole.toString().remove(u'.');
    if (comma >= 0) {
        const QStringView fraction = number.sliced(comma + 1);
        // A trailing comma ("6,") or a fraction with non-digits ("6,5a") is rejected.
        if (fraction.isEmpty() || digitsFrom(fraction, 0) != fraction.size())
            return std::nullopt;
        plain += u'.';
        plain += fraction;
    }
    const std::optional<double> value = finite(plain);
    // The sign is applied only after a successful parse: "-6.383,95" becomes plain "6383.95",
    // which gives -6383.95.
    return value && negative ? std::optional(-*value) : value;
}

std::optional<double> readTurkishValue(const QJsonValue &value)
{
    // A JSON number is taken as it is, with no grouping check; null, booleans, arrays and objects
    // give no number.
    if (value.isDouble())
        return value.toDouble();
    return value.isString() ? readTurkishNumber(value.toString()) : std::nullopt;
}

std::optional<double> readPointNumber(QStringView text)
{
    text = text.trimmed();
    if (text.isEmpty() || text.size() > kLongestNumber)
        return std::nullopt;
    const qsizetype whole = digitsFrom(text, 0);
    if (whole == 0)
        return std::nullopt;
    // For "2.138", whole is 1 and three digits follow the point, filling the rest. "2." is
    // rejected because nothing follows the point; a sign or a comma is rejected because it is
    // neither digit nor point.
    if (whole < text.size()) {
        if (text[whole] != u'.' || digitsFrom(text, whole + 1) != text.size() - whole - 1
            || whole + 1 == text.size()) {
            return std::nullopt;
        }
    }
    return finite(text.toString());
}

std::optional<double> asPrice(std::optional<double> value)
{
    // Both 0 and negative values become "not given", so a record's price is never 0.
    return value && *value > 0 ? value : std::nullopt;
}

} // namespace zelora
