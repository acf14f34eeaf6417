#include "app/zelora_form_accessibility.h"

#include <QAccessibleWidget>
#include <QApplication>
#include <QWidget>

namespace zelora {

namespace {

// A window to assistive technology, as a dialog or a main window is, not an anonymous pane. It is
// described by its status, so that a screen reader says "Zelora, Son Güncelleme 16:27" when the
// window takes focus.
class ZeloraFormAccessible : public QAccessibleWidget
{
public:
    ZeloraFormAccessible(QWidget *widget, const StatusWindow &window)
        : QAccessibleWidget(widget, QAccessible::Window)
        , m_window(window)
    { }

    QString text(QAccessible::Text t) const override
    {
        if (t != QAccessible::Description || !isValid())
            return QAccessibleWidget::text(t);
        return m_window.statusText().trimmed();
    }

    // Qt reports the window's activation again whenever its native window loses or regains the
    // input focus. When our menu opens and takes it, that would make a screen reader speak the
    // window over the menu's first entry: while a menu is open, the menu is where the user is.
    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        if (QApplication::activePopupWidget())
            state.active = false;
        return state;
    }

private:
    const StatusWindow &m_window;
};

QAccessibleInterface *zeloraFormFactory(const QString &, QObject *object)
{
    auto *widget = qobject_cast<QWidget *>(object);
    if (const auto *window = dynamic_cast<const StatusWindow *>(widget))
        return new ZeloraFormAccessible(widget, *window);
    return nullptr;
}

bool isDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

} // namespace

void installZeloraFormAccessibility()
{
    static const bool installed = [] {
        QAccessible::installFactory(&zeloraFormFactory);
        return true;
    }();
    Q_UNUSED(installed);
}

void statusChanged(QWidget &window, const QString &previousStatus, const QString &status)
{
    if (!QAccessible::isActive() || status == previousStatus)
        return;
    QAccessibleEvent event(&window, QAccessible::DescriptionChanged);
    QAccessible::updateAccessibility(&event);
}

QString spokenChange(const QString &hint)
{
    QString spoken = hint;
    for (qsizetype i = 1; i + 1 < spoken.size(); ++i) {
        if (spoken[i] == QLatin1Char('.') && isDigit(spoken[i - 1]) && isDigit(spoken[i + 1]))
            spoken[i] = QLatin1Char(',');
    }
    return spoken;
}

} // namespace zelora
