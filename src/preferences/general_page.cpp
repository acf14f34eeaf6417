/*
 * Builds the general settings page: the window layer radio buttons, the opacity slider, the price
 * provider, a custom address, the refresh interval and the start-at-login box. Each control writes
 * to the settings model as soon as the user changes it, except the address, which is stored only
 * when editing ends while its status line follows each keystroke. The chosen provider drives both
 * the interval row, disabled with an explanation for providers that set their own pace, and the
 * wording of the address status. The login box writes or removes the autostart file directly and
 * puts itself back when that fails.
 */
#include "preferences/general_page.h"

#include "preferences/autostart_entry.h"
#include "preferences/spoken_controls.h"
#include "quote/host_form.h"
#include "settings/settings_model.h"
#include "sources/schedule.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSlider>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace zelora {

namespace {

// The window speaks Turkish throughout; the checker's own words are English, for stderr.
QString refusalText(const QString &source)
{
    // Outer whitespace is trimmed before the check, so only whitespace inside the text can reach
    // the SpaceOrControl case.
    switch (checkHostSetting(source.trimmed().toStdString()).kind) {
    case HostRefusal::SpaceOrControl:
        return u"boşluk ve denetim karakterleri kullanılamaz"_s;
    case HostRefusal::Scheme:
        return u"adres yalnızca http:// ya da https:// ile başlayabilir"_s;
    case HostRefusal::UserInfo:
        return u"kullanıcı bilgisi verilemez"_s;
    case HostRefusal::Path:
        return u"yol verilemez, yalnızca sunucu[:port]"_s;
    case HostRefusal::HostName:
        return u"geçerli bir sunucu adı ya da adresi değil"_s;
    case HostRefusal::Port:
        return u"port 1 ile 65535 arasında bir sayı olmalı"_s;
    case HostRefusal::None:
        break;
    }
    // Reached on None, which in this file is asked for only after readQuoteSource has refused the
    // text, so the refusal still gets a general wording.
    return u"kullanılamayan bir kaynak"_s;
}

const QString kOpacityHint = u"Arka planın saydamlığı yalnızca pencereleri birleştiren "
                             u"(compositing) bir masaüstünde görünür; öteki masaüstlerinde "
                             u"arka plan her zamanki gibi çizilir."_s;

QString qText(std::string_view text)
{
    // The explicit length is needed because a string_view need not end in a null character.
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

QString percentText(int percent)
{
    // The sign goes before the number, as Turkish writes it: 80 gives "%80".
    return u"%"_s + QString::number(percent);
}

// Plain text only: a refusal quotes what the user typed.
QLabel *statusLabel(QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText);
    // Long refusals and hints wrap within their columns instead of widening the page.
    label->setWordWrap(true);
    return label;
}

} // namespace

GeneralPage::GeneralPage(SettingsModel &settings, const PreferencesState &state, QWidget *parent)
    : QWidget(parent)
    , m_settings(settings)
    , m_state(state)
{
    setObjectName(u"GeneralPage"_s);
    QWidget *layers = buildLayerGroup();
    auto *grid = new QGridLayout;
    // Rows go by twos: each build function puts its control on `row` and a hint or status label on
    // `row + 1`.
    buildOpacityRow(*grid, 0);
    // The provider row is built before the interval row, whose showIntervalState reads m_provider
    // without a null check; showSourceStatus also reads it but treats a null m_provider as the
    // custom address chosen.
    buildProviderRow(*grid, 2);
    buildSourceRow(*grid, 4);
    buildIntervalRow(*grid, 6);

    m_autostart = new QCheckBox(u"Oturum açılınca başlat"_s, this);
    m_autostart->setObjectName(u"AutostartCheck"_s);
    // The file is the setting, whoever wrote it.
    m_autostart->setChecked(QFileInfo::exists(state.autostartPath));
    m_autostartStatus = statusLabel(this);
    m_autostartStatus->setObjectName(u"AutostartStatus"_s);
    // Shown only after a write or removal of the autostart file has failed, and hidden again on
    // the next success.
    m_autostartStatus->hide();
    // Connected after the initial setChecked, so reflecting the file's presence does not itself
    // write or remove the file.
    connect(m_autostart, &QCheckBox::toggled, this, &GeneralPage::autostartToggled);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(layers);
    layout->addLayout(grid);
    layout->addWidget(m_autostart);
    layout->addWidget(m_autostartStatus);
    layout->addStretch();
    // Tab visits the controls in the order they are shown, not the order they were made in.
    QWidget *previous = m_layers->buttons().constLast();
    // Each pass links the previous widget to the next, starting from the last layer radio button,
    // which the group holds since three buttons are always added.
    for (QWidget *next :
         {static_cast<QWidget *>(m_opacity), static_cast<QWidget *>(m_provider),
          static_cast<QWidget *>(m_source), static_cast<QWidget *>(m_interval),
          static_cast<QWidget *>(m_autostart)}) {
        QWidget::setTabOrder(previous, next);
        previous = next;
    }
}

