// The editor of one alert rule: instrument (a known name or any symbol), side, direction and price.
#pragma once

#include "settings/alert_rules_setting.h"
#include "sources/offered_instruments.h"

#include <QDialog>
#include <initializer_list>
#include <optional>
#include <utility>

class QComboBox;
class QDialogButtonBox;
class QFormLayout;
class QLabel;
class QLineEdit;
class QPushButton;

namespace zelora {

// One rule: instrument (a known name or any symbol), side, direction and price.
class AlertEditor : public QDialog
{
    Q_OBJECT
public:
    // Starts from `alert` when there is one: a readable rule as it is, an unreadable one with what
    // can be taken from it. The instrument list names every instrument the widget knows, then
    // those of `offered` it does not know, by the provider's own names.
    explicit AlertEditor(const StoredAlert *alert,
                         const std::vector<OfferedInstrument> &offered = {},
                         QWidget *parent = nullptr);

    QComboBox *instrumentField() const { return m_instrument; }
    QComboBox *sideField() const { return m_side; }
    QComboBox *directionField() const { return m_direction; }
    QLineEdit *priceField() const { return m_price; }
    QPushButton *saveButton() const { return m_save; }
    QLabel *instrumentMessage() const { return m_instrumentMessage; }
    QLabel *priceMessage() const { return m_priceMessage; }

    // The rule the fields describe, when they can be read; set once the editor is accepted.
    const std::optional<AlertRule> &rule() const { return m_rule; }

private:
    QFormLayout *buildFields(const std::vector<OfferedInstrument> &offered);
    QComboBox *choiceList(const QString &objectName,
                          std::initializer_list<std::pair<QString, int>> choices);
    QDialogButtonBox *buildButtons();
    void fillFrom(const StoredAlert &alert);
    void trySave();

    QComboBox *m_instrument = nullptr;
    QComboBox *m_side = nullptr;
    QComboBox *m_direction = nullptr;
    QLineEdit *m_price = nullptr;
    QLabel *m_instrumentMessage = nullptr;
    QLabel *m_priceMessage = nullptr;
    QPushButton *m_save = nullptr;
    std::optional<AlertRule> m_rule;
};

} // namespace zelora
