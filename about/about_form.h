// The about window: product logo, name and version, and the link to the maker's web site.
#pragma once

#include "scene/td2_image.h"
#include "scene/td2_label.h"
#include "scene/td2_scene.h"
#include "zelora/version.h"

#include <QDialog>
#include <QUrl>

namespace zelora {

// Shown whatever version the program file itself carries.
inline constexpr const char *AboutVersionText = kZeloraVersion;

class TAboutForm : public QDialog
{
    Q_OBJECT

public:
    // siteHost: [http:// or https://]host[:port] of the maker's web site; without its scheme it
    // is also the link's text.
    TAboutForm(const QString &siteHost, QWidget *parent);

    // The controls, as the form describes them; owned by the form.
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
    // The page Label3 opens.
    QUrl siteUrl() const;
    QString siteName() const;

    QString FSiteHost;
};

} // namespace zelora
