// What the user sees of the two windows: every caption whole and clear of its neighbours in the
// program's font, the bold groups, the tab order, and the operation window as it is created.
#include "WindowFixture.h"

#include "formkit/Controls.h"
#include "formkit/LogMemo.h"
#include "formkit/Timer.h"

#include <QFontInfo>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QStyleOptionButton>
#include <QStyleOptionGroupBox>

#include <algorithm>
#include <string>
#include <vector>

namespace dispatchsim::testing {
namespace {

using WindowLayout = FleetWindowTest;

std::string NameOf(const QWidget* widget) {
    return widget->objectName().toStdString();
}

// The siblings a control must stay clear of: the order panel alone is meant to lie over others.
std::vector<QWidget*> SiblingsOf(QWidget* control) {
    // Hidden siblings are kept, so a control also has to stay clear of those not shown at the
    // moment.
    std::vector<QWidget*> siblings;
    for (QObject* child : control->parentWidget()->children()) {
        auto* sibling = qobject_cast<QWidget*>(child);
        // The children of a QWidget can include layouts, timers and other objects without
        // geometry, for which the cast gives null. A child that is a window of its own is left out
        // because its geometry is in screen coordinates, not in the parent's.
        if (sibling != nullptr && sibling != control && !sibling->isWindow() &&
            sibling->objectName() != QLatin1String("PnOrder")) {
            siblings.push_back(sibling);
        }
    }
    return siblings;
}

// `area` has to be in the coordinates of the control's parent, as geometry() gives it, since both
// the parent's rect and the siblings' geometries are compared with it.
void ExpectClearOfSiblings(QWidget* control, QRect area) {
    EXPECT_TRUE(control->parentWidget()->rect().contains(area))
        << NameOf(control) << " reaches beyond " << NameOf(control->parentWidget());
    // The order panel still has to fit into its parent; only the overlap check is dropped for it.
    if (control->objectName() == QLatin1String("PnOrder")) {
        return;
    }
    for (QWidget* sibling : SiblingsOf(control)) {
        // Touching is allowed: a control at x 16 with width 10 covers pixels 16 to 25, so a
        // sibling starting at 26 does not intersect it.
        EXPECT_FALSE(area.intersects(sibling->geometry()))
            << NameOf(control) << " overlaps " << NameOf(sibling);
    }
}

// Checks the captions as they stand at the moment of the call, so a test sets the texts first and
// calls this again after each change. findChildren searches the whole tree below the window, which
// brings in controls nested in groups and panels, hidden ones included.
void ExpectCaptionsWhole(QWidget* window) {
    for (QLabel* label : window->findChildren<QLabel*>()) {
        SCOPED_TRACE(NameOf(label));
        EXPECT_GE(label->width(), label->sizeHint().width());
        EXPECT_GE(label->height(), label->sizeHint().height());
        EXPECT_TRUE(label->font().bold()) << "the group's bold font";
        ExpectClearOfSiblings(label, label->geometry());
    }
    for (QPushButton* button : window->findChildren<QPushButton*>()) {
        SCOPED_TRACE(NameOf(button));
        QStyleOptionButton option;
        option.initFrom(button);
        option.text = button->text();
        // The style is asked for the area left inside the button's border; comparing with the full
        // button width would pass a caption that runs over the border. initFrom fills in the
        // general widget state but no text, so that is set by hand.
        const QRect contents =
            button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button);
        EXPECT_GE(contents.width(), button->fontMetrics().horizontalAdvance(button->text()));
        EXPECT_GE(contents.height(), button->fontMetrics().height());
        EXPECT_TRUE(button->font().bold());
        ExpectClearOfSiblings(button, button->geometry());
    }
    for (QGroupBox* box : window->findChildren<QGroupBox*>()) {
        SCOPED_TRACE(NameOf(box));
        QStyleOptionGroupBox option;
        option.initFrom(box);
        option.text = box->title();
        // These fields are not filled by initFrom, and the style needs them to place the title
        // where the box really draws it.
        option.subControls = QStyle::SC_GroupBoxLabel | QStyle::SC_GroupBoxFrame;
        option.textAlignment = box->alignment();
        const QRect title = box->style()->subControlRect(QStyle::CC_GroupBox, &option,
                                                         QStyle::SC_GroupBoxLabel, box);
        EXPECT_GE(title.width(), box->fontMetrics().horizontalAdvance(box->title()));
        EXPECT_TRUE(box->rect().contains(title));
        // The children's geometries and the title's rectangle are both relative to the box, so
        // they can be compared directly.
        for (QObject* child : box->children()) {
            if (auto* control = qobject_cast<QWidget*>(child)) {
                EXPECT_FALSE(title.intersects(control->geometry()))
                    << "the title overlaps " << NameOf(control);
            }
        }
        // The layouts let neighbouring group boxes share their border line: no sibling check.
        EXPECT_TRUE(box->parentWidget()->rect().contains(box->geometry()));
    }
    // QFontInfo reports the font actually in use after matching, while font().family() would only
    // repeat the name that was asked for.
    const QString family = QFontInfo(window->font()).family();
    EXPECT_TRUE(family == QLatin1String("Liberation Sans") ||
                family == QLatin1String("DejaVu Sans"))
        << family.toStdString();
    EXPECT_EQ(window->font().pointSize(), 8);
}

// The named controls in the order the focus moves through them.
std::vector<std::string> TabOrder(QWidget* window, const std::vector<std::string>& named) {
    // Starts at the window and follows Qt's circular focus chain until it comes back to the
    // window. For each widget met, the inner loop climbs to the nearest ancestor whose name is in
    // the list; widgets without one are passed over.
    std::vector<std::string> order;
    QWidget* widget = window;
    do {
        widget = widget->nextInFocusChain();
        // A control's inner parts (a spin edit's line edit, a grid's viewport) count as it.
        for (QWidget* part = widget; part != nullptr && part != window;
             part = part->parentWidget()) {
            const std::string name = NameOf(part);
            if (std::find(named.begin(), named.end(), name) != named.end()) {
                // Neighbouring parts of one control collapse into one entry: a spin edit followed
                // by its own line edit gives its name once. A control met again later, after
                // another one, is listed twice and makes the comparison fail.
                if (order.empty() || order.back() != name) {
                    order.push_back(name);
                }
                break;
            }
        }
    } while (widget != window);
    return order;
}

TEST_F(WindowLayout, NoCaptionIsCutOffOrLiesOverAnother) {
    ShowConfiguration();
    {
        SCOPED_TRACE("configuration window");
        ExpectCaptionsWhole(form1.get());
    }
    Click(form1->BtRandom);
    Click(form1->BtRun);
    // An assertion that ends the test, because the orders and ticks below need a running operation
    // window.
    ASSERT_TRUE(form2->isVisible());
    {
        SCOPED_TRACE("operation window at the start of a run");
        ExpectCaptionsWhole(form2.get());
    }
    // Three-digit hours, the widest the clock gets in practice.
    for (int order = 0; order < 5; ++order) {
        // Each round confirms the proposed points as they stand, without typing over them.
        Click(form2->BtAddZ);
        Click(form2->BtYes);
    }
    // This makes 6059 ticks; counted as minutes from zero that is 100 hours and 59 minutes, the
    // last minute in which the hours still read 100.
    Tick(100 * 60 + 59);
    Click(form2->BtAddZ);
    {
        SCOPED_TRACE("operation window after 100 hours with the order panel open");
        EXPECT_EQ(form2->LbH->text(), QStringLiteral("100г."));
        ExpectCaptionsWhole(form2.get());
    }
}

// Each list is both the filter and the expected result, so a wrong order, a missing name or a
// repeated one fails. A control that is not listed goes unnoticed: a new one has to be added here
// to be covered.
TEST_F(WindowLayout, TabMovesThroughTheControlsInTheLayoutsOrder) {
    const std::vector<std::string> configuration{"EdNazva", "SeCountAvto", "SeMoney", "SeCount",
                                                 "Sg",      "BtRandom",    "BtRun",   "BtExit"};
    EXPECT_EQ(TabOrder(form1.get(), configuration), configuration);
    const std::vector<std::string> operation{"BtAddZ", "BtExit", "SeA",    "SeB",    "BtNo",
                                             "BtYes",  "Memo",   "BtSave", "BtClear"};
    EXPECT_EQ(TabOrder(form2.get(), operation), operation);
}

TEST_F(WindowLayout, OperationWindowIsCreatedHiddenWithItsTimerOff) {
    TForm2 fresh;
    EXPECT_FALSE(fresh.isVisible());
    EXPECT_EQ(fresh.windowTitle(), QStringLiteral("Form2"));
    EXPECT_FALSE(fresh.Timer->Enabled());
    EXPECT_EQ(fresh.Timer->Interval(), 1000);
    // isHidden rather than !isVisible: every child of an unshown window is invisible, but only one
    // that is itself hidden stays so when the window is shown.
    EXPECT_TRUE(fresh.PnOrder->isHidden());
    EXPECT_TRUE(fresh.Memo->isReadOnly());
}

} // namespace
} // namespace dispatchsim::testing

