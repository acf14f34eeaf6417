/*
 * A dialog that collects one holding's instrument, amount and optional unit cost, and accepts only
 * once all three can be read. The constructor builds a form in which each field has a message
 * label beneath it, then adds the Save and Cancel buttons. When a stored entry is given, fillFrom
 * fills the fields from its parsed holding, or from the raw attribute texts when it has none. Save
 * runs trySave, which checks every field in one pass, writes each field's message, focuses the
 * first faulty field, and on success sets the holding and accepts.
 */
#include "preferences/holding_editor.h"

#include "preferences/editor_buttons.h"
#include "preferences/spoken_controls.h"
#include "quote/decimal_text.h"
#include "quote/instrument_names.h"
#include "settings/numbered_entries.h"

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

QString fromUtf8(std::string_view text)
{
    // The size is passed explicitly because a string_view need not end in a null character.
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

QString costText(const Holding &holding)
{
    // Symbols whose price pattern is FourDecimals show four decimals and all others two. The
    // caller must ensure the holding has a cost, since it is dereferenced here.
    const std::size_t decimals = pricePattern(holding.symbol) == PricePattern::FourDecimals ? 4 : 2;
    return fromUtf8(turkishDecimalText(*holding.cost, decimals));
}

} // namespace

HoldingEditor::HoldingEditor(const StoredHolding *stored, QWidget *parent)
    : QDialog(parent)
{
    setObjectName(u"HoldingEditor"_s);
    // A stored entry means editing and none means adding; the title tells the two apart.
    setWindowTitle(stored ? u"Varlığı Düzenle"_s : u"Varlık Ekle"_s);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(buildFields());
    layout->addWidget(buildButtons());
    // Filling comes last because fillFrom writes into the fields that buildFields has just
    // created.
    if (stored)
        fillFrom(*stored);
}

QFormLayout *HoldingEditor::buildFields()
{
    m_instrument = new QComboBox(this);
    m_instrument->setObjectName(u"HoldingInstrument"_s);
    speakChoices(m_instrument);
    // A currency the list does not name may be typed as its symbol ("AUDTRY").
    m_instrument->setEditable(true);
    // With NoInsert, typed text stays edit text and never becomes a list item; trySave reads it
    // from currentText.
    m_instrument->setInsertPolicy(QComboBox::NoInsert);
    // Only instruments that pass isHoldingSymbol are offered. Each item shows the name and carries
    // the symbol as its data.
    for (const KnownInstrument &known : knownInstruments()) {
        if (isHoldingSymbol(known.symbol))
            m_instrument->addItem(fromUtf8(known.name), fromUtf8(known.symbol));
    }
    m_amount = new QLineEdit(this);
    m_amount->setObjectName(u"HoldingAmount"_s);
    m_amount->setPlaceholderText(u"12,5 ya da 1.500"_s);
    m_cost = new QLineEdit(this);
    m_cost->setObjectName(u"HoldingCost"_s);
    m_cost->setPlaceholderText(u"isteğe bağlı: 2.950,50"_s);

    auto *form = new QFormLayout;
    // The label is the field's buddy, so its '&' letter jumps to the field. The accessible name is
    // the caption without the '&'. The message goes in its own row with an empty label, so it sits
    // under its field.
    const auto addRow = [&](const QString &caption, QWidget *field, QLabel *message) {
        auto *label = new QLabel(caption, this);
        label->setBuddy(field);
        field->setAccessibleName(QString(caption).remove(u'&'));
        form->addRow(label, field);
        form->addRow(QString(), message);
    };
    m_instrumentMessage = fieldMessage(u"HoldingInstrumentMessage"_s, this);
    addRow(u"&Enstrüman"_s, m_instrument, m_instrumentMessage);
    m_amountMessage = fieldMessage(u"HoldingAmountMessage"_s, this);
    addRow(u"&Miktar"_s, m_amount, m_amountMessage);
    m_costMessage = fieldMessage(u"HoldingCostMessage"_s, this);
    addRow(u"&Birim maliyeti (TL)"_s, m_cost, m_costMessage);
    return form;
}

