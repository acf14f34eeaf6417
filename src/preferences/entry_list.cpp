/*
 * Builds and keeps a page's entry list. The constructor places a label, the list and a row of
 * three buttons into the page's layout, and turns list activation and button clicks into request
 * signals that carry a row index. The page answers those by changing its own entries and calling
 * show(), which rebuilds every row, restores the chosen row and recomputes which buttons are
 * enabled. Edit and remove follow an actual selection rather than the current row, while add
 * follows only the flag last passed to show().
 */
#include "preferences/entry_list.h"

#include "preferences/spoken_controls.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace zelora {

namespace {

QPushButton *button(const QString &caption, const QString &objectName, QWidget &page)
{
    auto *made = new QPushButton(caption, &page);
    made->setObjectName(objectName);
    return made;
}

} // namespace

// Parented to the page, so this object and its connections go away with the page's controls.
EntryList::EntryList(QWidget &page, QVBoxLayout &layout, const Names &names)
    : QObject(&page)
{
    auto *label = new QLabel(names.caption, &page);
    m_list = new QListWidget(&page);
    m_list->setObjectName(names.list);
    // The mnemonic marker is stripped for screen readers: "&Alarmlar" is announced as "Alarmlar".
    m_list->setAccessibleName(QString(names.caption).remove(u'&'));
    selectOnKeyboardFocus(m_list);
    // An unreadable entry quotes the file and runs long: it wraps rather than scrolls sideways.
    m_list->setWordWrap(true);
    // Adjust lays the items out again when the list is resized, so wrapped sentences follow the
    // new width.
    m_list->setResizeMode(QListView::Adjust);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    label->setBuddy(m_list);
    m_add = button(u"&Ekle"_s, names.addButton, page);
    m_edit = button(u"&Düzenle"_s, names.editButton, page);
    m_remove = button(u"&Sil"_s, names.removeButton, page);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_add);
    buttons->addWidget(m_edit);
    buttons->addWidget(m_remove);
    buttons->addStretch();
    layout.addWidget(label);
    layout.addWidget(m_list);
    layout.addLayout(buttons);

    connect(m_list, &QListWidget::itemSelectionChanged, this, &EntryList::updateButtons);
    // Activation needs no selection: the activated item's row is the index sent.
    connect(m_list, &QListWidget::itemActivated, this,
            [this](QListWidgetItem *item) { emit editRequested(std::size_t(m_list->row(item))); });
    connect(m_add, &QPushButton::clicked, this, &EntryList::addRequested);
    connect(m_edit, &QPushButton::clicked, this, [this] {
        if (selectedRow() >= 0)
            emit editRequested(std::size_t(selectedRow()));
    });
    connect(m_remove, &QPushButton::clicked, this, [this] {
        if (selectedRow() >= 0)
            emit removeRequested(std::size_t(selectedRow()));
    });
}

void EntryList::show(const QStringList &sentences, int selected, bool canAdd)
{
    m_canAdd = canAdd;
    // Clearing and refilling would otherwise emit itemSelectionChanged at each step; the buttons
    // are brought up to date once, at the end, instead.
    const QSignalBlocker quiet(m_list);
    m_list->clear();
    for (const QString &sentence : sentences) {
        auto *item = new QListWidgetItem(sentence, m_list);
        item->setData(Qt::AccessibleTextRole, sentence);
    }
    // With -1 the rebuilt list has no current row, so edit and remove stay disabled until the user
    // selects one.
    if (selected >= 0)
        m_list->setCurrentRow(selected);
    updateButtons();
}

int EntryList::selectedRow() const
{
    const QList<QListWidgetItem *> selected = m_list->selectedItems();
    return selected.isEmpty() ? -1 : m_list->row(selected.first());
}

// A list that takes the focus gets a current row without a selection: only a selection counts.
void EntryList::updateButtons()
{
    const bool selected = selectedRow() >= 0;
    m_edit->setEnabled(selected);
    m_remove->setEnabled(selected);
    m_add->setEnabled(m_canAdd);
}

} // namespace zelora
