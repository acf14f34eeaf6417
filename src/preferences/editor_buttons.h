// The "Kaydet" and "Vazgeç" buttons under an item editor of the settings window.
#pragma once

class QDialog;
class QDialogButtonBox;

namespace zelora {

// "Vazgeç" rejects `editor`; "Kaydet" only emits the box's accepted(), for the editor to check its
// fields before it accepts.
QDialogButtonBox *saveCancelButtons(QDialog *editor);

} // namespace zelora
