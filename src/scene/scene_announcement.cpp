#include "scene/scene_announcement.h"

namespace zelora {

SceneAnnouncement::SceneAnnouncement(TD2Object *parent)
    : TD2Object(parent)
{
    setVisible(false);
}

void SceneAnnouncement::announce(const QString &message)
{
    // Hidden first, so that the message appears again even while the last one is still shown.
    setVisible(false);
    setAccessibleName(message);
    setVisible(true);
}

} // namespace zelora
