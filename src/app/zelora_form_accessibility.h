// The board window as a screen reader meets it: a window named by its title and described by its
// status, and change figures spoken with the decimal comma.
#pragma once

#include <QString>

class QWidget;

namespace zelora {

// A top-level window that a screen reader meets as a window described by its status line.
class StatusWindow
{
public:
    virtual ~StatusWindow() = default;
    virtual QString statusText() const = 0;
};

// For every QWidget that is a StatusWindow. Safe to call often.
void installZeloraFormAccessibility();

// The window's status line may have changed from `previousStatus`: its description follows it.
void statusChanged(QWidget &window, const QString &previousStatus, const QString &status);

// A change figure as it is spoken: "Düşüyor (-0.08)" is read "Düşüyor (-0,08)", with the decimal
// comma, although the hint shows the figure as the page gave it.
QString spokenChange(const QString &hint);

} // namespace zelora
