#pragma once

#include <QColor>
#include <QPalette>

class QWidget;

namespace formkit {

// The system colours the windows' layouts name, mapped to the nearest palette roles of the
// platform's style.
enum class SystemColor {
    BtnFace,       // clBtnFace: face of buttons and dialogs -> QPalette::Button
    ActiveBorder,  // clActiveBorder: border of the active window -> QPalette::Window
    MenuHighlight, // clMenuHighlight: highlighted menu item -> QPalette::Highlight
    CaptionText,   // clCaptionText: text of the active title bar -> QPalette::HighlightedText
};

QPalette::ColorRole PaletteRole(SystemColor color);

// Fills the widget's background with the system colour (the widget's palette Window colour, so
// its child controls that draw a background of their own take it over too).
void SetBackground(QWidget* widget, SystemColor color);

// A colour given in the 0x00BBGGRR layout (255 is pure red).
QColor FromTColor(int bgr);

} // namespace formkit
