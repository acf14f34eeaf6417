#include "settings/settings_model.h"

#include "quote/board_rows.h"
#include "settings/config_integer.h"
#include "settings/config_reader.h"
#include "settings/config_writer.h"
#include "settings/settings_directory.h"
#include "sources/schedule.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <limits>

using namespace Qt::Literals::StringLiterals;

namespace zelora {

namespace {

// A value read from the file: what it gives, or why it gives nothing.
struct Checked
{
    SettingValue value;
    QString refusal; // empty when the text is used
};

enum class StoreWhen {
    ValueDiffers, // a choice equal to what applies leaves the stored text as it is
    TextDiffers, // the position: stored as the file writes integers, whatever was there
    // As ValueDiffers, but the default is kept by leaving the value out of the file, so that a
    // choice taken back leaves the file as it was
    DefaultAbsent
};

// One value of the file. A refused text gives the default and stays in the file; `applies` words
// the default for the line that tells so, none for a value refused without a word.
struct SettingRow
{
    Setting setting;
    QString path;
    SettingValue defaultValue;
    Checked (*check)(const QString &text);
    StoreWhen store;
    const char16_t *applies;
};

Checked fromRead(const auto &read)
{
    return {SettingValue(read.value), read.refusal};
}

Checked checkLeft(const QString &text)
{
    const std::optional<int> left = parseConfigInteger(text);
    // The largest integer was once written for "no position".
    if (!left || *left == std::numeric_limits<int>::max())
        return {std::monostate(), u"no position"_s};
    return {*left, {}};
}

Checked checkTop(const QString &text)
{
    const std::optional<int> top = parseConfigInteger(text);
    return top ? Checked {*top, {}} : Checked {0, u"not an integer"_s};
}

Checked checkLayer(const QString &text)
{
    return fromRead(readWindowLayer(text));
}

Checked checkOpacity(const QString &text)
{
    return fromRead(readOpacity(text));
}

Checked checkQuoteSource(const QString &text)
{
    const auto read = readQuoteSource(text);
    if (!read.value)
        return {std::monostate(), read.refusal};
    return {*read.value, {}};
}

Checked checkShown(const QString &text)
{
    if (text == u"1" || text == u"0")
        return {text == u"1", {}};
    return {true, u"neither 1 nor 0"_s};
}

Checked checkProvider(const QString &text)
{
    if (!providerFromWord(text))
        return {std::monostate(), u"not one of altinkaynak, truncgil, tcmb, page, demo"_s};
    return {text, {}};
}

bool isIntervalChoice(int seconds)
{
    const auto choices = liveIntervalChoices();
    return std::find(choices.begin(), choices.end(), seconds) != choices.end();
}

Checked checkInterval(const QString &text)
{
    const std::optional<int> seconds = parseConfigInteger(text);
    if (!seconds || !isIntervalChoice(*seconds))
        return {kDefaultLiveIntervalSeconds, u"not one of 60, 120, 300, 600, 900, 1800"_s};
    return {*seconds, {}};
}

Checked checkRow(const QString &text)
{
    if (!isUsableRowSymbol(text.toStdString()))
        return {std::monostate(), u"no usable symbol"_s};
    return {text, {}};
}

QString defaultRow(std::size_t row)
{
    return QString::fromStdString(defaultRowSymbols()[row]);
}

// The table of Zelora.cfg: path, default and check of every value, in the order of Setting.
const std::array<SettingRow, kTableSettingCount> &settingTable()
{
    static const std::array<SettingRow, kTableSettingCount> table {{
        {Setting::WindowLeft, u"window/left"_s, std::monostate(), checkLeft, StoreWhen::TextDiffers,
         nullptr},
        {Setting::WindowTop, u"window/top"_s, 0, checkTop, StoreWhen::TextDiffers, nullptr},
        {Setting::WindowLayer, u"window/layer"_s, WindowLayer::Normal, checkLayer,
         StoreWhen::ValueDiffers, u"normal"},
        {Setting::Opacity, u"look/opacity"_s, kDefaultOpacity, checkOpacity,
         StoreWhen::ValueDiffers, u"95"},
        {Setting::QuoteSource, u"source/quote"_s, std::monostate(), checkQuoteSource,
         StoreWhen::ValueDiffers, u"the built-in source"},
        // Absent until the user chooses: a file that older versions wrote keeps its meaning and
        // its bytes.
        {Setting::SourceProvider, u"source/provider"_s, std::monostate(), checkProvider,
         StoreWhen::ValueDiffers, u"the built-in provider"},
        {Setting::SourceInterval, u"source/interval"_s, kDefaultLiveIntervalSeconds, checkInterval,
         StoreWhen::ValueDiffers, u"120"},
        {Setting::Row1, u"board/row1"_s, defaultRow(0), checkRow, StoreWhen::ValueDiffers,
         nullptr},
        {Setting::Row2, u"board/row2"_s, defaultRow(1), checkRow, StoreWhen::ValueDiffers,
         nullptr},
        {Setting::Row3, u"board/row3"_s, defaultRow(2), checkRow, StoreWhen::ValueDiffers,
         nullptr},
        {Setting::ChartLeft, u"chart/left"_s, std::monostate(), checkLeft, StoreWhen::TextDiffers,
         nullptr},
        {Setting::ChartTop, u"chart/top"_s, 0, checkTop, StoreWhen::TextDiffers, nullptr},
        {Setting::HoldingsShown, u"holdings/show"_s, true, checkShown, StoreWhen::DefaultAbsent,
         u"1"},
    }};
    return table;
}

const SettingRow &rowOf(Setting setting)
{
    return settingTable()[std::size_t(setting)];
}

// The text the file keeps for a value: none is the empty text (a cleared source).
QString textOf(const SettingValue &value)
{
    if (const int *number = std::get_if<int>(&value))
        return QString::number(*number);
    if (const WindowLayer *layer = std::get_if<WindowLayer>(&value))
        return windowLayerText(*layer);
    if (const QString *text = std::get_if<QString>(&value))
        return *text;
    if (const bool *isOn = std::get_if<bool>(&value))
        return *isOn ? u"1"_s : u"0"_s;
    return {};
}

constexpr Setting kRowSettings[kRowCount] = {Setting::Row1, Setting::Row2, Setting::Row3};

} // namespace

SettingsModel::SettingsModel(const QString &directory, SettingsReporter &reporter, Access access,
                             QObject *parent)
    : QObject(parent)
    , m_reporter(reporter)
    , m_access(access)
{
    // A directory that cannot be made shows up as a write failure at the first save.
    if (access == Access::ReadWrite)
        QDir().mkpath(directory);
    // A new root name counts as a change: the first save of a run writes the file as this
    // program writes it, which for a file it wrote is the same bytes.
    m_config.setRootName(u"config"_s);
    if (!m_config.setFilename(QDir(directory).filePath(settingsFileName()))
        && access == Access::ReadWrite) {
        m_keepUnreadableFile = true;
        m_lastError = m_config.lastError();
        m_reporter.report(m_lastError);
    }
    readTable();
    if (access == Access::ReadWrite) {
        for (const QString &line : unreadableAlertReports(alerts()))
            m_reporter.report(line);
    }
    // The window-less modes print the holdings' total too: what is left out of it is told there
    // as well.
    for (const QString &line : unreadableHoldingReports(holdings()))
        m_reporter.report(line);
    m_saveTimer.setSingleShot(true);
    m_saveTimer.setInterval(kSaveDelayMs);
    connect(&m_saveTimer, &QTimer::timeout, this, &SettingsModel::save);
    if (QCoreApplication *application = QCoreApplication::instance()) {
        connect(application, &QCoreApplication::aboutToQuit, this, &SettingsModel::saveAtEnd);
        // A window system's session manager asks before it ends the session; settings/ knows no
        // GUI types, so the signal is joined by name where the application has it.
        if (application->metaObject()->indexOfSignal("commitDataRequest(QSessionManager&)") >= 0)
            connect(application, SIGNAL(commitDataRequest(QSessionManager &)), this,
                    SLOT(saveAtEnd()));
    }
}

SettingsModel::~SettingsModel()
{
    save();
}

void SettingsModel::readTable()
{
    for (const SettingRow &row : settingTable()) {
        SettingValue &value = m_values[std::size_t(row.setting)];
        value = row.defaultValue;
        const std::optional<QString> text = m_config.document().value(row.path);
        if (!text)
            continue;
        const Checked checked = row.check(*text);
        if (checked.refusal.isEmpty())
            value = checked.value;
        else if (row.applies)
            m_reporter.report(u"zelora: "_s + row.path + u" \""_s + *text
                              + u"\" in the settings file cannot be used ("_s + checked.refusal
                              + u"); "_s + QString::fromUtf16(row.applies) + u" applies"_s);
    }
}

std::optional<QPoint> SettingsModel::position(Setting left, Setting top) const
{
    const int *x = std::get_if<int>(&value(left));
    if (!x)
        return std::nullopt;
    return QPoint(*x, std::get<int>(value(top)));
}

std::optional<QPoint> SettingsModel::windowPosition() const
{
    return position(Setting::WindowLeft, Setting::WindowTop);
}

std::optional<QPoint> SettingsModel::chartPosition() const
{
    return position(Setting::ChartLeft, Setting::ChartTop);
}

std::optional<QString> SettingsModel::quoteSource() const
{
    const QString *source = std::get_if<QString>(&value(Setting::QuoteSource));
    return source ? std::optional<QString>(*source) : std::nullopt;
}

QString SettingsModel::quoteSourceText() const
{
    return m_config.document().value(rowOf(Setting::QuoteSource).path).value_or(QString());
}

std::optional<ProviderId> SettingsModel::sourceProvider() const
{
    const QString *word = std::get_if<QString>(&value(Setting::SourceProvider));
    return word ? providerFromWord(*word) : std::nullopt;
}

std::optional<QString> SettingsModel::sourceProviderText() const
{
    return m_config.document().value(rowOf(Setting::SourceProvider).path);
}

RowSymbols SettingsModel::rows() const
{
    RowSymbols rows;
    for (std::size_t row = 0; row < rows.size(); ++row)
        rows[row] = std::get<QString>(value(kRowSettings[row])).toStdString();
    return rows;
}

std::vector<StoredAlert> SettingsModel::alerts() const
{
    return readStoredAlerts(m_config.document());
}

void SettingsModel::storePosition(Setting left, Setting top, QPoint topLeft)
{
    QList<Setting> what;
    if (store(left, topLeft.x()))
        what << left;
    if (store(top, topLeft.y()))
        what << top;
    announce(what);
}

std::vector<StoredHolding> SettingsModel::holdings() const
{
    return readStoredHoldings(m_config.document());
}

void SettingsModel::setWindowPosition(QPoint topLeft)
{
    storePosition(Setting::WindowLeft, Setting::WindowTop, topLeft);
}

void SettingsModel::setChartPosition(QPoint topLeft)
{
    storePosition(Setting::ChartLeft, Setting::ChartTop, topLeft);
}

void SettingsModel::setWindowLayer(WindowLayer layer)
{
    if (store(Setting::WindowLayer, layer))
        announce({Setting::WindowLayer});
}

void SettingsModel::setOpacity(int percent)
{
    if (store(Setting::Opacity, steppedOpacity(percent)))
        announce({Setting::Opacity});
}

QString SettingsModel::setQuoteSource(const QString &text)
{
    const Checked checked = checkQuoteSource(text);
    if (!checked.refusal.isEmpty())
        return checked.refusal;
    if (store(Setting::QuoteSource, checked.value))
        announce({Setting::QuoteSource});
    return {};
}

void SettingsModel::setSourceProvider(ProviderId id)
{
    const std::string_view word = provider(id).word;
    if (store(Setting::SourceProvider, QString::fromLatin1(word.data(), qsizetype(word.size()))))
        announce({Setting::SourceProvider});
}

void SettingsModel::setSourceInterval(int seconds)
{
    if (isIntervalChoice(seconds) && store(Setting::SourceInterval, seconds))
        announce({Setting::SourceInterval});
}

void SettingsModel::setRows(const RowSymbols &rows)
{
    QList<Setting> what;
    for (std::size_t row = 0; row < rows.size(); ++row) {
        // What the file could not read back is never written; checked on the bytes given, before
        // a conversion could mend them into another symbol.
        if (!isUsableRowSymbol(rows[row]))
            continue;
        if (store(kRowSettings[row], QString::fromStdString(rows[row])))
            what << kRowSettings[row];
    }
    announce(what);
}

void SettingsModel::setAlerts(const std::vector<StoredAlert> &alerts)
{
    const ConfigDocument before = m_config.document();
    std::vector<StoredAlert> kept;
    for (const StoredAlert &alert : alerts) {
        // The editor refuses such symbols already; a rule that slipped past it is not stored.
        if (!alert.rule || isUsableRowSymbol(alert.rule->symbol))
            kept.push_back(alert);
    }
    storeAlerts(m_config, kept);
    if (!(m_config.document() == before))
        announce({Setting::Alerts});
}

void SettingsModel::setHoldings(const std::vector<StoredHolding> &holdings)
{
    const ConfigDocument before = m_config.document();
    std::vector<StoredHolding> kept;
    for (const StoredHolding &stored : holdings) {
        // The editor refuses such symbols already; a holding that slipped past it is not stored.
        if (!stored.holding || isHoldingSymbol(stored.holding->symbol))
            kept.push_back(stored);
    }
    storeHoldings(m_config, kept);
    if (!(m_config.document() == before))
        announce({Setting::Holdings});
}

void SettingsModel::setHoldingsShown(bool shown)
{
    if (store(Setting::HoldingsShown, shown))
        announce({Setting::HoldingsShown});
}

bool SettingsModel::store(Setting setting, const SettingValue &value)
{
    const SettingRow &row = rowOf(setting);
    SettingValue &applied = m_values[std::size_t(setting)];
    const QString text = textOf(value);
    if (row.store != StoreWhen::TextDiffers ? value == applied
                                            : m_config.document().value(row.path) == text)
        return false;
    applied = value;
    if (row.store == StoreWhen::DefaultAbsent && value == row.defaultValue)
        m_config.removeValue(row.path);
    else
        m_config.setValue(row.path, text);
    return true;
}

void SettingsModel::announce(const QList<Setting> &what)
{
    if (what.isEmpty())
        return;
    if (m_access == Access::ReadWrite)
        m_saveTimer.start();
    emit changed(what);
}

void SettingsModel::saveAtEnd()
{
    emit finalSave();
    save();
}

void SettingsModel::save()
{
    m_saveTimer.stop();
    if (m_access == Access::ReadOnly)
        return;
    if (m_keepUnreadableFile && !keepUnreadableFile())
        return;
    if (!m_config.isModified())
        return;
    // The last guard of "nothing is written that cannot be read back": the checks of each value
    // keep such text out, and a text that slipped past them is never written.
    const QByteArray bytes = writeConfig(m_config.rootName(), m_config.document());
    const ConfigReadResult again = readConfig(bytes, m_config.rootName());
    if (again.status != ConfigReadResult::Status::Ok || !(again.document == m_config.document())) {
        failed(unableToCreateFileMessage(filePath()) + u": a value could not be read back"_s);
        return;
    }
    if (!m_config.flush()) {
        failed(m_config.lastError());
        return;
    }
    m_lastError.clear();
    m_toldFailure.clear();
}

void SettingsModel::failed(const QString &message)
{
    m_lastError = message;
    if (message != m_toldFailure)
        m_reporter.report(message);
    m_toldFailure = message;
}

// The unreadable file may hold the user's hand edits: it is kept beside under the first free
// name (Zelora.cfg.bad, Zelora.cfg.bad.1, ...), never over an earlier one.
bool SettingsModel::keepUnreadableFile()
{
    constexpr int kMaximumBackups = 1000;
    const QString original = filePath();
    if (QFileInfo::exists(original) || QFileInfo(original).isSymLink()) {
        bool kept = false;
        QString backup;
        for (int number = 0; number < kMaximumBackups && !kept; ++number) {
            backup = original + u".bad"_s + (number ? u'.' + QString::number(number) : QString());
            const QFileInfo info(backup);
            if (info.exists() || info.isSymLink())
                continue;
            kept = QFile::rename(original, backup);
            if (!kept)
                break;
        }
        if (!kept) {
            failed(unableToCreateFileMessage(backup));
            return false;
        }
    }
    m_keepUnreadableFile = false;
    return true;
}

} // namespace zelora
