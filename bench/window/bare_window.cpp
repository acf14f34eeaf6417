/*
 * Draws a fixed 256 x 180 frameless, translucent window: paintEvent fills a dark rounded panel,
 * and the constructor places twelve light-grey Arial labels on it as three rows of four cells plus
 * one status line.
 */
#include "bench/window/bare_window.h"

#include <QColor>
#include <QFont>
#include <QLabel>
#include <QPainter>
#include <QPalette>

namespace zelora::probe {

BareWindow::BareWindow()
    : QWidget(nullptr, Qt::FramelessWindowHint)
{
    setAttribute(Qt::WA_TranslucentBackground);
    setWindowTitle(QStringLiteral("bare"));
    setFixedSize(256, 180);
    const char *texts[]
        = {"Euro",   "0,0000", "0,0000", "=",      "Dolar",  "0,0000",
           "0,0000", "=",      "Altın",  "0,0000", "0,0000", "Bağlantı kuruluyor..."};
    // Labels 0 to 10 fill a grid by i % 4 columns and i / 4 rows, e.g. i = 5 lands at x 76, y 82;
    // label 11 is the smaller status line at the bottom.
    for (int i = 0; i < 12; ++i) {
        auto *label = new QLabel(QString::fromUtf8(texts[i]), this);
        QFont font(QStringLiteral("Arial"));
        font.setPixelSize(i == 11 ? 11 : 17);
        label->setFont(font);
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, QColor(0xEE, 0xEE, 0xEE));
        label->setPalette(palette);
        if (i == 11)
            label->setGeometry(20, 150, 216, 18);
        else
            label->setGeometry(20 + 56 * (i % 4), 50 + 32 * (i / 4), 54, 28);
    }
}

void BareWindow::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0x30, 0x30, 0x30));
    // The panel is inset from the widget's edges, and the translucent background leaves the area
    // outside the rounded rectangle unpainted.
    painter.drawRoundedRect(QRectF(6, 3, 244, 168), 12, 12);
}

} // namespace zelora::probe