QDialogButtonBox *HoldingEditor::buildButtons()
{
    QDialogButtonBox *buttons = saveCancelButtons(this);
    m_save = buttons->button(QDialogButtonBox::Save);
    connect(buttons, &QDialogButtonBox::accepted, this, &HoldingEditor::trySave);
    return buttons;
}

void HoldingEditor::fillFrom(const StoredHolding &stored)
{
    const std::optional<Holding> &holding = stored.holding;
    const QString symbol = holding
        ? fromUtf8(holding->symbol)
        : attributeValue(stored.attributes, u"symbol").value_or(QString());
    // A listed symbol selects its item. Any other symbol, for example "AUDTRY", is shown as edit
    // text.
    const int known = m_instrument->findData(symbol);
    if (known >= 0)
        m_instrument->setCurrentIndex(known);
    else
        m_instrument->setEditText(symbol);
    // An unreadable entry gets back the exact texts the file holds, with empty text where an
    // attribute is absent, so they can be corrected.
    if (!holding) {
        m_amount->setText(attributeValue(stored.attributes, u"amount").value_or(QString()));
        m_cost->setText(attributeValue(stored.attributes, u"cost").value_or(QString()));
        return;
    }
    m_amount->setText(fromUtf8(turkishDecimalText(holding->amount, 0)));
    // Without a stored cost, the cost field stays empty, which trySave reads as no cost.
    if (holding->cost)
        m_cost->setText(costText(*holding));
}

// The dialog stays open on a refusal, the first field with a fault focused.
void HoldingEditor::trySave()
{
    const QString typed = m_instrument->currentText().trimmed();
    // MatchFixedString compares case-insensitively, so a listed name typed in other letter cases
    // still maps to that item's symbol. Text that matches no item is taken as the symbol itself.
    const int known = m_instrument->findText(typed, Qt::MatchFixedString);
    const QString symbol = known >= 0 ? m_instrument->itemData(known).toString() : typed;
    const bool symbolUsable = isHoldingSymbol(symbol.toStdString());
    // All three messages are rewritten on every attempt, each with empty text when its field
    // reads, so an earlier message does not outlive the fault.
    tellBeside(m_instrumentMessage, m_instrument,
               symbolUsable ? QString()
                            : u"Bu enstrüman kullanılamaz: listeden bir ad seçin ya da TRY ile "
                              u"biten bir döviz sembolü yazın (AUDTRY gibi)."_s);
    const auto amount = readTypedDecimal(m_amount->text().toStdString());
    tellBeside(m_amountMessage, m_amount,
               amount ? QString()
                      : u"Miktar okunamadı: \""_s + m_amount->text()
                       + u"\". 12,5 ya da 1.500 gibi, sıfırdan büyük bir miktar yazın."_s);
    // A cost field that is blank or only spaces means no cost and is not an error. Only a
    // non-blank cost that cannot be read is refused.
    const bool hasCost = !m_cost->text().trimmed().isEmpty();
    const auto cost = hasCost ? readTypedDecimal(m_cost->text().toStdString()) : std::nullopt;
    tellBeside(m_costMessage, m_cost,
               !hasCost || cost ? QString()
                                : u"Maliyet okunamadı: \""_s + m_cost->text()
                       + u"\". 2.950,50 ya da 2950.5 gibi, sıfırdan büyük bir tutar "
                         u"yazın ya da boş bırakın."_s);
    // The checks follow the form from top to bottom, so the highest faulty field takes the focus.
    if (!symbolUsable)
        m_instrument->setFocus();
    else if (!amount)
        m_amount->setFocus();
    else if (hasCost && !cost)
        m_cost->setFocus();
    else {
        // The cost may be nullopt here. holding() is set only on this path, just before the dialog
        // is accepted.
        m_holding = Holding {symbol.toStdString(), *amount, cost};
        accept();
    }
}

} // namespace zelora
