#include "preferences/preferences_window.h"

#include "preferences/autostart_entry.h"
#include "preferences/keyboard_chain.h"
#include "preferences/spoken_controls.h"

#include "fetch/host_setting.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTabWidget>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace zelora {

namespace {

// The window speaks Turkish throughout; the checker's own words are English, for stderr.
QString refusalText(const QString &source)
{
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
    return u"kullanılamayan bir kaynak"_s;
}

const QString kOpacityHint = u"Arka planın saydamlığı yalnızca pencereleri birleştiren "
                             u"(compositing) bir masaüstünde görünür; öteki masaüstlerinde "
                             u"arka plan her zamanki gibi çizilir."_s;

QString percentText(int percent)
{
    return u"%"_s + QString::number(percent);
}

// Plain text only: a refusal quotes what the user typed.
QLabel *statusLabel(QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    return label;
}

} // namespace

PreferencesWindow::PreferencesWindow(const PreferencesState &state, QWidget *parent)
    : QWidget(parent, Qt::Window)
    , m_state(state)
{
    setObjectName(u"PreferencesWindow"_s);
    setWindowTitle(u"Zelora Ayarları"_s);
    setAttribute(Qt::WA_DeleteOnClose);

    m_pages = new QTabWidget(this);
    m_pages->setObjectName(u"Pages"_s);
    addPage(buildGeneralPage(state), u"Genel"_s);

    auto *close = new QPushButton(u"Kapat"_s, this);
    close->setObjectName(u"CloseButton"_s);
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(close);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_pages);
    layout->addLayout(buttons);
    // Tab visits the page tabs, the shown page's controls in the order they are read, then
    // "Kapat"; Ctrl+Tab turns the pages from anywhere in the window.
    m_keys = new KeyboardChain(m_pages, {close});
}

void PreferencesWindow::addPage(QWidget *page, const QString &title)
{
    m_pages->addTab(page, title);
    if (m_keys) // the first page comes before the buttons below the pages
        m_keys->rebuild();
}

void PreferencesWindow::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier)
        close();
    else
        QWidget::keyPressEvent(event);
}

QWidget *PreferencesWindow::buildGeneralPage(const PreferencesState &state)
{
    auto *page = new QWidget;
    page->setObjectName(u"GeneralPage"_s);
    QWidget *layers = buildLayerGroup(state);
    auto *grid = new QGridLayout;
    buildOpacityRow(*grid, 0, state.opacity);
    buildSourceRow(*grid, 2, state);

    m_autostart = new QCheckBox(u"Oturum açılınca başlat"_s, page);
    m_autostart->setObjectName(u"AutostartCheck"_s);
    // The file is the setting, whoever wrote it.
    m_autostart->setChecked(QFileInfo::exists(state.autostartPath));
    m_autostartStatus = statusLabel(page);
    m_autostartStatus->setObjectName(u"AutostartStatus"_s);
    m_autostartStatus->hide();
    connect(m_autostart, &QCheckBox::toggled, this, &PreferencesWindow::autostartToggled);

    auto *layout = new QVBoxLayout(page);
    layout->addWidget(layers);
    layout->addLayout(grid);
    layout->addWidget(m_autostart);
    layout->addWidget(m_autostartStatus);
    layout->addStretch();
    return page;
}

QWidget *PreferencesWindow::buildLayerGroup(const PreferencesState &state)
{
    auto *group = new QGroupBox(u"Pencere"_s);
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
        button->setChecked(layer == state.layer);
        m_layers->addButton(button, int(layer));
        layout->addWidget(button);
    }
    if (!state.layerUnavailable.isEmpty()) {
        group->setEnabled(false);
        QLabel *why = statusLabel(group);
        why->setObjectName(u"LayerUnavailable"_s);
        why->setText(state.layerUnavailable);
        group->setToolTip(state.layerUnavailable);
        for (QAbstractButton *button : m_layers->buttons())
            button->setAccessibleDescription(state.layerUnavailable);
        layout->addWidget(why);
    }
    connect(m_layers, &QButtonGroup::idToggled, this, [this](int id, bool checked) {
        if (checked)
            emit windowLayerChosen(WindowLayer(id));
    });
    return group;
}

