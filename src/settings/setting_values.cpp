/*
 * Turns the stored text of window layer, opacity and quote source into values. Each read gives the
 * default with no refusal when the text is absent, and the default with a refusal text when the
 * text cannot be used. kLayerNames maps both ways between layers and the words the file keeps.
 */
#include "settings/setting_values.h"

#include "quote/host_form.h"
#include "settings/config_integer.h"

#include <QtGlobal>
#include <array>
#include <utility>

using namespace Qt::Literals::StringLiterals;

namespace zelora {

namespace {

constexpr std::array<std::pair<WindowLayer, const char16_t *>, 3> kLayerNames {{
    {WindowLayer::Normal, u"normal"},
    {WindowLayer::Above, u"above"},
    {WindowLayer::Below, u"below"},
}};

} // namespace

SettingRead<WindowLayer> readWindowLayer(const std::optional<QString> &text)
{
    if (!text)
        return {WindowLayer::Normal, {}};
    for (const auto &[layer, name] : kLayerNames) {
        // The comparison is exact and case-sensitive, so "Above" is refused.
        if (*text == QStringView(name))
            return {layer, {}};
    }
    return {WindowLayer::Normal, u"not one of normal, above, below"_s};
}

QString windowLayerText(WindowLayer layer)
{
    for (const auto &[known, name] : kLayerNames) {
        if (known == layer)
            return QString::fromUtf16(name);
    }
    return {};
}

SettingRead<int> readOpacity(const std::optional<QString> &text)
{
    if (!text)
        return {kDefaultOpacity, {}};
    const std::optional<int> percent = parseConfigInteger(*text);
    if (!percent)
        return {kDefaultOpacity, u"not an integer"_s};
    // "45" passes, "42" fails the step, and "0x5F" gives 95 and passes, because the file's integer
    // forms are all accepted.
    if (*percent < kMinimumOpacity || *percent > kMaximumOpacity || *percent % kOpacityStep != 0)
        return {kDefaultOpacity, u"not a percentage from 40 to 100 in steps of 5"_s};
    return {*percent, {}};
}

SettingRead<std::optional<QString>> readQuoteSource(const std::optional<QString> &text)
{
    // Text of blanks only counts as no source and gives no refusal. Any other text is checked
    // trimmed and kept in the form settingText gives it.
    if (!text || text->trimmed().isEmpty())
        return {std::nullopt, {}};
    const HostSettingCheck check = checkHostSetting(text->trimmed().toStdString());
    if (!check.setting)
        return {std::nullopt, QString::fromStdString(check.refusal)};
    return {QString::fromStdString(settingText(*check.setting)), {}};
}

int steppedOpacity(int percent)
{
    const int bounded = qBound(kMinimumOpacity, percent, kMaximumOpacity);
    // Clamps the value first, then rounds to the nearest step with halves going up. 42 gives 40,
    // 43 gives 45 and 120 gives 100. Both bounds are multiples of 5, so rounding never leaves the
    // range.
    return (bounded + kOpacityStep / 2) / kOpacityStep * kOpacityStep;
}

} // namespace zelora
