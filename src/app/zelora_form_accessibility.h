// The board window as a screen reader meets it: a window named by its title and described by its
// status, and change figures spoken with the decimal comma.
#pragma once

class QString;

namespace zelora {

class TZeloraForm;

// Safe to call often.
void installZeloraFormAccessibility();

// The window's status line may have changed: its description follows it.
void statusChanged(TZeloraForm &form, const QString &previousStatus);

// A change figure as it is spoken: "Düşüyor (-0.08)" is read "Düşüyor (-0,08)", with the decimal
// comma, although the hint shows the figure as the page gave it.
QString spokenChange(const QString &hint);

} // namespace zelora