QWidget *GeneralPage::buildLayerGroup()
{
    auto *group = new QGroupBox(u"Pencere"_s, this);
    group->setObjectName(u"LayerGroup"_s);
    m_layers = new QButtonGroup(group);
    auto *layout = new QVBoxLayout(group);
    for (const auto &[layer, caption, name] : {
             std::tuple {WindowLayer::Normal, u"Normal"_s, u"LayerNormal"_s},
             std::tuple {WindowLayer::Above, u"Her zaman üstte"_s, u"LayerAbove"_s},
             std::tuple {WindowLayer::Below, u"Her zaman altta"_s, u"LayerBelow"_s},
         }) {
        auto *button = new QRadioButton(caption, group);
        button->setObjectName(name);
        button->setChecked(layer == m_settings.windowLayer());
        // The button id is the layer's integer value, which the idToggled handler converts back
        // into a WindowLayer.
        m_layers->addButton(button, int(layer));
        layout->addWidget(button);
    }
    // A non-empty reason disables the whole group and is shown three ways: as a label inside it,
    // as its tooltip and as each button's accessible description.
    if (!m_state.layerUnavailable.isEmpty()) {
        group->setEnabled(false);
        QLabel *why = statusLabel(group);
        why->setObjectName(u"LayerUnavailable"_s);
        why->setText(m_state.layerUnavailable);
        group->setToolTip(m_state.layerUnavailable);
        for (QAbstractButton *button : m_layers->buttons())
            button->setAccessibleDescription(m_state.layerUnavailable);
        layout->addWidget(why);
    }
    // Switching buttons emits idToggled for both the one unchecked and the one checked; only the
    // checked one writes, so one switch gives one setWindowLayer call. Connected after the initial
    // checks, which therefore write nothing.
    connect(m_layers, &QButtonGroup::idToggled, this, [this](int id, bool checked) {
        if (checked)
            m_settings.setWindowLayer(WindowLayer(id));
    });
    return group;
}

void GeneralPage::buildOpacityRow(QGridLayout &grid, int row)
{
    auto *label = new QLabel(u"Arka plan opaklığı"_s, this);
    m_opacity = new QSlider(Qt::Horizontal, this);
    m_opacity->setObjectName(u"OpacitySlider"_s);
    m_opacity->setRange(kMinimumOpacity, kMaximumOpacity);
    m_opacity->setSingleStep(kOpacityStep);
    // Page Up and Page Down move two steps, arrow keys one, with a tick at every step.
    m_opacity->setPageStep(2 * kOpacityStep);
    m_opacity->setTickInterval(kOpacityStep);
    m_opacity->setTickPosition(QSlider::TicksBelow);
    m_opacity->setValue(m_settings.opacity());
    m_opacity->setAccessibleName(label->text());
    m_opacity->setAccessibleDescription(kOpacityHint);
    m_opacity->setToolTip(kOpacityHint);
    label->setBuddy(m_opacity);
    m_opacityValue = new QLabel(percentText(m_settings.opacity()), this);
    m_opacityValue->setObjectName(u"OpacityValue"_s);
    QLabel *hint = statusLabel(this);
    hint->setObjectName(u"OpacityHint"_s);
    hint->setText(kOpacityHint);
    // Connected after setValue, so showing the stored opacity does not store it again.
    connect(m_opacity, &QSlider::valueChanged, this, &GeneralPage::sliderMoved);

    grid.addWidget(label, row, 0);
    grid.addWidget(m_opacity, row, 1);
    grid.addWidget(m_opacityValue, row, 2);
    // The hint spans the slider and value columns on the row below.
    grid.addWidget(hint, row + 1, 1, 1, 2);
}

