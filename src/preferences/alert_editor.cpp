/*
 * A dialog to add an alert rule, or to edit a stored one. The constructor builds the fields, then
 * the Save and Cancel buttons, then fills the fields from the stored alert, which needs them
 * built. Saving runs trySave, which reads and checks the instrument and the price; only when both
 * pass does it set m_rule and accept the dialog.
 */
#include "preferences/alert_editor.h"

#include "preferences/editor_buttons.h"
#include "preferences/spoken_controls.h"
#include "quote/alert_price_text.h"
#include "quote/board_rows.h"
#include "quote/instrument_names.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace zelora {

namespace {

QString fromUtf8(const std::string &text)
{
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

// The first attribute of that name wins; nullopt when there is none.
std::optional<QString> attribute(const StoredAlert &alert, QStringView name)
{
    for (const ConfigAttribute &a : alert.attributes) {
        if (a.name == name)
            return a.value;
    }
    return std::nullopt;
}

QString priceText(const AlertRule &rule)
{
    return QString::fromStdString(turkishAlertPriceText(rule.price, pricePattern(rule.symbol)));
}

} // namespace

AlertEditor::AlertEditor(const StoredAlert *alert, const std::vector<OfferedInstrument> &offered,
                         QWidget *parent)
    : QDialog(parent)
{
    setObjectName(u"AlertEditor"_s);
    setWindowTitle(alert ? u"Alarmı Düzenle"_s : u"Alarm Ekle"_s);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(buildFields(offered));
    layout->addWidget(buildButtons());
    if (alert)
        fillFrom(*alert);
}

QFormLayout *AlertEditor::buildFields(const std::vector<OfferedInstrument> &offered)
{
    m_instrument = new QComboBox(this);
    m_instrument->setObjectName(u"AlertInstrument"_s);
    speakChoices(m_instrument);
    // Any symbol of the page may be typed, as for the rows.
    m_instrument->setEditable(true);
    // Typed text is never added as an item; trySave reads it from currentText.
    m_instrument->setInsertPolicy(QComboBox::NoInsert);
    // A rule may watch what the provider does not carry yet: every known instrument is offered.
    for (const KnownInstrument &known : knownInstruments())
        m_instrument->addItem(
            QString::fromUtf8(known.name.data(), qsizetype(known.name.size())),
            QString::fromLatin1(known.symbol.data(), qsizetype(known.symbol.size())));
    // An offered symbol already in the list is skipped, so a known instrument's name wins, and
    // repeated offers appear once.
    for (const OfferedInstrument &other : offered) {
        if (m_instrument->findData(fromUtf8(other.symbol)) < 0)
            m_instrument->addItem(fromUtf8(other.name), fromUtf8(other.symbol));
    }
    m_instrumentMessage = fieldMessage(u"AlertInstrumentMessage"_s, this);
    // Item data is the enum value as an int, cast back in trySave; fillFrom also relies on Buy
    // being index 0 and Sell index 1.
    m_side = choiceList(u"AlertSide"_s,
                        {{u"Alış"_s, int(AlertSide::Buy)}, {u"Satış"_s, int(AlertSide::Sell)}});
    m_direction = choiceList(
        u"AlertDirection"_s,
        {{u"en az"_s, int(AlertDirection::AtLeast)}, {u"en çok"_s, int(AlertDirection::AtMost)}});
    m_price = new QLineEdit(this);
    m_price->setObjectName(u"AlertPrice"_s);
    m_price->setPlaceholderText(u"2.950,50 ya da 2950.5"_s);
    m_priceMessage = fieldMessage(u"AlertPriceMessage"_s, this);

    auto *form = new QFormLayout;
    const auto addRow = [&](const QString &caption, QWidget *field, QLabel *message) {
        auto *label = new QLabel(caption, this);
        label->setBuddy(field);
        // The '&' marks the mnemonic and is not spoken: "&Fiyat (TL)" gives the accessible name
        // "Fiyat (TL)"; the buddy makes the mnemonic focus the field.
        field->setAccessibleName(QString(caption).remove(u'&'));
        form->addRow(label, field);
        if (message)
            form->addRow(QString(), message);
    };
    addRow(u"&Enstrüman"_s, m_instrument, m_instrumentMessage);
    addRow(u"&Taraf"_s, m_side, nullptr);
    addRow(u"&Yön"_s, m_direction, nullptr);
    addRow(u"&Fiyat (TL)"_s, m_price, m_priceMessage);
    return form;
}

QComboBox *AlertEditor::choiceList(const QString &objectName,
                                   std::initializer_list<std::pair<QString, int>> choices)
{
    auto *list = new QComboBox(this);
    list->setObjectName(objectName);
    speakChoices(list);
    for (const auto &[caption, value] : choices)
        list->addItem(caption, value);
    return list;
}

QDialogButtonBox *AlertEditor::buildButtons()
{
    QDialogButtonBox *buttons = saveCancelButtons(this);
    m_save = buttons->button(QDialogButtonBox::Save);
    // Saving is tied to trySave rather than to accept, so the dialog closes only on valid input.
    connect(buttons, &QDialogButtonBox::accepted, this, &AlertEditor::trySave);
    return buttons;
}

// A readable rule as it is; an unreadable one with what can be taken from its attributes.
void AlertEditor::fillFrom(const StoredAlert &alert)
{
    const std::optional<AlertRule> &rule = alert.rule;
    const QString symbol
        = rule ? fromUtf8(rule->symbol) : attribute(alert, u"symbol").value_or(QString());
    // A symbol that is an item's data selects that item; any other, even an empty one, is shown as
    // typed text.
    const int known = m_instrument->findData(symbol);
    if (known >= 0)
        m_instrument->setCurrentIndex(known);
    else
        m_instrument->setEditText(symbol);
    const QString side = attribute(alert, u"side").value_or(QString());
    if (rule)
        m_side->setCurrentIndex(m_side->findData(int(rule->side)));
    else if (side == u"alis" || side == u"satis")
        m_side->setCurrentIndex(side == u"alis" ? 0 : 1);
    const auto below = attribute(alert, u"below");
    // Without a rule, "en çok" is chosen only when there is a below attribute and no above
    // attribute; in every other case the first item, "en az", stays.
    if (rule ? rule->direction == AlertDirection::AtMost : (below && !attribute(alert, u"above")))
        m_direction->setCurrentIndex(1);
    if (rule)
        m_price->setText(priceText(*rule));
    else
        m_price->setText(attribute(alert, u"above").value_or(below.value_or(QString())));
}

// The dialog stays open on a refusal, the field with the fault focused.
void AlertEditor::trySave()
{
    const QString typed = m_instrument->currentText().trimmed();
    // MatchFixedString compares case-insensitively with the item names, so a typed name gives its
    // symbol from the item data; text that matches no name is taken as the symbol itself.
    const int known = m_instrument->findText(typed, Qt::MatchFixedString);
    const QString symbol = known >= 0 ? m_instrument->itemData(known).toString() : typed;
    const bool symbolUsable = isUsableRowSymbol(symbol.toStdString());
    // Both fields are checked before either refusal, so one press updates both messages, with an
    // empty text for a field that passes; focus then goes to the instrument first.
    tellBeside(m_instrumentMessage, m_instrument,
               symbolUsable ? QString()
                            : u"Bu enstrüman kullanılamaz: bir ad seçin ya da bir sembol yazın "
                              u"(en çok 32 karakter)."_s);

    const auto price = readTypedAlertPrice(m_price->text().toStdString());
    tellBeside(m_priceMessage, m_price,
               price ? QString()
                     : u"Fiyat okunamadı: \""_s + m_price->text()
                       + u"\". 2.950,50 ya da 2950.5 gibi, sıfırdan büyük bir fiyat yazın."_s);
    if (!symbolUsable) {
        m_instrument->setFocus();
        return;
    }
    if (!price) {
        m_price->setFocus();
        return;
    }
    // m_rule is set only here, after both checks pass, just before the dialog is accepted.
    m_rule = AlertRule {symbol.toStdString(), AlertSide(m_side->currentData().toInt()),
                        AlertDirection(m_direction->currentData().toInt()), *price};
    accept();
}

} // namespace zelora
