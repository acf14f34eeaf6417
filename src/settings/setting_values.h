// The checks of the widget's choices kept in Zelora.cfg: window layer, body opacity and quote
// source, each with its default. Plain functions; the settings model's table uses them.
#pragma once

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

// An opacity as the settings window offers it: within range, on the nearest step.
int steppedOpacity(int percent);

} // namespace zelora
