#include "preferences/keyboard_chain.h"

#include <QEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QShortcut>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <algorithm>
#include <tuple>

namespace zelora {

namespace {

void collectLayout(const QLayout &layout, QList<QWidget *> &out);

void collectWidget(QWidget *widget, QList<QWidget *> &out)
{
    if (widget->isWindow())
        return;
    // A focus proxy is reached through its owner: setTabOrder follows it there.
    if (widget->focusPolicy() & Qt::TabFocus)
        out.append(widget);
    if (const QLayout *own = widget->layout())
        collectLayout(*own, out);
}

// Where an item sits on screen, as far as its layout tells: rows before columns. A box layout
// lays its items out in the order they were added.
std::tuple<int, int, int> placeOf(const QLayout &layout, int index)
{
    int row = 0;
    int column = 0;
    int rowSpan = 0;
    int columnSpan = 0;
    if (const auto *grid = qobject_cast<const QGridLayout *>(&layout)) {
        grid->getItemPosition(index, &row, &column, &rowSpan, &columnSpan);
        return {row, column, index};
    }
    if (const auto *form = qobject_cast<const QFormLayout *>(&layout)) {
        QFormLayout::ItemRole role = QFormLayout::LabelRole;
        form->getItemPosition(index, &row, &role);
        return {row, int(role), index};
    }
    return {0, 0, index};
}

void collectLayout(const QLayout &layout, QList<QWidget *> &out)
{
    QList<std::tuple<int, int, int>> places;
    for (int i = 0; i < layout.count(); ++i)
        places.append(placeOf(layout, i));
    std::sort(places.begin(), places.end());
    for (const auto &place : places) {
        QLayoutItem *item = layout.itemAt(std::get<2>(place));
        if (QWidget *widget = item->widget())
            collectWidget(widget, out);
        else if (const QLayout *inner = item->layout())
            collectLayout(*inner, out);
    }
}

} // namespace

KeyboardChain::KeyboardChain(QTabWidget *pages, const QList<QWidget *> &after)
    : QObject(pages)
    , m_pages(pages)
{
    for (QWidget *widget : after)
        m_after.append(widget);
    connect(pages, &QTabWidget::currentChanged, this, &KeyboardChain::rebuild);
    // A page joins the tab widget's stack however it is added: insertTab, addTab or a page
    // class of its own. The chain is laid again once the page has settled in its window.
    if (auto *stack = pages->findChild<QStackedWidget *>(QString(), Qt::FindDirectChildrenOnly))
        stack->installEventFilter(this);
    installPageKeys();
    rebuild();
}

void KeyboardChain::installPageKeys()
{
    QWidget *window = m_pages->window();
    // Shortcuts rather than key events: a control that takes the focus's key presses (a list, a
    // field) would otherwise keep Ctrl+Tab, and the tab widget alone answers it only from within.
    const auto bind = [&](QKeyCombination keys, PageStep step) {
        auto *shortcut = new QShortcut(QKeySequence(keys), window);
        connect(shortcut, &QShortcut::activated, this, [this, step] { turnPage(step); });
    };
    bind(Qt::CTRL | Qt::Key_Tab, PageStep::Next);
    bind(Qt::CTRL | Qt::Key_PageDown, PageStep::Next);
    // Shift+Tab arrives as Backtab; the shortcut map also matches it to Shift+Tab.
    bind(Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab, PageStep::Previous);
    bind(Qt::CTRL | Qt::Key_PageUp, PageStep::Previous);
}

void KeyboardChain::rebuild()
{
    if (!m_pages)
        return;
    // The page tabs' scroll buttons show once the tabs outgrow the window; the arrow keys on the
    // tabs reach every page already, so the buttons are no stop of their own.
    for (QToolButton *scroll : m_pages->tabBar()->findChildren<QToolButton *>())
        scroll->setFocusPolicy(Qt::NoFocus);
    QList<QWidget *> chain {m_pages->tabBar()};
    if (QWidget *page = m_pages->currentWidget())
        chain.append(readingOrder(page));
    for (const QPointer<QWidget> &widget : std::as_const(m_after)) {
        if (widget)
            chain.append(widget);
    }
    // setTabOrder(a, b) moves b right behind a: the chain ends up in one run, the pages not shown
    // out of it (Qt passes over hidden controls anyway).
    for (qsizetype i = 1; i < chain.size(); ++i)
        QWidget::setTabOrder(chain[i - 1], chain[i]);
}

void KeyboardChain::turnPage(PageStep step)
{
    if (!m_pages || m_pages->count() == 0)
        return;
    const int count = m_pages->count();
    const int delta = step == PageStep::Next ? 1 : count - 1;
    int index = m_pages->currentIndex();
    for (int tried = 0; tried < count; ++tried) {
        index = (index + delta) % count;
        if (m_pages->isTabEnabled(index))
            break;
    }
    // The page tabs take the focus first: the tab bar then tells a screen reader of the new
    // current tab as the focused one, and Tab goes on into the new page.
    m_pages->tabBar()->setFocus(Qt::TabFocusReason);
    m_pages->setCurrentIndex(index);
}

QList<QWidget *> KeyboardChain::readingOrder(QWidget *page)
{
    QList<QWidget *> order;
    if (const QLayout *layout = page->layout())
        collectLayout(*layout, order);
    return order;
}

bool KeyboardChain::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::ChildAdded || event->type() == QEvent::ChildRemoved)
        QMetaObject::invokeMethod(this, &KeyboardChain::rebuild, Qt::QueuedConnection);
    return QObject::eventFilter(watched, event);
}

} // namespace zelora