void GeneralPage::buildProviderRow(QGridLayout &grid, int row)
{
    auto *label = new QLabel(u"Fiyat kaynağı"_s, this);
    m_provider = new QComboBox(this);
    m_provider->setObjectName(u"ProviderList"_s);
    speakChoices(m_provider);
    for (const Provider &each : providers())
        m_provider->addItem(qText(each.listName), int(each.id));
    // The item whose data equals the shown provider's id is selected; an id missing from the list
    // leaves none selected.
    m_provider->setCurrentIndex(m_provider->findData(int(shownProvider())));
    m_provider->setAccessibleName(label->text());
    label->setBuddy(m_provider);
    m_providerStatus = statusLabel(this);
    m_providerStatus->setObjectName(u"ProviderStatus"_s);
    // The override is only explained, in the status line and the accessible description; the list
    // stays usable and its choice is still stored.
    if (!m_state.environmentSource.isEmpty()) {
        const QString why = u"ZELORA_SOURCE ortam değişkeni bu seçimin önüne geçiyor: "_s
            + m_state.environmentSource;
        m_providerStatus->setText(why);
        m_provider->setAccessibleDescription(why);
    } else {
        m_providerStatus->hide();
    }
    // activated fires only for the user's choices, not for the setCurrentIndex above, so opening
    // the page stores nothing.
    connect(m_provider, &QComboBox::activated, this, &GeneralPage::providerChosen);

    grid.addWidget(label, row, 0);
    grid.addWidget(m_provider, row, 1, 1, 2);
    grid.addWidget(m_providerStatus, row + 1, 1, 1, 2);
}

void GeneralPage::buildIntervalRow(QGridLayout &grid, int row)
{
    auto *label = new QLabel(u"Yenileme aralığı"_s, this);
    m_interval = new QComboBox(this);
    m_interval->setObjectName(u"IntervalList"_s);
    speakChoices(m_interval);
    for (const int seconds : liveIntervalChoices())
        m_interval->addItem(QString::number(seconds / 60) + u" dakika"_s, seconds);
    m_interval->setCurrentIndex(m_interval->findData(m_settings.sourceInterval()));
    m_interval->setAccessibleName(label->text());
    label->setBuddy(m_interval);
    m_intervalStatus = statusLabel(this);
    m_intervalStatus->setObjectName(u"IntervalStatus"_s);
    connect(m_interval, &QComboBox::activated, this, [this](int index) {
        m_settings.setSourceInterval(m_interval->itemData(index).toInt());
    });

    grid.addWidget(label, row, 0);
    grid.addWidget(m_interval, row, 1, 1, 2);
    grid.addWidget(m_intervalStatus, row + 1, 1, 1, 2);
    // Called last, since it writes to m_intervalStatus, which exists only from the line above it.
    showIntervalState();
}

ProviderId GeneralPage::shownProvider() const
{
    // The precedence is an explicitly chosen provider, then the custom address when one is stored,
    // then the provider of buildSource().
    if (const std::optional<ProviderId> chosen = m_settings.sourceProvider())
        return *chosen;
    if (m_settings.quoteSource())
        return ProviderId::Page;
    return buildSource().provider;
}

void GeneralPage::providerChosen(int index)
{
    m_settings.setSourceProvider(ProviderId(m_provider->itemData(index).toInt()));
    // Both the interval row and the address status depend on the chosen provider, so both are
    // redrawn at once from the field's current text.
    showIntervalState();
    showSourceStatus(m_source->text());
}

void GeneralPage::showIntervalState()
{
    QString why;
    // Only Altinkaynak and Truncgil leave the reason empty, so only they keep the interval list
    // enabled.
    switch (ProviderId(m_provider->currentData().toInt())) {
    case ProviderId::Altinkaynak:
    case ProviderId::Truncgil:
        break;
    case ProviderId::Tcmb:
        why = u"TCMB bülteni günde bir kez yayımlanır: hafta içi 15.30 ile 17.30 arasında çeyrek "
              u"saatte bir, öteki saatlerde saatte bir sorulur."_s;
        break;
    case ProviderId::Page:
    case ProviderId::Demo:
        why = u"Bu kaynak dakikada bir sorulur."_s;
        break;
    }
    // The one reason string sets the enabled state, the spoken description and the visible status:
    // TCMB disables the list and shows its schedule.
    m_interval->setEnabled(why.isEmpty());
    m_interval->setAccessibleDescription(why);
    m_intervalStatus->setText(why);
    m_intervalStatus->setVisible(!why.isEmpty());
}

