/*
 * Connects a board form's scene to PriceHistory through a menu action, a scene event filter and a
 * hint-picture callback. Rows are matched to scene objects by the names boardRow and slotName give
 * for their buy, sell and indicator slots. A right press stores the row under the pointer; the
 * menu's aboutToShow moves it into m_menuRow, so that "Grafik" charts that row. A left double
 * click on a shown price, or Enter on a focused price, opens the chart directly and consumes the
 * event.
 */
#include "app/history_join.h"

#include "app/zelora_form.h"
#include "scene/td2_object.h"
#include "scene/td2_scene.h"

#include <QAction>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>

namespace zelora {
namespace {

// The hint's line of the last day, in logical pixels.
constexpr QSize kHintPictureSize(160, 36);

} // namespace

HistoryJoin::HistoryJoin(TZeloraForm &form, const QString &directory, RefreshClock clock)
    : m_form(form)
    , m_scene(form.scene())
    , m_history(form.boardOwner(), form, directory, form.settings(), std::move(clock))
{
    addMenuItem();
    m_scene->installEventFilter(this);
    // Objects that are not buy or sell texts get a null image, so their hint carries no picture.
    m_scene->setHintPicture([this](const TD2Object &object, qreal scale) {
        const std::optional<int> row = priceRow(object);
        if (!row)
            return QImage();
        return m_history.lastDayPicture(m_form.board().rowSymbols()[std::size_t(*row)],
                                        kHintPictureSize, scale);
    });
}

HistoryJoin::~HistoryJoin()
{
    // m_scene is a QPointer, so this is skipped when the scene is already gone. Otherwise clearing
    // the callback stops the scene from calling into a destroyed join.
    if (m_scene)
        m_scene->setHintPicture({});
}

void HistoryJoin::addMenuItem()
{
    QMenu *menu = m_form.popupMenu();
    const QList<QAction *> items = menu->actions();
    const auto update = std::find_if(items.begin(), items.end(), [](const QAction *item) {
        return item->objectName() == QLatin1String("MenuItem2");
    });
    // With actions [A, MenuItem2, B], after is B and the chart item lands between MenuItem2 and B.
    // If MenuItem2 is missing or last, after is null and insertAction appends the item.
    QAction *after = update == items.end() || update + 1 == items.end() ? nullptr : *(update + 1);
    m_chartItem = new QAction(QStringLiteral("Grafik"), menu);
    m_chartItem->setObjectName(QStringLiteral("ChartMenuItem"));
    menu->insertAction(after, m_chartItem);
    connect(m_chartItem, &QAction::triggered, this, &HistoryJoin::chartMenuItemClick);
    // A right press opens the menu at once, inside the press: the row it was on is known then.
    connect(menu, &QMenu::aboutToShow, this, [this] { m_menuRow = std::exchange(m_pressRow, {}); });
}

void HistoryJoin::chartMenuItemClick()
{
    // With no stored row, as when the menu is opened from the keyboard, the first row is charted.
    openChart(m_menuRow.value_or(0));
}

void HistoryJoin::openChart(int row)
{
    const std::string &symbol = m_form.board().rowSymbols()[std::size_t(row)];
    // A row with an empty symbol opens nothing.
    if (!symbol.empty())
        m_history.openChart(symbol);
}

std::optional<int> HistoryJoin::priceRow(const TD2Object &object) const
{
    for (int row = 0; row < kRowCount; ++row) {
        // Only buy and sell texts count as prices; the indicator does not.
        for (const BoardSlot slot : {boardRow(row).buy, boardRow(row).sell}) {
            if (m_form.object(QString::fromLatin1(slotName(slot))) == &object)
                return row;
        }
    }
    return std::nullopt;
}

std::optional<int> HistoryJoin::priceRowAt(const QPointF &scenePos) const
{
    for (int row = 0; row < kRowCount; ++row) {
        for (const BoardSlot slot : {boardRow(row).buy, boardRow(row).sell}) {
            const TD2Object *price = m_form.object(QString::fromLatin1(slotName(slot)));
            // Hidden prices are skipped, so a double click over one charts nothing.
            if (price && price->isShown() && price->sceneRect().contains(scenePos))
                return row;
        }
    }
    return std::nullopt;
}

// The row whose band (from its symbol to its indicator, at the height of its texts) holds the
// point: a right press anywhere along a row charts that row.
std::optional<int> HistoryJoin::rowAt(const QPointF &scenePos) const
{
    for (int row = 0; row < kRowCount; ++row) {
        QRectF band;
        for (const BoardSlot slot :
             {boardRow(row).buy, boardRow(row).sell, boardRow(row).indicator}) {
            if (const TD2Object *object = m_form.object(QString::fromLatin1(slotName(slot))))
                band |= object->sceneRect();
        }
        // Only the height is compared. The band is half-open, so a point on one row's bottom edge
        // falls to the next row. A row with no objects keeps a null band whose top and bottom are
        // both 0, so no point matches it.
        if (band.top() <= scenePos.y() && scenePos.y() < band.bottom())
            return row;
    }
    return std::nullopt;
}

bool HistoryJoin::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_scene)
        return QObject::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        const auto *press = static_cast<QMouseEvent *>(event);
        // Any other button clears the stored row, so a menu opened later from the keyboard falls
        // back to row 0.
        m_pressRow = press->button() == Qt::RightButton ? rowAt(press->position()) : std::nullopt;
        break;
    }
    case QEvent::MouseButtonRelease:
        // The menu opened inside the press has already taken the row; clearing it here keeps a
        // later keyboard menu from reusing a stale row.
        m_pressRow.reset();
        break;
    case QEvent::MouseButtonDblClick: {
        const auto *click = static_cast<QMouseEvent *>(event);
        if (const auto row = priceRowAt(click->position());
            row && click->button() == Qt::LeftButton) {
            openChart(*row);
            return true;
        }
        break;
    }
    case QEvent::KeyPress: {
        const auto *key = static_cast<QKeyEvent *>(event);
        const TD2Object *focused = m_scene->focusObject();
        const auto row = focused ? priceRow(*focused) : std::nullopt;
        if (row && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)
            && !key->isAutoRepeat()) {
            openChart(*row);
            return true;
        }
        break;
    }
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

} // namespace zelora
