// A list of numbered entries (alert rules, holdings) read as sentences, with "Ekle", "Düzenle" and
// "Sil": the controls a settings page keeps such a list with, and when each button is available.
#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include <cstddef>

class QListWidget;
class QPushButton;
class QVBoxLayout;
class QWidget;

namespace zelora {

class EntryList : public QObject
{
    Q_OBJECT
public:
    // The object names the tests and screen readers know the controls by.
    struct Names
    {
        QString caption; // the list's label, with its mnemonic ("&Alarmlar")
        QString list;
        QString addButton;
        QString editButton;
        QString removeButton;
    };

    // The controls are children of `page`, in `layout`: the label, the list, the buttons' row.
    EntryList(QWidget &page, QVBoxLayout &layout, const Names &names);

    QListWidget *list() const { return m_list; }
    QPushButton *addButton() const { return m_add; }
    QPushButton *editButton() const { return m_edit; }
    QPushButton *removeButton() const { return m_remove; }

    // Lists these sentences with `selected` chosen (-1: none); "Ekle" only while `canAdd`.
    void show(const QStringList &sentences, int selected, bool canAdd);
    int selectedRow() const; // -1 without a selection

signals:
    void addRequested();
    // Enter or a double click on an entry, or "Düzenle" with one selected.
    void editRequested(std::size_t index);
    void removeRequested(std::size_t index);

private:
    void updateButtons();

    QListWidget *m_list = nullptr;
    QPushButton *m_add = nullptr;
    QPushButton *m_edit = nullptr;
    QPushButton *m_remove = nullptr;
    bool m_canAdd = true;
};

} // namespace zelora