void GeneralPage::buildSourceRow(QGridLayout &grid, int row)
{
    auto *label = new QLabel(u"Adres"_s, this);
    m_source = new QLineEdit(m_settings.quoteSourceText(), this);
    m_source->setObjectName(u"SourceField"_s);
    m_source->setAccessibleName(label->text());
    m_source->setPlaceholderText(u"sunucu[:port], http://… ya da https://…"_s);
    label->setBuddy(m_source);
    m_sourceStatus = statusLabel(this);
    m_sourceStatus->setObjectName(u"SourceStatus"_s);
    // The status follows every keystroke (textChanged: a screen reader's tool sets the whole text
    // at once); the source itself changes only when the editing is finished, so that a half-typed
    // address is never asked for prices.
    connect(m_source, &QLineEdit::textChanged, this, &GeneralPage::showSourceStatus);
    // editingFinished comes on Enter or when the field loses focus.
    connect(m_source, &QLineEdit::editingFinished, this, &GeneralPage::commitSource);

    grid.addWidget(label, row, 0);
    grid.addWidget(m_source, row, 1, 1, 2);
    grid.addWidget(m_sourceStatus, row + 1, 1, 1, 2);
    // The first status is drawn for the stored text, before any key is typed.
    showSourceStatus(m_source->text());
}

// A slider dragged by the pointer passes every integer: it settles on the nearest step.
void GeneralPage::sliderMoved(int value)
{
    // An off-step value is replaced and the function returns; setValue emits valueChanged again
    // with the stepped value, and that second call updates the label and the model, so only
    // stepped values are stored.
    const int stepped = steppedOpacity(value);
    if (stepped != value) {
        m_opacity->setValue(stepped);
        return;
    }
    m_opacityValue->setText(percentText(value));
    m_settings.setOpacity(value);
}

void GeneralPage::commitSource()
{
    // The raw text goes to the model, refused or not; the status line is what tells the user
    // whether it is usable.
    m_settings.setQuoteSource(m_source->text());
}

void GeneralPage::showSourceStatus(const QString &text)
{
    const auto read = readQuoteSource(text);
    // Under another provider the address waits in the file: "in use" would say the opposite.
    const bool pageChosen
        = !m_provider || ProviderId(m_provider->currentData().toInt()) == ProviderId::Page;
    // The status is built from its last part forward: an empty field under another provider reads
    // "Yalnızca “Özel adres” kaynağı için." followed by "Boş: yerleşik kaynak kullanılıyor.", and
    // the environment note, added last, comes first.
    QString status;
    if (!read.refusal.isEmpty())
        status = u"Kullanılamaz: "_s + refusalText(text);
    else if (read.value)
        status = (pageChosen ? u"Kullanılıyor: "_s : u"Kayıtlı: "_s) + *read.value;
    else
        status = u"Boş: yerleşik kaynak kullanılıyor."_s;
    if (!pageChosen)
        status = u"Yalnızca “Özel adres” kaynağı için.\n"_s + status;
    if (!m_state.environmentQuoteHost.isEmpty())
        status = u"ZELORA_QUOTE_HOST ortam değişkeni bu alanın önüne geçiyor: "_s
            + m_state.environmentQuoteHost + u"\n"_s + status;
    // A refusal is said as it appears and as it goes, not at each key typed into a usable text.
    const bool refused = !read.refusal.isEmpty();
    // Spoken only while the field has focus: when a text becomes refused, when a refused text's
    // status changes, and once when it becomes usable again, since m_sourceRefused still holds the
    // previous refusal.
    if (m_source->hasFocus() && (refused || m_sourceRefused) && status != m_sourceStatus->text())
        announce(m_source, status);
    // Kept after the announcement so that the next call compares against this text's state.
    m_sourceRefused = refused;
    m_sourceStatus->setText(status);
    m_source->setAccessibleDescription(status);
}

void GeneralPage::autostartToggled(bool on)
{
    QString error;
    // The new check state picks the action: ticked writes the entry, unticked removes it.
    const bool done = on ? writeAutostartEntry(m_state.autostartPath, m_state.program, &error)
                         : removeAutostartEntry(m_state.autostartPath, &error);
    if (done) {
        m_autostartStatus->hide();
        return;
    }
    m_autostartStatus->setText(u"Başlangıç dosyası değiştirilemedi: "_s + error);
    m_autostartStatus->show();
    // The blocker keeps the revert from calling autostartToggled again and trying the opposite
    // action; the box returns to its state before the click, with the error beside it.
    const QSignalBlocker quiet(m_autostart);
    m_autostart->setChecked(!on);
}

} // namespace zelora
