/*
 * Gives a picture box Qt's Graphic role, leaving the rest to QAccessibleWidget.
 */
#include "formkit/PictureBoxAccessible.h"

#include "formkit/PictureBox.h"

namespace formkit {

PictureBoxAccessible::PictureBoxAccessible(PictureBox* picture)
    : QAccessibleWidget(picture, QAccessible::Graphic) {}

} // namespace formkit
