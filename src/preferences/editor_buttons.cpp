/*
 * Builds the two-button box as a child of the editor, so the dialog owns it, replaces both
 * captions with Turkish ones, and connects only the box's rejected signal here.
 */
#include "preferences/editor_buttons.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QPushButton>

namespace zelora {

QDialogButtonBox *saveCancelButtons(QDialog *editor)
{
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Save | QDialogButtonBox::Cancel, editor);
    buttons->button(QDialogButtonBox::Save)->setText(QStringLiteral("Kaydet"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Vazgeç"));
    QObject::connect(buttons, &QDialogButtonBox::rejected, editor, &QDialog::reject);
    return buttons;
}

} // namespace zelora
