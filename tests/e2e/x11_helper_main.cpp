// e2e-x11-helper: the X client the end-to-end tests need besides the widget itself.
//   grab FILE.png        writes the whole screen of $DISPLAY to FILE.png
//   target X Y W H       shows a plain window there and prints "press X Y" (screen coordinates)
//                        for every mouse press it receives, until it is killed
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QRasterWindow>
#include <QScreen>
#include <cstdio>

namespace {

class ClickTarget : public QRasterWindow
{
protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter(this).fillRect(QRect(QPoint(), size()), QColor(40, 90, 200));
    }

    void mousePressEvent(QMouseEvent *event) override
    {
        const QPoint at = event->globalPosition().toPoint();
        std::printf("press %d %d\n", at.x(), at.y());
        std::fflush(stdout);
    }
};

int grab(const QString &file)
{
    const QPixmap screen = QGuiApplication::primaryScreen()->grabWindow(0);
    if (screen.isNull() || !screen.save(file, "PNG")) {
        std::fprintf(stderr, "e2e-x11-helper: cannot grab the screen into %s\n", qPrintable(file));
        return 1;
    }
    return 0;
}

int showTarget(const QStringList &geometry)
{
    ClickTarget target;
    target.setFlag(Qt::FramelessWindowHint);
    target.setTitle(QStringLiteral("e2e click target"));
    target.setGeometry(geometry.at(0).toInt(), geometry.at(1).toInt(), geometry.at(2).toInt(),
                       geometry.at(3).toInt());
    target.show();
    return QGuiApplication::exec();
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "xcb");
    QGuiApplication app(argc, argv);
    const QStringList args = QGuiApplication::arguments();
    if (args.size() == 3 && args.at(1) == QLatin1String("grab"))
        return grab(args.at(2));
    if (args.size() == 6 && args.at(1) == QLatin1String("target"))
        return showTarget(args.mid(2));
    std::fprintf(stderr, "usage: e2e-x11-helper grab FILE.png | target X Y W H\n");
    return 64;
}
