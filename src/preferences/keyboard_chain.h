// The settings window's keyboard: Tab in reading order through the page tabs, the shown page and
// the buttons below it, and Ctrl+Tab / Ctrl+PageDown between pages from anywhere in the window.
#pragma once

#include <QList>
#include <QObject>
#include <QPointer>

class QTabWidget;
class QWidget;

namespace zelora {

enum class PageStep { Next, Previous };

class KeyboardChain : public QObject
{
    Q_OBJECT
public:
    // pages: the window's tabs; after: what follows the pages on screen, in order ("Kapat").
    // Installs the page keys on the window of `pages`; the chain follows every page shown and
    // every page added, however it was added.
    KeyboardChain(QTabWidget *pages, const QList<QWidget *> &after);

    // Lays the chain again: the page tabs, the current page's controls, then `after`.
    void rebuild();
    // The next or previous page, round from the last to the first, with the focus on the page
    // tabs so that the new page is heard by its name.
    void turnPage(PageStep step);

    // The controls of `page` that Tab stops at, as they are read: the page's layouts from top to
    // bottom, a grid or form row by row, left to right; a control's own inner parts are its own.
    static QList<QWidget *> readingOrder(QWidget *page);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void installPageKeys();

    QPointer<QTabWidget> m_pages;
    QList<QPointer<QWidget>> m_after;
};

} // namespace zelora
