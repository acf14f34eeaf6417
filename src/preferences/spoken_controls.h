// Small aids that let a screen reader hear the settings window's controls as they are seen: a
// list's current choice and each change of it, and a message that appears beside a field.
#pragma once

#include <QString>

class QAbstractItemView;
class QComboBox;
class QLabel;
class QWidget;

namespace zelora {

// Said once by a listening screen reader wherever the focus is, also when it is the same text as
// the last time; nothing is shown. `near` names the window it is said in.
void announce(QWidget *near, const QString &text);

// The list is heard with its current choice as it takes the focus, and each new choice is heard
// as it is made while the list has the focus (by arrow keys, letters or the wheel). Call it as the
// list is made, before it is filled and before it is made editable.
void speakChoices(QComboBox *list);

// A list reached by Tab (or Shift+Tab) without a selection selects its current item, so that the
// item is heard as the list takes the focus and the buttons that act on a selection can be used.
void selectOnKeyboardFocus(QAbstractItemView *view);

// A hidden label for why a field's text is refused, shown as plain text (it quotes what the user
// typed) and wrapped.
QLabel *fieldMessage(const QString &objectName, QWidget *parent);
// Shows why beside the field, to the eye and to a screen reader (the field's description, and
// said at once); empty clears it.
void tellBeside(QLabel *message, QWidget *field, const QString &why);

} // namespace zelora
