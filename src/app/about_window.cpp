/*
 * Shows the about dialog modally over parent, building its link target and label from the site
 * host.
 */
#include "app/about_window.h"

#include "about/about_form.h"
#include "app/desktop_window_mover.h"
#include "quote/host_form.h"
#include "scene/td2_scene.h"

namespace zelora {

void showAboutWindow(QWidget &parent, const QString &siteHost)
{
    const std::string site = siteHost.toStdString();
    TAboutForm about({QString::fromStdString(urlBase(site)),
                      QString::fromStdString(std::string(authorityOf(site)))},
                     &parent);
    // Set after construction, this replaces the FollowPointer mover the form installs for itself.
    about.ControlsScene->setWindowMover(std::make_unique<DesktopWindowMover>(about));
    about.exec();
}

} // namespace zelora
