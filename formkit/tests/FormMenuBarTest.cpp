// A menu bar over a window laid out by coordinates: the controls keep their place in the client
// area, the window grows by the bar, and the keyboard reaches the bar by F10 and Alt.
#include "formkit/Form.h"

#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <vector>

namespace {

// The controls the Tab key visits, in order.
std::vector<QWidget*> TabChain(QWidget* window) {
    std::vector<QWidget*> chain;
    // The focus chain is a ring through the window's widgets. The walk starts after the window and
    // ends on coming back to it, so the window itself is not in the result.
    for (QWidget* w = window->nextInFocusChain(); w != window; w = w->nextInFocusChain()) {
        // A bit test, since policies such as StrongFocus contain TabFocus. A bar with NoFocus is
        // left out, which lets the chains before and after adding it be compared.
        if (w->focusPolicy() & Qt::TabFocus) {
            chain.push_back(w);
        }
    }
    return chain;
}

// A window of two controls placed as a layout places them.
struct LaidOutWindow {
    formkit::Form form;
    // The form is the parent and deletes both controls; it is declared first so that it exists
    // when they are made.
    QLineEdit* edit = new QLineEdit(&form);
    QPushButton* button = new QPushButton(QStringLiteral("Почати"), &form);

    LaidOutWindow() {
        edit->setGeometry(16, 24, 120, 21);
        button->setGeometry(16, 60, 120, 25);
        // The reverse of the order of creation, so a tab order that was kept can be told from the
        // default one.
        QWidget::setTabOrder(button, edit);
        form.SetOuterGeometry(273, 131, 479, 301);
    }

    // The assertion returns from this function only; a test goes on after a window that did not
    // become active.
    void ShowActive() {
        form.Show();
        form.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    }
};

TEST(FormMenuBar, AWindowThatNeverAsksHasNone) {
    LaidOutWindow window;
    window.ShowActive();
    EXPECT_EQ(window.form.findChild<QMenuBar*>(), nullptr);
    EXPECT_EQ(window.form.ClientArea(), window.form.rect());
    EXPECT_EQ(window.edit->geometry(), QRect(16, 24, 120, 21));
    // The outer height given to SetOuterGeometry, unchanged. The next test expects 301 plus the
    // bar.
    EXPECT_EQ(window.form.frameGeometry().height(), 301);
}

TEST(FormMenuBar, ControlsKeepTheirPlaceInTheClientAreaAndTheWindowGrows) {
    LaidOutWindow window;
    const QSize clientBefore = window.form.size();
    const std::vector<QWidget*> tabsBefore = TabChain(&window.form);
    // Set to the present size before the bar is made, so the bar has to raise the minimum too, or
    // the window could be shrunk by the bar's height.
    window.form.setMinimumSize(clientBefore);
    QMenuBar* bar = window.form.MenuBar();
    bar->addMenu(QStringLiteral("Файл"));
    EXPECT_EQ(window.form.MenuBar(), bar) << "made once";
    window.ShowActive();

    // Read from the shown bar, because its height depends on the style and the font.
    const int barHeight = bar->height();
    EXPECT_GT(barHeight, 0);
    const QRect client = window.form.ClientArea();
    EXPECT_EQ(client, QRect(0, barHeight, window.form.width(), window.form.height() - barHeight));
    // Taking off the client area's corner gives client coordinates. With a bar 22 high, the edit
    // box stands at y = 46 in the window and 46 - 22 = 24.
    EXPECT_EQ(window.edit->geometry().translated(-client.topLeft()), QRect(16, 24, 120, 21));
    EXPECT_EQ(window.button->geometry().translated(-client.topLeft()), QRect(16, 60, 120, 25));
    EXPECT_EQ(window.form.frameGeometry().height(), 301 + barHeight);
    EXPECT_EQ(window.form.minimumSize(), clientBefore + QSize(0, barHeight));
    EXPECT_EQ(TabChain(&window.form), tabsBefore) << "the tab order stays";
    EXPECT_EQ(bar->focusPolicy(), Qt::NoFocus) << "Tab never stops in the bar";

    // The bar spans the window whatever its width.
    window.form.resize(window.form.width() + 100, window.form.height());
    EXPECT_EQ(bar->geometry(), QRect(0, 0, window.form.width(), barHeight));
    EXPECT_EQ(window.form.ClientArea().top(), barHeight);
}

TEST(FormMenuBar, F10OpensTheFirstMenuAndAltMovesIntoTheBar) {
    LaidOutWindow window;
    QMenuBar* bar = window.form.MenuBar();
    QMenu* file = bar->addMenu(QStringLiteral("Файл"));
    file->addAction(QStringLiteral("Вийти"));
    bar->addMenu(QStringLiteral("Довідка"))->addAction(QStringLiteral("Про програму"));
    window.ShowActive();
    window.edit->setFocus();

    // Sent to the edit box, which has the focus, so the key has to find its way from there to the
    // bar.
    QTest::keyClick(window.edit, Qt::Key_F10);
    EXPECT_EQ(bar->activeAction(), file->menuAction());
    EXPECT_TRUE(file->isVisible());
    // The first Esc closes the menu and the second leaves the bar. Focus then goes back to the
    // edit box, so that Alt starts from the same state as F10 did.
    QTest::keyClick(file, Qt::Key_Escape);
    QTest::keyClick(bar, Qt::Key_Escape);
    QApplication::processEvents();
    window.form.activateWindow();
    window.edit->setFocus();

    // Alt pressed and released with no other key between; the check comes after the release.
    QTest::keyPress(window.edit, Qt::Key_Alt, Qt::AltModifier);
    QTest::keyRelease(window.edit, Qt::Key_Alt);
    EXPECT_EQ(bar->activeAction(), file->menuAction());
    EXPECT_FALSE(file->isVisible()) << "Alt highlights the menu, Down opens it";
}

} // namespace
