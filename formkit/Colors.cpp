/*
 * Maps named system colours to Qt palette roles, fills widget backgrounds with them, and unpacks
 * integer colours.
 */
#include "formkit/Colors.h"

#include <QApplication>
#include <QWidget>

namespace formkit {

QPalette::ColorRole PaletteRole(SystemColor color) {
    switch (color) {
    case SystemColor::BtnFace:
        return QPalette::Button;
    case SystemColor::ActiveBorder:
        return QPalette::Window;
    case SystemColor::MenuHighlight:
        return QPalette::Highlight;
    case SystemColor::CaptionText:
        return QPalette::HighlightedText;
    }
    return QPalette::Window;
}

void SetBackground(QWidget* widget, SystemColor color) {
    QPalette palette = widget->palette();
    // Read from the application's palette, not the widget's, so a background set earlier does not
    // feed into the new one.
    const QPalette system = QApplication::palette(widget);
    for (const QPalette::ColorGroup group :
         {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        palette.setColor(group, QPalette::Window, system.color(group, PaletteRole(color)));
    }
    widget->setPalette(palette);
    widget->setAutoFillBackground(true);
}

QColor FromTColor(int bgr) {
    // Unsigned, so the shifts bring in zeros; 0xFF8000 gives red 0, green 128, blue 255, and the
    // top byte is ignored.
    const auto value = static_cast<unsigned>(bgr);
    return QColor(static_cast<int>(value & 0xFFu), static_cast<int>((value >> 8) & 0xFFu),
                  static_cast<int>((value >> 16) & 0xFFu));
}

} // namespace formkit
