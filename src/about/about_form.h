// The about window: product logo, name and version, and the link to the maker's web site.
#pragma once

#include "scene/td2_image.h"
#include "scene/td2_label.h"
#include "scene/td2_scene.h"
#include "zelora/version.h"

#include <QDialog>
#include <QString>

namespace zelora {

// Shown whatever version the program file itself carries.
inline constexpr const char *AboutVersionText = kZeloraVersion;

// The maker's web site as the about window links to it.
struct AboutLink
{
    // "http://host[:port]" or "https://host[:port]"; the window opens it with "/?ref=zelora".
    QString siteUrl;
    // What the link reads: "host[:port]".
    QString text;
};

class TAboutForm : public QDialog
{
    Q_OBJECT

public:
    TAboutForm(AboutLink link, QWidget *parent);

    // The controls, in painting order; owned by the window.
    TD2Scene *const ControlsScene;
    TD2Background *const Root1;
    TD2Image *const Image1;
    TD2Label *const Label1;
    TD2Label *const VersionLabel;
    TD2Label *const Label3;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void setUpControls();
    void FormCreate();
    void Label3Click();
    void Label3MouseEnter();
    void Label3MouseLeave();
    void centreOnDesktop();
    AboutLink m_link;
};

} // namespace zelora
