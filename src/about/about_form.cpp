/*
 * Builds a fixed-size modal about dialog whose whole client area is one TD2Scene. The scene holds
 * a grey background, a logo and three centred black labels for the name, the version and the site
 * link. The constructor lays out the controls, connects the link's click and hover signals, then
 * lets FormCreate set the link font and the version text. The link underlines while the pointer is
 * over it and opens the site when clicked. Every show the program asks for recentres the dialog on
 * its screen.
 */
#include "about/about_form.h"

#include "resources/pictures.h"
#include "scene/window_mover.h"

#include <QDesktopServices>
#include <QGuiApplication>
#include <QScreen>
#include <QShowEvent>
#include <QUrl>
#include <utility>

namespace zelora {

namespace {

constexpr QSize kClientSize {285, 175};
constexpr QRgb kBlack = 0xFF000000;

// Sets the look every label shares: box, text, black fill and centred text; callers add the font
// details afterwards.
void placeLabel(TD2Label *label, const QRectF &box, const QString &text)
{
    label->setGeometry(box);
    label->setText(text);
    label->setFillColor(kBlack);
    label->setHorzAlign(TextAlign::Center);
}

} // namespace

// The initializers run in declaration order: Root1 needs ControlsScene, and each control is made a
// child of Root1. m_link is initialized last, but setUpControls reads it only in the body, by
// which time it is set.
TAboutForm::TAboutForm(AboutLink link, QWidget *parent)
    : QDialog(parent,
              Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
                  | Qt::MSWindowsFixedSizeDialogHint)
    , ControlsScene(new TD2Scene(this))
    , Root1(ControlsScene->root())
    , Image1(new TD2Image(Root1))
    , Label1(new TD2Label(Root1))
    , VersionLabel(new TD2Label(Root1))
    , Label3(new TD2Label(Root1))
    , m_link(std::move(link))
{
    setWindowTitle(QStringLiteral("Zelora Hakkında"));
    setModal(true);
    setFixedSize(kClientSize);
    // The scene covers the whole fixed client area, so it paints every pixel of the dialog.
    ControlsScene->setGeometry(QRect(QPoint(0, 0), kClientSize));
    // A drag on the ground moves the window; whoever opens it may hand such drags to the desktop.
    ControlsScene->setWindowMover(std::make_unique<FollowPointer>(*this));
    setUpControls();

    connect(Label3, &TD2Label::clicked, this, &TAboutForm::Label3Click);
    connect(Label3, &TD2Label::mouseEnter, this, &TAboutForm::Label3MouseEnter);
    connect(Label3, &TD2Label::mouseLeave, this, &TAboutForm::Label3MouseLeave);
    FormCreate();
}

// Place, look and text of every control; the version comes with FormCreate.
void TAboutForm::setUpControls()
{
    Root1->setGeometry(QRectF(QPointF(0, 0), kClientSize));
    Root1->setFill(QColor::fromRgba(0xFFF1F1F1));

    Image1->setGeometry(QRectF(117, 16, 48, 48));
    Image1->setPicture(QString::fromLatin1(pictures::AboutLogo));
    // Hit-testable, so a press on the logo goes to it and does not start a window drag.
    Image1->setHitTest(true);
    Image1->setAccessibleName(QStringLiteral("Zelora logosu"));

    placeLabel(Label1, QRectF(37, 72, 210, 30), QStringLiteral("Z e l o r a"));
    Label1->setFontFamily(QStringLiteral("Arial"));
    Label1->setFontPixelSize(26);
    Label1->setBold(true);
    Label1->setSubpixelAntialias(false);
    // Read as the word, not letter by letter.
    Label1->setAccessibleName(QStringLiteral("Zelora"));

    placeLabel(VersionLabel, QRectF(37, 109, 210, 15), QString());
    VersionLabel->setFontFamily(QStringLiteral("Lucida Grande"));
    VersionLabel->setFontPixelSize(12);
    VersionLabel->setSubpixelAntialias(true);

    // The link is the only control made focusable here, so Tab, Enter and Space reach just this
    // label.
    placeLabel(Label3, QRectF(37, 134, 210, 15), m_link.text);
    Label3->setFontPixelSize(12);
    Label3->setSubpixelAntialias(true);
    Label3->setHitTest(true);
    Label3->setCursorShape(Qt::PointingHandCursor);
    Label3->setFocusable(true);
}

void TAboutForm::FormCreate()
{
    Label3->setFontFamily(QStringLiteral("Arial"));
    // %s takes the version as a UTF-8 C string; a version "2.0" shows as "Sürüm 2.0".
    VersionLabel->setText(QString::asprintf("Sürüm %s", AboutVersionText));
}

void TAboutForm::Label3Click()
{
    // A browser that cannot be started is not reported.
    QDesktopServices::openUrl(QUrl(m_link.siteUrl + QStringLiteral("/?ref=zelora")));
}

void TAboutForm::Label3MouseEnter()
{
    Label3->setUnderline(true);
}

void TAboutForm::Label3MouseLeave()
{
    Label3->setUnderline(false);
}

void TAboutForm::showEvent(QShowEvent *event)
{
    // Every opening starts in the middle, wherever the window was dragged to before.
    if (!event->spontaneous())
        centreOnDesktop();
    QDialog::showEvent(event);
}

void TAboutForm::centreOnDesktop()
{
    // Uses the parent's screen when there is a parent, then the dialog's own screen, then the
    // primary screen; with no screen at all the window is left where it is.
    QScreen *screen = parentWidget() ? parentWidget()->screen() : this->screen();
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    // frameGeometry includes the title bar and borders, so the whole window is centred, and move
    // takes that frame position for a top-level window.
    QRect frame = frameGeometry();
    frame.moveCenter(screen->availableGeometry().center());
    move(frame.topLeft());
}

} // namespace zelora
