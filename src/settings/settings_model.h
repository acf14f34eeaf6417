// SettingsModel: every value of Zelora.cfg, typed, read once and saved by itself a moment after a
// change, at the end of the session and at exit. The one owner of the file.
#pragma once

#include "quote/alert_rules.h"
#include "quote/quote_board.h"
#include "settings/alert_rules_setting.h"
#include "settings/holdings_setting.h"
#include "settings/setting_values.h"
#include "settings/settings_reporter.h"
#include "settings/xml_config.h"
#include "sources/providers.h"

#include <QList>
#include <QObject>
#include <QPoint>
#include <QString>
#include <QTimer>
#include <array>
#include <optional>
#include <variant>
#include <vector>

namespace zelora {

// The values of the file. A new key is one more name here and one more row in the table of
// settings_model.cpp.
enum class Setting {
    WindowLeft,
    WindowTop,
    WindowLayer,
    Opacity,
    QuoteSource,
    SourceProvider,
    SourceInterval,
    Row1,
    Row2,
    Row3,
    ChartLeft, // where chart windows open, absent until one is moved
    ChartTop,
    HoldingsShown, // the total of the holdings on the widget
    Alerts, // the children of <alerts>, kept apart from the table: a list, not one value
    Holdings // the children of <holdings>, as the alerts
};
inline constexpr std::size_t kTableSettingCount = std::size_t(Setting::Alerts);

// What a value of the table holds: nothing (no position, no source), an integer, a layer, a text
// or a choice of on or off.
using SettingValue = std::variant<std::monostate, int, WindowLayer, QString, bool>;

class SettingsModel : public QObject
{
    Q_OBJECT
public:
    enum class Access {
        ReadWrite, // the widget: makes the directory, saves, keeps an unreadable file aside
        ReadOnly // the window-less modes and snapshots: reads what is there and never writes
    };
    // One write for a burst of changes: the save waits this long after the last one.
    static constexpr int kSaveDelayMs = 500;

    // Reads <directory>/Zelora.cfg. What cannot be used is told to `reporter`, one line each.
    SettingsModel(const QString &directory, SettingsReporter &reporter,
                  Access access = Access::ReadWrite, QObject *parent = nullptr);
    // Saves what is still to be saved.
    ~SettingsModel() override;

    const SettingValue &value(Setting setting) const { return m_values[std::size_t(setting)]; }

    // None when window/left is absent, not an integer or 2147483647; the top edge defaults to 0.
    std::optional<QPoint> windowPosition() const;
    // Where the last chart window moved to: chart/left and chart/top, read as the window's are.
    std::optional<QPoint> chartPosition() const;
    WindowLayer windowLayer() const { return std::get<WindowLayer>(value(Setting::WindowLayer)); }
    int opacity() const { return std::get<int>(value(Setting::Opacity)); }
    // As the program keeps it (scheme in lower case); none without a usable one.
    std::optional<QString> quoteSource() const;
    // What the file holds for the source, refused or not: the field shows what the user wrote.
    QString quoteSourceText() const;
    // The provider the file names (source/provider); none when it names none or one that cannot
    // be used. The text as written, for the choice of the source, which tells the two apart.
    std::optional<ProviderId> sourceProvider() const;
    std::optional<QString> sourceProviderText() const;
    // source/interval: the seconds between asks of a live source, one of liveIntervalChoices().
    int sourceInterval() const { return std::get<int>(value(Setting::SourceInterval)); }
    RowSymbols rows() const;
    // Every child of <alerts> in file order, unreadable ones included.
    std::vector<StoredAlert> alerts() const;
    // Every child of <holdings> in file order, unreadable ones included.
    std::vector<StoredHolding> holdings() const;
    bool isHoldingsShown() const { return std::get<bool>(value(Setting::HoldingsShown)); }

    // Each stores a value that differs from what applies now, says so through changed() and
    // saves a moment later. setOpacity takes the nearest step within range; setQuoteSource
    // returns why a text is refused (and stores nothing then); empty text clears the source.
    void setWindowPosition(QPoint topLeft);
    void setChartPosition(QPoint topLeft);
    void setWindowLayer(WindowLayer layer);
    void setOpacity(int percent);
    QString setQuoteSource(const QString &text);
    void setSourceProvider(ProviderId id);
    // A value that is not one of liveIntervalChoices() is not stored.
    void setSourceInterval(int seconds);
    void setRows(const RowSymbols &rows);
    // Unreadable entries keep their names and attributes; readable rules are numbered a1.. into
    // the names no unreadable entry uses.
    void setAlerts(const std::vector<StoredAlert> &alerts);
    // As setAlerts, numbered h1..
    void setHoldings(const std::vector<StoredHolding> &holdings);
    void setHoldingsShown(bool shown);

    QString filePath() const { return m_config.filename(); }
    // The latest read or write failure, empty when there was none.
    QString lastError() const { return m_lastError; }
    // Whether changes wait for a save (a failed one included).
    bool hasPendingChanges() const { return m_config.isModified() || m_keepUnreadableFile; }

signals:
    void changed(const QList<zelora::Setting> &what);
    // Before the save at the end of the session or of the program: the moment to store a value
    // kept elsewhere until then (the window's position).
    void finalSave();

private slots:
    // Joined by name as well (see the constructor), so a slot.
    void saveAtEnd();

private:
    bool store(Setting setting, const SettingValue &value);
    std::optional<QPoint> position(Setting left, Setting top) const;
    void storePosition(Setting left, Setting top, QPoint topLeft);
    void announce(const QList<Setting> &what);
    void readTable();
    void save();
    bool keepUnreadableFile();
    void failed(const QString &message);

    SettingsReporter &m_reporter;
    Access m_access;
    XmlConfig m_config;
    std::array<SettingValue, kTableSettingCount> m_values;
    QTimer m_saveTimer;
    bool m_keepUnreadableFile = false;
    QString m_lastError;
    QString m_toldFailure; // the failure told last: a failure is told once, not at every try
};

} // namespace zelora

// For queued connections and signal spies of changed().
Q_DECLARE_METATYPE(zelora::Setting)
