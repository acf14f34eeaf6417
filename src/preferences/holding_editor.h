// The editor of one holding: instrument, amount and the optional cost of one unit.
#pragma once

#include "settings/holdings_setting.h"

#include <QDialog>
#include <optional>

class QComboBox;
class QDialogButtonBox;
class QFormLayout;
class QLabel;
class QLineEdit;
class QPushButton;

namespace zelora {

class HoldingEditor : public QDialog
{
    Q_OBJECT
public:
    // Starts from `stored` when there is one: a readable holding as it is, an unreadable one with
    // the texts the file holds.
    explicit HoldingEditor(const StoredHolding *stored, QWidget *parent = nullptr);

    QComboBox *instrumentField() const { return m_instrument; }
    QLineEdit *amountField() const { return m_amount; }
    QLineEdit *costField() const { return m_cost; }
    QPushButton *saveButton() const { return m_save; }
    QLabel *instrumentMessage() const { return m_instrumentMessage; }
    QLabel *amountMessage() const { return m_amountMessage; }
    QLabel *costMessage() const { return m_costMessage; }

    // The holding the fields describe, when they can be read; set once the editor is accepted.
    const std::optional<Holding> &holding() const { return m_holding; }

private:
    QFormLayout *buildFields();
    QDialogButtonBox *buildButtons();
    void fillFrom(const StoredHolding &stored);
    void trySave();

    QComboBox *m_instrument = nullptr;
    QLineEdit *m_amount = nullptr;
    QLineEdit *m_cost = nullptr;
    QLabel *m_instrumentMessage = nullptr;
    QLabel *m_amountMessage = nullptr;
    QLabel *m_costMessage = nullptr;
    QPushButton *m_save = nullptr;
    std::optional<Holding> m_holding;
};

} // namespace zelora
