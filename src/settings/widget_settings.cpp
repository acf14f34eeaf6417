/*
 * Reads window/layer, look/opacity and source/quote from an XmlConfig document into typed values,
 * each falling back to its default and printing one line on stderr when the file's text is
 * refused. The free read functions do the checks and the setters reuse them, so a value the user
 * sets passes the same test as one read from the file. The setters touch the kept value and the
 * document only on a change, leaving the write to whoever flushes the config.
 */
#include "settings/widget_settings.h"

#include "fetch/host_setting.h"
#include "settings/config_integer.h"
#include "settings/settings_directory.h"

#include <QDir>
#include <QtGlobal>
#include <array>
#include <cstdio>
#include <utility>

using namespace Qt::Literals::StringLiterals;

namespace zelora {

namespace {

const QString kLayerPath = u"window/layer"_s;
const QString kOpacityPath = u"look/opacity"_s;
const QString kQuoteSourcePath = u"source/quote"_s;

// One table serves both ways: readWindowLayer maps names to layers, and windowLayerText maps a
// layer back to the name written to the file.
constexpr std::array<std::pair<WindowLayer, const char16_t *>, 3> kLayerNames {{
    {WindowLayer::Normal, u"normal"},
    {WindowLayer::Above, u"above"},
    {WindowLayer::Below, u"below"},
}};

// One line naming the path, the refused text in quotes, the reason and the value used instead.
void reportRefusal(const QString &path, const QString &text, const QString &refusal,
                   const QString &applies)
{
    std::fprintf(stderr, "zelora: %s \"%s\" in the settings file cannot be used (%s); %s applies\n",
                 qUtf8Printable(path), qUtf8Printable(text), qUtf8Printable(refusal),
                 qUtf8Printable(applies));
    std::fflush(stderr);
}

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
    // Reached only for a value outside the three named layers.
    return {};
}

SettingRead<int> readOpacity(const std::optional<QString> &text)
{
    if (!text)
        return {kDefaultOpacity, {}};
    const std::optional<int> percent = parseConfigInteger(*text);
    if (!percent)
        return {kDefaultOpacity, u"not an integer"_s};
    // For example 73 is refused for its step, 35 for its range, while 100 passes since 100 % 5 is
    // 0.
    if (*percent < kMinimumOpacity || *percent > kMaximumOpacity || *percent % kOpacityStep != 0)
        return {kDefaultOpacity, u"not a percentage from 40 to 100 in steps of 5"_s};
    return {*percent, {}};
}

SettingRead<std::optional<QString>> readQuoteSource(const std::optional<QString> &text)
{
    // Whitespace-only text counts as absent: no source and no refusal.
    if (!text || text->trimmed().isEmpty())
        return {std::nullopt, {}};
    const HostSettingCheck check = checkHostSetting(text->trimmed().toStdString());
    if (!check.setting)
        return {std::nullopt, QString::fromStdString(check.refusal)};
    return {QString::fromStdString(settingText(*check.setting)), {}};
}

WidgetSettings::WidgetSettings(XmlConfig &config)
    : m_config(config)
{
    // Each refusal branch reads the value again and dereferences it; every read function returns
    // an empty refusal for an absent value, so a refusal means the text is there.
    const auto valueOf = [&config](const QString &path) { return config.document().value(path); };
    const auto layer = readWindowLayer(valueOf(kLayerPath));
    if (!layer.refusal.isEmpty())
        reportRefusal(kLayerPath, *valueOf(kLayerPath), layer.refusal, u"normal"_s);
    m_layer = layer.value;
    const auto opacity = readOpacity(valueOf(kOpacityPath));
    if (!opacity.refusal.isEmpty())
        reportRefusal(kOpacityPath, *valueOf(kOpacityPath), opacity.refusal,
                      QString::number(kDefaultOpacity));
    m_opacity = opacity.value;
    const auto source = readQuoteSource(valueOf(kQuoteSourcePath));
    if (!source.refusal.isEmpty())
        reportRefusal(kQuoteSourcePath, *valueOf(kQuoteSourcePath), source.refusal,
                      u"the built-in source"_s);
    m_quoteSource = source.value;
    // Kept as written even when refused; an absent key gives empty text.
    m_quoteSourceText = valueOf(kQuoteSourcePath).value_or(QString());
}

void WidgetSettings::setWindowLayer(WindowLayer layer)
{
    if (layer == m_layer)
        return;
    m_layer = layer;
    m_config.setValue(kLayerPath, windowLayerText(layer));
}

void WidgetSettings::setOpacity(int percent)
{
    const int bounded = qBound(kMinimumOpacity, percent, kMaximumOpacity);
    // Rounds half up to the step after bounding: 62 gives (62 + 2) / 5 * 5 = 60, 63 gives 65, and
    // 30 first becomes 40.
    const int stepped = (bounded + kOpacityStep / 2) / kOpacityStep * kOpacityStep;
    if (stepped == m_opacity)
        return;
    m_opacity = stepped;
    m_config.setValue(kOpacityPath, stepped);
}

QString WidgetSettings::setQuoteSource(const QString &text)
{
    const auto source = readQuoteSource(text);
    if (!source.refusal.isEmpty())
        return source.refusal;
    // Only a change of the kept form writes the document; the shown text becomes that kept form
    // either way, while a refused text returns early and leaves the shown text as it was.
    if (source.value != m_quoteSource) {
        m_quoteSource = source.value;
        m_config.setValue(kQuoteSourcePath, source.value.value_or(QString()));
    }
    m_quoteSourceText = source.value.value_or(QString());
    return {};
}

std::optional<QString> quoteSourceIn(const XmlConfig &config)
{
    // The refusal is dropped, so a refused text gives none and prints nothing.
    return readQuoteSource(config.document().value(kQuoteSourcePath)).value;
}

void readSettingsFile(XmlConfig &config, const QString &directory)
{
    // Only names the root and the file; no directory is made here.
    config.setRootName(u"config"_s);
    config.setFilename(QDir(directory).filePath(settingsFileName()));
}

} // namespace zelora
