#pragma once

#include <QString>

class QMenu;
class QMenuBar;
class QWidget;

namespace dispatchsim {

// Adds the menu "Довідка" to a window's menu bar: "Довідка" (F1) shows the help window, "Про
// програму" a box with the program's name, version, licence and project. Each window that has
// the menu keeps a help window of its own, made when first asked for.
QMenu* AddHelpMenu(QMenuBar* bar, QWidget* window);

// The about box's text.
QString AboutText();

} // namespace dispatchsim
