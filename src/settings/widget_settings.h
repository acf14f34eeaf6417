// The widget's choices kept in Zelora.cfg beside the position: window layer, body opacity and
// quote source, each with its default and the check of what the file holds.
#pragma once

#include "settings/xml_config.h"

#include <QString>
#include <QStringView>
#include <optional>

namespace zelora {

enum class WindowLayer { Normal, Above, Below };

inline constexpr int kMinimumOpacity = 40;
inline constexpr int kMaximumOpacity = 100;
inline constexpr int kOpacityStep = 5;
// The designed look: the panel lets a little of the desktop through.
inline constexpr int kDefaultOpacity = 95;

// One value as read from the file: what applies, and why the file's text did not, if it did not.
template<typename T> struct SettingRead
{
    T value;
    QString refusal; // empty when the text was absent or used
};

// "normal", "above" or "below"; anything else is refused and Normal applies.
SettingRead<WindowLayer> readWindowLayer(const std::optional<QString> &text);
QString windowLayerText(WindowLayer layer);

// A whole percentage from kMinimumOpacity to kMaximumOpacity in steps of kOpacityStep, written as
// the file writes integers; anything else is refused and kDefaultOpacity applies.
SettingRead<int> readOpacity(const std::optional<QString> &text);

// A quote host in the forms the ZELORA_QUOTE_HOST variable takes, as the program keeps it
// (scheme in lower case). Empty text is no source; a refused text gives none either.
SettingRead<std::optional<QString>> readQuoteSource(const std::optional<QString> &text);

// The values of window/layer, look/opacity and source/quote in a settings file. Reading reports
// each refused value on stderr once and leaves its text in the file: only a change by the user
// replaces it.
class WidgetSettings
{
public:
    explicit WidgetSettings(XmlConfig &config);

    WindowLayer windowLayer() const { return m_layer; }
    int opacity() const { return m_opacity; }
    std::optional<QString> quoteSource() const { return m_quoteSource; }
    // What the file holds for the source, refused or not: the field shows what the user wrote.
    QString quoteSourceText() const { return m_quoteSourceText; }

    // Each stores the value in the document when it differs from what applies now; the caller
    // flushes. setOpacity rounds to the nearest step within range. setQuoteSource stores the text
    // when readQuoteSource accepts it (empty text clears the source) and returns the refusal.
    void setWindowLayer(WindowLayer layer);
    void setOpacity(int percent);
    QString setQuoteSource(const QString &text);

private:
    XmlConfig &m_config;
    WindowLayer m_layer = WindowLayer::Normal;
    int m_opacity = kDefaultOpacity;
    std::optional<QString> m_quoteSource;
    QString m_quoteSourceText;
};

// The quote source of a settings file without a word on stderr: none where it is refused.
std::optional<QString> quoteSourceIn(const XmlConfig &config);

// The settings file as it is, for the modes that never write it: no directory is made, and a file
// that cannot be read reads as empty.
void readSettingsFile(XmlConfig &config, const QString &directory);

} // namespace zelora
