/*
 * Builds a window's help menu and answers its two actions, one showing the help window and the
 * other a message box with the about text. No state is kept here between clicks: each request for
 * help searches the window's own children and makes a help window only when none is found.
 */
#include "windows/HelpMenu.h"

#include "windows/HelpWindow.h"

#include "formkit/Boundary.h"
#include "formkit/Dialogs.h"

#include "ProjectInfo.h"

#include <QAction>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>

namespace dispatchsim {

QString AboutText() {
    // VS_VERSION is joined to its neighbours as adjacent literals, so it must expand to a string
    // literal, not a number.
    return QStringLiteral("dispatchsim — симулятор таксопарку\n"
                          "Версія " VS_VERSION "\n\n"
                          "Програма моделює роботу автопарку таксі в місті: замовлення, "
                          "диспетчера, машини і виручку.\n\n"
                          "Ліцензія: GPL-3.0-or-later (GNU General Public License, версія 3 "
                          "або новіша).\n"
                          "Проєкт vehiclesims: dispatchsim і drivesim.");
}

QMenu* AddHelpMenu(QMenuBar* bar, QWidget* window) {
    QMenu* menu = bar->addMenu(QStringLiteral("Довідка"));
    QAction* help = menu->addAction(QStringLiteral("Довідка"));
    help->setObjectName(QStringLiteral("HelpAction"));
    help->setShortcut(QKeySequence(Qt::Key_F1));
    // With window as the context object, Qt drops the connection when it is destroyed, so the
    // captured pointer is not used afterwards.
    QObject::connect(help, &QAction::triggered, window, [window] {
        formkit::guarded([window] {
            // By name: the window classes carry no meta-object of their own.
            auto* helpWindow = dynamic_cast<HelpWindow*>(window->findChild<QWidget*>(
                QStringLiteral("HelpWindow"), Qt::FindDirectChildrenOnly));
            // Reuse depends on the help window being a direct child with exactly that object name;
            // otherwise each F1 would make another.
            if (helpWindow == nullptr) {
                helpWindow = new HelpWindow(window);
            }
            helpWindow->Show();
        });
    });
    QAction* about = menu->addAction(QStringLiteral("Про програму"));
    about->setObjectName(QStringLiteral("AboutAction"));
    QObject::connect(about, &QAction::triggered, window, [window] {
        formkit::guarded([window] { formkit::ShowMessage(window, AboutText()); });
    });
    // The bar owns the menu, so the returned pointer is valid no longer than the bar.
    return menu;
}

} // namespace dispatchsim