namespace dispatchsim::testing {
namespace {

// Numbers of every length, up to the widest a 32-bit count or a clock of 2^31 hours shows: every
// caption stays whole, inside its group and clear of its neighbours, the clock reads left to
// right, and at the sizes of the layout every label is where the layout puts it.
TEST_F(WindowLayout, NumbersOfAnyLengthStayClearOfTheirNeighbours) {
    ShowConfiguration();
    Click(form1->BtRandom);
    Click(form1->BtRun);
    ASSERT_TRUE(form2->isVisible());
    // The positions are relative to each label's own parent. The gaps show the room a number has:
    // LbH starts at 400 and Label3 at 427, which leaves 27 pixels for the hours.
    const std::vector<std::pair<QLabel*, QPoint>> layout = {
        {form2->Label1, {368, 16}},    {form2->LbH, {400, 16}},       {form2->Label3, {427, 16}},
        {form2->LbM, {435, 16}},       {form2->Label2, {16, 41}},     {form2->LbCountAV, {192, 41}},
        {form2->Label4, {226, 41}},    {form2->LbCountAB, {384, 41}}, {form2->Label5, {16, 62}},
        {form2->LbCountZV, {192, 62}}, {form2->Label6, {224, 62}},    {form2->LbCountZC, {384, 62}},
        {form2->Label7, {16, 88}},     {form2->LbMoney, {120, 88}},
    };
    // Used only for the shorter numbers; with the longer ones the labels may move, and only their
    // order and clearance are checked.
    const auto expectLayout = [&] {
        for (const auto& [label, at] : layout) {
            EXPECT_EQ(label->pos(), at) << NameOf(label);
        }
    };
    // Writes the captions directly, so that values no test could reach by ticking can be shown.
    const auto show = [&](const QString& hours, const QString& count) {
        namespace controls = formkit::controls;
        controls::SetCaption(form2->LbH, hours + QStringLiteral("г."));
        controls::SetCaption(form2->LbM, QStringLiteral("59хв."));
        for (QLabel* readOut :
             {form2->LbCountAV, form2->LbCountAB, form2->LbCountZV, form2->LbCountZC}) {
            controls::SetCaption(readOut, count);
        }
        controls::SetCaption(form2->LbMoney, count + QStringLiteral(" грн."));
    };
    show(QStringLiteral("00"), QStringLiteral("0"));
    expectLayout();
    show(QStringLiteral("100"), QStringLiteral("9999"));
    expectLayout();
    // The last entry is the largest 32-bit signed integer; the others step up to it from five
    // digits.
    for (const char* digits : {"10000", "18500", "999999", "2147483647"}) {
        const QString number = QString::fromLatin1(digits);
        SCOPED_TRACE(digits);
        show(number, number);
        ExpectCaptionsWhole(form2.get());
        // Clearance alone would accept labels that had swapped places, so the order is checked as
        // well. right() is the last pixel inside the label, so a label at 400 with width 27 ends
        // at 426 and may touch one at 427.
        EXPECT_LT(form2->LbH->geometry().right(), form2->Label3->x());
        EXPECT_LT(form2->Label3->geometry().right(), form2->LbM->x());
        EXPECT_LT(form2->LbCountZV->geometry().right(), form2->Label6->x());
        EXPECT_LT(form2->LbCountAV->geometry().right(), form2->Label4->x());
    }
    // Going back to short numbers after the widest ones shows that the labels return to their
    // places and that no shift is left over.
    show(QStringLiteral("05"), QStringLiteral("12"));
    expectLayout();
}

} // namespace
} // namespace dispatchsim::testing
