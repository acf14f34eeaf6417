/*
 * Registers, once per process, an accessibility factory that gives each TZeloraForm a
 * QAccessibleWidget with the Window role. For any other object it returns nullptr, leaving that
 * object to Qt's other factories.
 */
#include "app/zelora_form_accessibility.h"

#include "app/zelora_form.h"

#include <QAccessibleWidget>

namespace zelora {

namespace {

QAccessibleInterface *zeloraFormFactory(const QString &, QObject *object)
{
    if (auto *form = qobject_cast<TZeloraForm *>(object))
        return new QAccessibleWidget(form, QAccessible::Window);
    return nullptr;
}

} // namespace

void installZeloraFormAccessibility()
{
    // The function-local static runs the lambda once; later calls only read the flag.
    static const bool installed = [] {
        QAccessible::installFactory(&zeloraFormFactory);
        return true;
    }();
    Q_UNUSED(installed);
}

} // namespace zelora