void PreferencesWindow::buildOpacityRow(QGridLayout &grid, int row, int opacity)
{
    auto *label = new QLabel(u"Arka plan opaklığı"_s);
    m_opacity = new QSlider(Qt::Horizontal);
    m_opacity->setObjectName(u"OpacitySlider"_s);
    m_opacity->setRange(kMinimumOpacity, kMaximumOpacity);
    m_opacity->setSingleStep(kOpacityStep);
    m_opacity->setPageStep(2 * kOpacityStep);
    m_opacity->setTickInterval(kOpacityStep);
    m_opacity->setTickPosition(QSlider::TicksBelow);
    m_opacity->setValue(opacity);
    m_opacity->setAccessibleName(label->text());
    m_opacity->setAccessibleDescription(kOpacityHint);
    m_opacity->setToolTip(kOpacityHint);
    label->setBuddy(m_opacity);
    m_opacityValue = new QLabel(percentText(opacity));
    m_opacityValue->setObjectName(u"OpacityValue"_s);
    QLabel *hint = statusLabel(nullptr);
    hint->setObjectName(u"OpacityHint"_s);
    hint->setText(kOpacityHint);
    connect(m_opacity, &QSlider::valueChanged, this, &PreferencesWindow::sliderMoved);

    grid.addWidget(label, row, 0);
    grid.addWidget(m_opacity, row, 1);
    grid.addWidget(m_opacityValue, row, 2);
    grid.addWidget(hint, row + 1, 1, 1, 2);
}

void PreferencesWindow::buildSourceRow(QGridLayout &grid, int row, const PreferencesState &state)
{
    auto *label = new QLabel(u"Fiyat kaynağı"_s);
    m_source = new QLineEdit(state.quoteSourceText);
    m_source->setObjectName(u"SourceField"_s);
    m_source->setAccessibleName(label->text());
    m_source->setPlaceholderText(u"sunucu[:port], http://… ya da https://…"_s);
    label->setBuddy(m_source);
    m_sourceStatus = statusLabel(nullptr);
    m_sourceStatus->setObjectName(u"SourceStatus"_s);
    // textChanged, not textEdited: a screen reader's tool sets the whole text at once.
    connect(m_source, &QLineEdit::textChanged, this, &PreferencesWindow::sourceEdited);

    grid.addWidget(label, row, 0);
    grid.addWidget(m_source, row, 1, 1, 2);
    grid.addWidget(m_sourceStatus, row + 1, 1, 1, 2);
    showSourceStatus(state.quoteSourceText);
}

// A slider dragged by the pointer passes every integer: it settles on the nearest step.
void PreferencesWindow::sliderMoved(int value)
{
    const int stepped = (value + kOpacityStep / 2) / kOpacityStep * kOpacityStep;
    if (stepped != value) {
        m_opacity->setValue(stepped);
        return;
    }
    m_opacityValue->setText(percentText(value));
    emit opacityChosen(value);
}

void PreferencesWindow::sourceEdited(const QString &text)
{
    if (showSourceStatus(text))
        emit quoteSourceChosen(text);
}

bool PreferencesWindow::showSourceStatus(const QString &text)
{
    const auto read = readQuoteSource(text);
    QString status;
    if (!read.refusal.isEmpty())
        status = u"Kullanılamaz: "_s + refusalText(text);
    else if (read.value)
        status = u"Kullanılıyor: "_s + *read.value;
    else
        status = u"Boş: yerleşik kaynak kullanılıyor."_s;
    if (!m_state.environmentQuoteHost.isEmpty())
        status = u"ZELORA_QUOTE_HOST ortam değişkeni bu alanın önüne geçiyor: "_s
            + m_state.environmentQuoteHost + u"\n"_s + status;
    // A refusal is said as it appears and as it goes, not at each key typed into a usable text.
    const bool refused = !read.refusal.isEmpty();
    if (m_source->hasFocus() && (refused || m_sourceRefused) && status != m_sourceStatus->text())
        announce(m_source, status);
    m_sourceRefused = refused;
    m_sourceStatus->setText(status);
    m_source->setAccessibleDescription(status);
    return !refused;
}

void PreferencesWindow::autostartToggled(bool on)
{
    QString error;
    const bool done = on ? writeAutostartEntry(m_state.autostartPath, m_state.program, &error)
                         : removeAutostartEntry(m_state.autostartPath, &error);
    if (done) {
        m_autostartStatus->hide();
        return;
    }
    m_autostartStatus->setText(u"Başlangıç dosyası değiştirilemedi: "_s + error);
    m_autostartStatus->show();
    const QSignalBlocker quiet(m_autostart);
    m_autostart->setChecked(!on);
}

} // namespace zelora
