#include "preferences/spoken_controls.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QComboBox>
#include <QFocusEvent>
#include <QItemSelectionModel>
#include <QLabel>

using namespace Qt::Literals::StringLiterals;

namespace zelora {

namespace {

// Marks the widgets whose accessible interface this file makes.
constexpr char kSpokenChoices[] = "zeloraSpokenChoices";
constexpr char kNoticeName[] = "ZeloraSpokenNotice";

// A notification that appears is what a screen reader speaks wherever the focus is; a label that
// changes its text is not (it is only read when reached).
class NoticeAccessible : public QAccessibleWidget
{
public:
    explicit NoticeAccessible(QWidget *widget)
        : QAccessibleWidget(widget, QAccessible::Notification)
    { }
};

// Qt's own interface for a list that is not editable offers its choice as the name, which a
// screen reader replaces by the list's label, and as a value that it does not read for this role:
// it reads the list's text instead, which Qt does not offer. This one offers the choice as text.
class ChoiceListAccessible : public QAccessibleWidget, public QAccessibleTextInterface
{
public:
    explicit ChoiceListAccessible(QComboBox *list)
        : QAccessibleWidget(list, QAccessible::ComboBox)
    { }

    QComboBox *list() const { return static_cast<QComboBox *>(widget()); }

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Value)
            return choice();
        return QAccessibleWidget::text(t);
    }

    void *interface_cast(QAccessible::InterfaceType t) override
    {
        if (t == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface *>(this);
        return QAccessibleWidget::interface_cast(t);
    }

    QStringList actionNames() const override
    {
        return QStringList {showMenuAction()} + QAccessibleWidget::actionNames();
    }
    void doAction(const QString &action) override
    {
        if (action == showMenuAction())
            list()->showPopup();
        else
            QAccessibleWidget::doAction(action);
    }

    // The text interface, read only: the current choice.
    QString text(int start, int end) const override { return choice().mid(start, end - start); }
    int characterCount() const override { return int(choice().size()); }
    void selection(int, int *start, int *end) const override { *start = *end = 0; }
    int selectionCount() const override { return 0; }
    void addSelection(int, int) override { }
    void removeSelection(int) override { }
    void setSelection(int, int, int) override { }
    int cursorPosition() const override { return 0; }
    void setCursorPosition(int) override { }
    QRect characterRect(int) const override { return {}; }
    int offsetAtPoint(const QPoint &) const override { return -1; }
    void scrollToSubstring(int, int) override { }
    QString attributes(int, int *start, int *end) const override
    {
        *start = 0;
        *end = characterCount();
        return {};
    }

private:
    QString choice() const { return list()->currentText(); }
};

// Qt gives a list that takes the focus a current item without selecting it and says nothing of
// it: a screen reader hears the list and its size, and the first arrow key skips that item.
class SelectOnKeyboardFocus : public QObject
{
public:
    explicit SelectOnKeyboardFocus(QAbstractItemView *view)
        : QObject(view)
        , m_view(view)
    {
        view->installEventFilter(this);
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::FocusIn) {
            const auto reason = static_cast<QFocusEvent *>(event)->reason();
            if (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason)
                // After Qt has told of the list itself taking the focus.
                QMetaObject::invokeMethod(this, &SelectOnKeyboardFocus::select,
                                          Qt::QueuedConnection);
        }
        return QObject::eventFilter(watched, event);
    }

private:
    void select()
    {
        QItemSelectionModel *selection = m_view->selectionModel();
        if (!m_view->hasFocus() || !selection || selection->hasSelection() || !m_view->model()
            || m_view->model()->rowCount(m_view->rootIndex()) == 0)
            return;
        QModelIndex current = m_view->currentIndex();
        if (!current.isValid())
            current = m_view->model()->index(0, 0, m_view->rootIndex());
        // Made current anew: a current item that changes is what Qt tells as the focused one.
        selection->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
        m_view->setCurrentIndex(current);
        selection->select(current, QItemSelectionModel::ClearAndSelect);
    }

    QAbstractItemView *m_view;
};

QAccessibleInterface *spokenControlsFactory(const QString &className, QObject *object)
{
    if (!object || !object->isWidgetType())
        return nullptr;
    auto *widget = static_cast<QWidget *>(object);
    // An editable list is heard by its own text field, which Qt's interface offers as its child.
    if (className == u"QComboBox"_s && object->property(kSpokenChoices).toBool()
        && !static_cast<QComboBox *>(widget)->isEditable())
        return new ChoiceListAccessible(static_cast<QComboBox *>(widget));
    if (className == u"QWidget"_s && object->objectName() == QLatin1String(kNoticeName))
        return new NoticeAccessible(widget);
    return nullptr;
}

void installFactoryOnce()
{
    static const bool installed = [] {
        QAccessible::installFactory(spokenControlsFactory);
        return true;
    }();
    Q_UNUSED(installed);
}

} // namespace

void announce(QWidget *near, const QString &text)
{
    if (!near || text.isEmpty())
        return;
    installFactoryOnce();
    QWidget *window = near->window();
    auto *notice = window->findChild<QWidget *>(QLatin1String(kNoticeName));
    if (!notice) {
        // Named before it joins the window: the interface a screen reader is given is made as
        // the window tells of its new child, and is kept.
        notice = new QWidget;
        notice->setObjectName(QLatin1String(kNoticeName));
        notice->setFocusPolicy(Qt::NoFocus);
        notice->setAttribute(Qt::WA_TransparentForMouseEvents);
        notice->setGeometry(0, 0, 0, 0);
        notice->setParent(window);
        QAccessibleInterface *face = QAccessible::queryAccessibleInterface(notice);
        if (face && face->role() != QAccessible::Notification)
            QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(face));
    }
    // Hidden first, so that it appears again even while the last message is still shown.
    notice->hide();
    notice->setAccessibleName(text);
    notice->show();
}

void speakChoices(QComboBox *list)
{
    installFactoryOnce();
    list->setProperty(kSpokenChoices, true);
    QObject::connect(list, &QComboBox::currentIndexChanged, list, [list] {
        // Only a change the user makes here: lists filled or set by the program stay quiet.
        const QWidget *focus = list->window()->focusWidget();
        if (focus && (focus == list || list->isAncestorOf(focus)))
            announce(list, list->currentText());
    });
}

void selectOnKeyboardFocus(QAbstractItemView *view)
{
    new SelectOnKeyboardFocus(view);
}

QLabel *fieldMessage(const QString &objectName, QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setObjectName(objectName);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->hide();
    return label;
}

void tellBeside(QLabel *message, QWidget *field, const QString &why)
{
    message->setText(why);
    message->setVisible(!why.isEmpty());
    message->setAccessibleName(why);
    field->setAccessibleDescription(why);
    announce(field, why);
}

} // namespace zelora
