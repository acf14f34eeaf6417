/*
 * Turns each row of the layout table into a scene object under `root`, in table order, and gathers
 * the handles the form needs: every object by name, the texts bound to board slots indexed by
 * slot, the busy indicator, and the picture of each board row. makeObject picks the object type
 * from the row's kind. makeText sets up texts, giving fixed texts their text and colour and
 * leaving board-bound texts empty for the board to fill.
 */
#include "app/zelora_form_scene.h"

#include "app/zelora_form_layout.h"
#include "scene/td2_ani_indicator.h"
#include "scene/td2_bitmap_button.h"
#include "scene/td2_image.h"
#include "scene/td2_text.h"

namespace zelora {

namespace {

TD2Object *makeText(TD2Object &root, const FormObjectRow &row, FormObjects &objects)
{
    auto *text = new TD2Text(&root);
    text->setFontPixelSize(row.fontPixelSize);
    text->setHorzAlign(row.align);
    text->setWordWrap(row.wordWrap);
    if (row.fitRoom > 0)
        text->setFitWidth(row.fitRoom);
    text->setTextRole(row.textRole);
    // A board-bound text gets no text or colour here; it is stored under its slot, e.g. index
    // BoardSlot::EurBuyText, where the form's board updates find it.
    if (row.boardSlot)
        objects.boardTexts[size_t(*row.boardSlot)] = text;
    else {
        text->setText(QString::fromUtf8(row.fixedText));
        text->setFillColor(row.fixedColor);
    }
    return text;
}

TD2Object *makeObject(TD2Object &root, const FormObjectRow &row, FormObjects &objects)
{
    switch (row.kind) {
    case ObjectKind::Image: {
        auto *image = new TD2Image(&root);
        image->setPicture(QString::fromLatin1(row.picture));
        image->setOpacity(row.opacity);
        return image;
    }
    case ObjectKind::Text:
        return makeText(root, row, objects);
    case ObjectKind::PictureButton: {
        auto *button = new TD2BitmapButton(&root);
        const QString hover = QString::fromLatin1(row.hoverPicture);
        // The hover picture is passed twice because it is both the hover and the pressed picture.
        button->setPictures(QString::fromLatin1(row.picture), hover, hover);
        return button;
    }
    case ObjectKind::BusyIndicator:
        objects.busyIndicator = new TD2AniIndicator(&root);
        objects.busyIndicator->setEnabled(true);
        return objects.busyIndicator;
    }
    return nullptr;
}

} // namespace

FormObjects buildFormObjects(TD2Object &root, QMenu *menu)
{
    FormObjects objects;
    for (const FormObjectRow &row : zeloraFormLayout()) {
        TD2Object *object = makeObject(root, row, objects);
        object->setObjectName(QString::fromLatin1(row.name));
        object->setGeometry(QRectF(row.x, row.y, row.width, row.height));
        if (row.accessibleName)
            object->setAccessibleName(QString::fromUtf8(row.accessibleName));
        // Only pictures and texts let presses through and carry the menu; buttons and the busy
        // indicator keep their own hit testing.
        if (row.kind == ObjectKind::Image || row.kind == ObjectKind::Text) {
            object->setHitTest(false);
            object->setPopupMenu(menu);
        }
        // The prices, their indicators and the status line are what a keyboard user comes to
        // read: Tab and the arrow keys reach them.
        if (row.boardSlot)
            object->setFocusable(true);
        objects.byName.insert(object->objectName(), object);
    }
    // Row images are looked up by name once the map is complete, because the table lists UsdImage
    // before EurImage while row 0 is EurImage.
    for (int row = 0; row < kRowCount; ++row)
        objects.rowImages[size_t(row)]
            = static_cast<TD2Image *>(objects.byName.value(QString::fromLatin1(rowImageName(row))));
    return objects;
}

} // namespace zelora
