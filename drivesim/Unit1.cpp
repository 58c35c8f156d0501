/*
 * Builds the dashboard and carries traffic both ways between Qt and the car model. A key, timer
 * tick or menu choice enters a TForm1 handler, which calls the drivesim function of the same name;
 * the model changes Car and writes back through the Dashboard methods, which map its control names
 * to widgets. Painting and the screen-reader readings take the speed from Car when they run, so
 * they follow the model without a copy of their own. The constructor must have made the controls
 * before it registers the window as the dashboard, and the destructor withdraws that registration
 * first.
 */
#include "Unit1.h"

#include "KeyMapping.h"
#include "ResultsWindow.h"
#include "Unit2.h"
#include "Unit3.h"
#include "model/Avtomobil.h"
#include "model/DriveRecord.h"
#include "model/HandlerLogic.h"
#include "model/RoadEvents.h"

#include "formkit/Announcement.h"
#include "formkit/Boundary.h"
#include "formkit/Colors.h"
#include "formkit/Controls.h"
#include "formkit/Dialogs.h"
#include "formkit/LogMemo.h"
#include "formkit/PictureBox.h"
#include "formkit/ReadOnlyElement.h"
#include "formkit/Timer.h"

#include <QAccessible>
#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPen>
#include <QSlider>

#include <algorithm>
#include <array>
#include <chrono>
#include <functional>
#include <optional>
#include <stdexcept>
#include <utility>

namespace drivesim {

TForm1* Form1 = nullptr;

namespace {

namespace controls = formkit::controls;

// Tells a screen reader, if one is active, that an element's value is now `value`.
void AnnounceValueChange(QWidget* element, const QVariant& value) {
    // The event lives on the stack because updateAccessibility is done with it when the call
    // returns.
    QAccessibleValueChangeEvent change(element, value);
    QAccessible::updateAccessibility(&change);
}

constexpr int kClientWidth = 642;
constexpr int kClientHeight = 420;

// Both are in the TColor layout, where red is the low byte, the reverse of Qt's packed RGB. They
// have to pass through FromTColor: given to QColor as they stand, 255 would come out blue.
constexpr int kRed = 255;
constexpr int kDialGrey = 10789024;
// Bounded by (20, 50) to (140, 170) and (140, 50) to (260, 170): they touch at (140, 110).
constexpr QRect kSpeedometerDial(20, 50, 120, 120);
constexpr QRect kTachometerDial(140, 50, 120, 120);
// Both discs with their red outline (2 px wide, half of it outside the bounding rectangles).
constexpr QRect kDials(QPoint(19, 49), QPoint(261, 171));
// Each hub is the centre of its dial's rectangle: 20 + 60 = 80 and 140 + 60 = 200 across, 50 + 60
// = 110 down. Moving a dial means moving its hub and the needle tips in kNeedles as well.
constexpr QPoint kSpeedometerHub(80, 110);
constexpr QPoint kTachometerHub(200, 110);

// One row of the needle table. The points are the free ends of the needles in client coordinates;
// the other end is the dial's hub.
struct Needles {
    std::int32_t speed;
    QPoint speedometer;
    QPoint tachometer;
    int revolutions; // the tachometer's scale where its needle points: beside "0" or "4000"
};

// The only speeds with needles: standstill and the five gears' top speeds.
constexpr std::array<Needles, 6> kNeedles{{
    {0, {50, 150}, {170, 150}, 0},
    {20, {30, 125}, {250, 100}, 4000},
    {40, {28, 102}, {250, 100}, 4000},
    {70, {40, 80}, {250, 100}, 4000},
    {120, {80, 60}, {250, 100}, 4000},
    {180, {110, 148}, {250, 100}, 4000},
}};

// Draws from each tip to its hub in client coordinates, so the painter must already be translated
// to ClientOrigin(). The pen it sets is not put back; the callers wrap the call in save() and
// restore().
void DrawNeedlePair(QPainter& painter, const Needles& needles) {
    painter.setPen(QPen(formkit::FromTColor(kRed), 3, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(needles.speedometer, kSpeedometerHub);
    painter.drawLine(needles.tachometer, kTachometerHub);
}

// A speed without a row draws nothing: at 40 both needles show, at 41 the dials stay bare until
// the speed meets another row, such as 70.
void DrawNeedles(QPainter& painter, std::int32_t speed) {
    for (const Needles& needles : kNeedles) {
        if (needles.speed == speed) {
            DrawNeedlePair(painter, needles);
        }
    }
}

// Finds the row for exactly this speed, with no rounding to a neighbour. Null means the dials show
// no needle, and the caller has to handle it.
const Needles* NeedlesAt(std::int32_t speed) {
    for (const Needles& needles : kNeedles) {
        if (needles.speed == speed) {
            return &needles;
        }
    }
    return nullptr;
}

using Reading = formkit::ReadOnlyElement::Reading;

// Reports the car's true speed even where no needle is painted: at 41 the dial is bare, but the
// reader still gets 41.
Reading SpeedometerReading() {
    const std::int32_t speed = Car.GetSpeed();
    return {speed, QStringLiteral("%1 км/год").arg(speed)};
}

// Follows what is painted, since the revolutions exist only as a needle position: 0 at standstill,
// 4000 at 20, and at 21 an empty value with a text saying there is no needle.
Reading TachometerReading() {
    const Needles* needles = NeedlesAt(Car.GetSpeed());
    if (needles == nullptr) {
        return {QVariant(), QStringLiteral("без стрілки")};
    }
    return {needles->revolutions, QStringLiteral("%1 об/хв").arg(needles->revolutions)};
}

// Pads on the left to two characters: "7" becomes "07", "12" stays, and a longer text is not cut.
QString TwoDigits(const QString& number) {
    return number.rightJustified(2, QLatin1Char('0'));
}

QLineEdit* ReadOut(QWidget* parent, const char* name, QRect rect, const char* text) {
    QLineEdit* edit = controls::Edit(parent, name, rect, text);
    controls::DisplayOnly(edit);
    return edit;
}

// Makes a slider that shows a value of the model and is moved by SetPosition(). Its limits come
// from the model's RangeOf(), so that the widget and the model agree on what a position means.
QSlider* MakeTrackBar(QWidget* parent, const char* name, QRect rect, TrackBar bar,
                      Qt::Orientation orientation) {
    auto* slider = new QSlider(orientation, parent);
    slider->setObjectName(QString::fromLatin1(name));
    slider->setGeometry(rect);
    const TrackBarRange range = RangeOf(bar);
    // The range comes before the value, because QSlider fits a value to the range in force when it
    // is set.
    slider->setRange(range.min, range.max);
    slider->setValue(range.start);
    slider->setPageStep(1);
    slider->setTickInterval(1);
    if (orientation == Qt::Vertical) {
        slider->setTickPosition(QSlider::TicksRight);
        // The minimum (a full tank) at the top.
        slider->setInvertedAppearance(true);
    } else {
        slider->setTickPosition(QSlider::TicksBelow);
    }
    controls::DisplayOnly(slider);
    return slider;
}

} // namespace

// The order matters here: controls, then the dashboard registration, then the timers, then
// placement. The control pointers have no initial value, so nothing may call a Dashboard method
// before the controls exist. Widgets and actions belong to their Qt parents and are not deleted by
// hand.
TForm1::TForm1() {
    controls::SetFixedWindowFlags(this);
    SetCaption(QStringLiteral("Vorna Sedan"));
    formkit::SetBackground(this, formkit::SystemColor::BtnFace);

    // The client area's size; the menu bar above it makes the window taller by its height.
    setFixedSize(kClientWidth, kClientHeight);
    // No "&" in a caption and no shortcut: every letter key belongs to the car. F10 opens the
    // first menu, as the window layer's bar does.
    MainMenu1 = MenuBar();
    MainMenu1->setObjectName(QStringLiteral("MainMenu1"));
    N1 = MainMenu1->addMenu(QStringLiteral("Настройки"));
    N1->setObjectName(QStringLiteral("N1"));
    N4 = N1->addAction(QStringLiteral("Заправити - Z"));
    N5 = N1->addAction(QStringLiteral("Відремонтувати - V"));
    N2 = MainMenu1->addAction(QStringLiteral("Справка"));
    N3 = MainMenu1->addAction(QStringLiteral("Про Програму"));
    N4->setObjectName(QStringLiteral("N4"));
    N5->setObjectName(QStringLiteral("N5"));
    N2->setObjectName(QStringLiteral("N2"));
    N3->setObjectName(QStringLiteral("N3"));
    // The window is passed as the context object, so Qt drops these connections with it and no
    // lambda runs on a destroyed window.
    QObject::connect(N4, &QAction::triggered, this, [this] { N4Click(); });
    QObject::connect(N5, &QAction::triggered, this, [this] { N5Click(); });
    QObject::connect(N2, &QAction::triggered, this, [this] { N2Click(); });
    QObject::connect(N3, &QAction::triggered, this, [this] { N3Click(); });
    // The drive's results and the log's save, after the service items.
    N1->addSeparator();
    N6 = N1->addAction(QStringLiteral("Результати поїздки"));
    N7 = N1->addAction(QStringLiteral("Зберегти журнал…"));
    N6->setObjectName(QStringLiteral("N6"));
    N7->setObjectName(QStringLiteral("N7"));
    QObject::connect(N6, &QAction::triggered, this, [this] { N6Click(); });
    QObject::connect(N7, &QAction::triggered, this, [this] { N7Click(); });

    // Transparent, so that the dials painted on the window show between the controls.
    Client = new QWidget(this);
    Client->setObjectName(QStringLiteral("Client"));
    Client->setGeometry(ClientArea());

    QWidget* c = Client;
    using controls::Label;
    // These three make up the clock and stay empty until the model writes hours, minutes and
    // seconds into them through SetText(). The Clock element below reads them back.
    Label1 = Label(c, "Label1", {8, 0, 3, 13}, "");
    Label2 = Label(c, "Label2", {32, 0, 3, 13}, "");
    Label3 = Label(c, "Label3", {56, 0, 3, 13}, "");
    Label5 = Label(c, "Label5", {280, 176, 20, 13}, "Fuel");
    Label6 = Label(c, "Label6", {128, 296, 52, 13}, "Peredacha");
    // From here to Label12 the captions are the fixed figures and units round the two dials.
    // SetText() has no case for them, so the model cannot change them.
    Label7 = Label(c, "Label7", {40, 164, 6, 13}, "0");
    Label21 = Label(c, "Label21", {20, 144, 12, 13}, "10");
    Label20 = Label(c, "Label20", {8, 120, 12, 13}, "20");
    Label19 = Label(c, "Label19", {6, 96, 12, 13}, "40");
    Label18 = Label(c, "Label18", {8, 71, 12, 13}, "60");
    Label17 = Label(c, "Label17", {20, 51, 12, 13}, "80");
    Label9 = Label(c, "Label9", {40, 36, 18, 13}, "100");
    Label14 = Label(c, "Label14", {72, 32, 18, 13}, "120");
    Label15 = Label(c, "Label15", {104, 36, 18, 13}, "140");
    Label13 = Label(c, "Label13", {56, 176, 43, 16}, "Км/год", 10);
    Label8 = Label(c, "Label8", {160, 164, 6, 13}, "0");
    Label10 = Label(c, "Label10", {128, 56, 24, 13}, "2000");
    Label16 = Label(c, "Label16", {160, 32, 24, 13}, "2500");
    Label11 = Label(c, "Label11", {208, 32, 24, 13}, "3000");
    Label22 = Label(c, "Label22", {248, 56, 24, 13}, "3500");
    Label23 = Label(c, "Label23", {264, 96, 24, 13}, "4000");
    Label12 = Label(c, "Label12", {176, 176, 57, 16}, "Обороти", 10);
    Label4 = Label(c, "Label4", {240, 344, 7, 24}, "", 14, true);
    Label24 = Label(c, "Label24", {3, 304, 3, 13}, "");
    Label25 = Label(c, "Label25", {609, 8, 3, 13}, "");

    Image1 = new formkit::PictureBox(c);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setGeometry(352, 0, 249, 281);

    Edit1 = ReadOut(c, "Edit1", {128, 208, 41, 21}, "0");
    TrackBar1 =
        MakeTrackBar(c, "TrackBar1", {72, 312, 169, 45}, TrackBar::TrackBar1, Qt::Horizontal);
    TrackBar2 =
        MakeTrackBar(c, "TrackBar2", {280, 192, 45, 169}, TrackBar::TrackBar2, Qt::Vertical);
    TrackBar3 =
        MakeTrackBar(c, "TrackBar3", {96, 240, 105, 41}, TrackBar::TrackBar3, Qt::Horizontal);
    // Edit2 and Edit3 start empty; Avtomobil::Init() writes the handbrake and condition texts into
    // them.
    Edit2 = ReadOut(c, "Edit2", {0, 392, 105, 21}, "");
    Edit3 = ReadOut(c, "Edit3", {200, 392, 121, 21}, "");

    Memo1 = new formkit::LogMemo(c);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setGeometry(352, 296, 249, 113);
    controls::DisplayOnly(Memo1);

    Edit1->setAccessibleName(QStringLiteral("Швидкість, км/год"));
    Edit2->setAccessibleName(QStringLiteral("Ручник"));
    Edit3->setAccessibleName(QStringLiteral("Стан автомобіля"));
    Memo1->setAccessibleName(QStringLiteral("Журнал подій"));
    TrackBar1->setAccessibleName(QStringLiteral("Передача"));
    TrackBar2->setAccessibleName(QStringLiteral("Паливо"));
    TrackBar3->setAccessibleName(QStringLiteral("Кермо"));
    TrackBar2->setAccessibleDescription(QStringLiteral("1 — повний бак, 5 — порожній"));
    TrackBar3->setAccessibleDescription(QStringLiteral("0 — ліворуч, 1 — прямо, 2 — праворуч"));
    // An empty file name matches no known picture, so the box starts with the description of a
    // clear road.
    Image1->setAccessibleName(QString::fromUtf8(DescriptionOfPicture({})));
    Label1->setAccessibleDescription(QStringLiteral("години"));
    Label2->setAccessibleDescription(QStringLiteral("хвилини"));
    Label3->setAccessibleDescription(QStringLiteral("секунди"));
    Label4->setAccessibleDescription(QStringLiteral("передача"));
    Label24->setAccessibleDescription(QStringLiteral("кермо: L ліворуч, N прямо, R праворуч"));
    Label25->setAccessibleDescription(QStringLiteral("лічильник реакції"));
    // The dials are paint, not widgets, and a screen reader would find nothing there. These
    // elements cover the same rectangles and fetch their reading through the given function; the
    // ranges end at the highest values in kNeedles, 180 and 4000.
    Speedometer = new formkit::ReadOnlyElement(c, "Speedometer", kSpeedometerDial,
                                               QAccessible::Dial, QStringLiteral("Спідометр"),
                                               SpeedometerReading, std::pair(0, 180));
    Tachometer = new formkit::ReadOnlyElement(c, "Tachometer", kTachometerDial, QAccessible::Dial,
                                              QStringLiteral("Тахометр"), TachometerReading,
                                              std::pair(0, 4000));
    Clock = new formkit::ReadOnlyElement(
        c, "Clock", {0, 0, 80, 13}, QAccessible::StaticText, QStringLiteral("Годинник"), [this] {
            // Before the model first writes the time there is nothing to read, and without this
            // test the reader would hear ":00:00".
            if (Label1->text().isEmpty()) {
                return Reading{QVariant(), QString()};
            }
            // Only minutes and seconds are padded: the labels "1", "5" and "9" are read as
            // 1:05:09.
            return Reading{QVariant(), Label1->text() + QLatin1Char(':') +
                                           TwoDigits(Label2->text()) + QLatin1Char(':') +
                                           TwoDigits(Label3->text())};
        });

    // Every key reaches the window itself: no control here takes the focus.
    setFocusPolicy(Qt::StrongFocus);
    setFocus();

    // From here on the model reaches this window through CurrentDashboard(). It stands after the
    // last control is made and before the timers start, since a tick writes to the controls at
    // once.
    SetDashboard(this);

    Timer1 = new formkit::Timer(this);
    Timer1->SetInterval(1000);
    Timer1->SetHandler([this] { Timer1Timer(); });
    Timer2 = new formkit::Timer(this);
    Timer2->SetInterval(1000);
    Timer2->SetHandler([this] { Timer2Timer(); });
    // Both timers are enabled only after each has its interval and handler. They tick once a
    // second and independently, so neither handler may count on running before the other.
    Timer1->SetEnabled(true);
    Timer2->SetEnabled(true);

    // The log on demand for a driver using a screen reader (the log itself takes no focus).
    auto* readLog = new QAction(this);
    readLog->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_L));
    QObject::connect(readLog, &QAction::triggered, this,
                     [this] { formkit::Announce(this, LogForReader()); });
    // An action's shortcut works only once the action is added to a widget. This one is in no
    // menu, so without this line Ctrl+L would do nothing.
    addAction(readLog);

    FormCreate();
    // Shown right after creation, centred on the screen: the left edge of FormCreate does not
    // survive that, its outer width does.
    CenterOnScreen();
}

// Withdraws the dashboard first, so that the model no longer holds a window that is going. Form1
// is cleared only when it points here; destroying a second window leaves it alone. The destructor
// must stay in this file, where ResultsWindow is a complete type, because results_ deletes one.
TForm1::~TForm1() {
    SetDashboard(nullptr);
    if (Form1 == this) {
        Form1 = nullptr;
    }
}

void TForm1::FormCreate() {
    SetLeft(500);
    SetOuterWidth(650);
}

// Painting and the region in DrawZeroNeedles() are both shifted by this point, which keeps the
// dials aligned with the figures placed on Client.
QPoint TForm1::ClientOrigin() const {
    return Client->pos();
}

// The drivesim:: prefix is needed here and in the handlers below: unqualified, the name would find
// the member itself and recurse without end. The model runs first so that AnnounceDials() sees the
// state it leaves.
void TForm1::FormActivate() {
    drivesim::FormActivate();
    AnnounceDials();
    SayMissingPictures();
}

void TForm1::FormKeyDown(QKeyEvent& event) {
    // A key with no virtual key code gives 0 and is dropped here, so the model never sees a key of
    // 0.
    if (const std::uint16_t key = VirtualKeyOf(event); key != 0) {
        drivesim::FormKeyDown(key);
        AnnounceDials();
    }
}

// Paints the discs first and the needles over them. Filling the discs whole also wipes needles
// left by DrawZeroNeedles(), so after a paint the dials show what Car's speed calls for and
// nothing older.
void TForm1::FormPaint(QPainter& painter) {
    painter.save();
    painter.translate(ClientOrigin());
    painter.setPen(QPen(formkit::FromTColor(kRed), 2));
    painter.setBrush(formkit::FromTColor(kDialGrey));
    painter.drawEllipse(kSpeedometerDial);
    painter.drawEllipse(kTachometerDial);
    DrawNeedles(painter, Car.GetSpeed());
    painter.restore();
    if (RepaintRequest != 0) {
        RepaintRequest = 0;
        // Qt paints nothing from inside a paint: the one further full repaint comes straight
        // from the event loop and finds the flag clear, unless a Refresh() has done it first.
        QueueRefresh();
    }
}

// The announcement stands outside the error boundary, so a tick that fails after changing the
// speed still has its new value told.
void TForm1::Timer1Timer() {
    formkit::guarded([] { drivesim::Timer1Timer(); });
    AnnounceDials();
}

void TForm1::Timer2Timer() {
    formkit::guarded([] { drivesim::Timer2Timer(); });
    AnnounceDials();
}

void TForm1::N2Click() {
    formkit::guarded([] {
        // The help window is made elsewhere, so it may not exist yet. Throwing inside the boundary
        // turns that into a reported error instead of a call through a null pointer; N3Click()
        // does the same for the about window.
        if (Form2 == nullptr) {
            throw std::logic_error("drivesim: the help window was not created");
        }
        Form2->ShowModal();
    });
}

void TForm1::N3Click() {
    formkit::guarded([] {
        if (Form3 == nullptr) {
            throw std::logic_error("drivesim: the about window was not created");
        }
        Form3->ShowModal();
    });
}

void TForm1::N4Click() {
    formkit::guarded([] { drivesim::N4Click(); });
    AnnounceDials();
}

void TForm1::N5Click() {
    formkit::guarded([] { drivesim::N5Click(); });
    AnnounceDials();
}

// Builds one text for Ctrl+L from the newest log lines, or says that the log is empty.
QString TForm1::LogForReader() const {
    // The last lines, oldest first: what a driver can take in at once.
    constexpr qsizetype kLines = 3;
    const qsizetype count = Memo1->LineCount();
    if (count == 0) {
        return QStringLiteral("Журнал подій порожній");
    }
    QString text = QStringLiteral("Журнал подій:");
    // With 10 lines this reads 7, 8 and 9. With 2 lines the start would be -1, so it is raised to
    // 0; that works because qsizetype is signed.
    for (qsizetype line = std::max<qsizetype>(count - kLines, 0); line < count; ++line) {
        text += QLatin1Char('\n') + Memo1->Line(line);
    }
    return text;
}

// Runs after every handler that may have moved the car and compares with what was last told, so a
// call without a change costs three comparisons and says nothing. The spoken sentence and the
// value-change events keep separate memories: said... for the sentence, announced... for the
// events.
void TForm1::AnnounceDials() {
    const std::int32_t speed = Car.GetSpeed();
    // The speed, the gear and the wheel said when they change, at most once a second, the
    // latest only: the dials and gauges are no focus, and a reader drops their value changes.
    const std::int32_t gear = TrackBar1->value();
    const std::int32_t wheel = TrackBar3->value();
    if (speed != saidSpeed_ || gear != saidGear_ || wheel != saidWheel_) {
        saidSpeed_ = speed;
        saidGear_ = gear;
        saidWheel_ = wheel;
        static const char* const kWheel[] = {"ліворуч", "прямо", "праворуч"};
        // The wheel position indexes a table of three words, so it is clamped to 0..2 and cannot
        // read past the table even if the slider's range grows.
        formkit::AnnouncerOf(this)->SayLatest(
            QStringLiteral("%1 км/год, передача %2, кермо %3")
                .arg(speed)
                .arg(gear)
                .arg(QString::fromUtf8(kWheel[std::clamp(wheel, 0, 2)])),
            std::chrono::milliseconds(1000));
    }
    // The tachometer's reading depends on the speed alone, so an unchanged speed settles both
    // dials.
    if (speed == announcedSpeed_) {
        return;
    }
    const QVariant revolutions = TachometerReading().value;
    announcedSpeed_ = speed;
    AnnounceValueChange(Speedometer, speed);
    // Going from 40 to 41 changes 4000 to an empty value and is announced; going from 41 to 42
    // leaves it empty and is not.
    if (revolutions != announcedRevolutions_) {
        announcedRevolutions_ = revolutions;
        AnnounceValueChange(Tachometer, revolutions);
    }
}

// Maps the model's name for a slider to the widget. A value with no case throws, so the callers
// can use the result without a null test.
QSlider* TForm1::slider(TrackBar bar) const {
    switch (bar) {
    case TrackBar::TrackBar1:
        return TrackBar1;
    case TrackBar::TrackBar2:
        return TrackBar2;
    case TrackBar::TrackBar3:
        return TrackBar3;
    }
    throw std::logic_error("drivesim: no such track bar");
}

// Picks at most one target, a box or a label, since the two are written by different calls. A
// control with no case leaves both pointers null and nothing is written.
void TForm1::SetText(TextControl control, const std::string& utf8Text) {
    const QString text = QString::fromStdString(utf8Text);
    QLineEdit* edit = nullptr;
    QLabel* label = nullptr;
    switch (control) {
    case TextControl::Edit1:
        edit = Edit1;
        break;
    case TextControl::Edit2:
        edit = Edit2;
        break;
    case TextControl::Edit3:
        edit = Edit3;
        break;
    case TextControl::Label1:
        label = Label1;
        break;
    case TextControl::Label2:
        label = Label2;
        break;
    case TextControl::Label3:
        label = Label3;
        break;
    case TextControl::Label4:
        label = Label4;
        break;
    case TextControl::Label24:
        label = Label24;
        break;
    case TextControl::Label25:
        label = Label25;
        break;
    }
    if (edit != nullptr) {
        edit->setText(text);
        // Show the start of a text that is longer than the box, as the read-outs always have.
        edit->setCursorPosition(0);
    }
    if (label != nullptr) {
        controls::SetCaption(label, text);
    }
}

// QSlider keeps the value inside its range, and the model relies on that: a gear change sets the
// position one step further and reads Position() back, so a step past the end leaves the gear
// where it was.
void TForm1::SetPosition(TrackBar bar, std::int32_t position) {
    slider(bar)->setValue(position);
}

std::int32_t TForm1::Position(TrackBar bar) const {
    return slider(bar)->value();
}

void TForm1::AppendMemo1(const std::string& utf8Line) {
    Memo1->AppendLine(QString::fromStdString(utf8Line));
    // A road event, its verdict, the engine: said as it comes (a few lines a minute).
    formkit::Announce(this, QString::fromStdString(utf8Line));
}

// The timers go on ticking while the message is open. Model code that continues after this call
// may therefore find the speed and the event flags changed.
void TForm1::ShowMessage(const std::string& utf8Text) {
    formkit::ShowMessage(this, QString::fromStdString(utf8Text));
}

// The base class is named because a plain Refresh() would call this override again.
void TForm1::Refresh() {
    formkit::Form::Refresh();
}

void TForm1::DrawZeroNeedles() {
    // Qt paints only inside a paint: the needles stay drawn over the dials until the discs are
    // painted over them whole, by the next refresh or a full repaint from the window system.
    PaintOver(
        [this](QPainter& painter) {
            painter.save();
            painter.translate(ClientOrigin());
            // The first row of kNeedles has to remain the standstill pair, since it is taken by
            // position here and not looked up by speed.
            DrawNeedlePair(painter, kNeedles[0]);
            painter.restore();
        },
        kDials.translated(ClientOrigin()));
}

// Loads before renaming: if the load throws, the accessible name still describes the picture that
// was there before.
void TForm1::LoadPicture(const std::string& fileName) {
    Image1->LoadProgramPicture(QString::fromStdString(fileName));
    Image1->setAccessibleName(QString::fromUtf8(DescriptionOfPicture(fileName)));
}

} // namespace drivesim

// --- The drive's results, the log's save and the road pictures at start-up -------------------

namespace drivesim {

// Results() is called inside the boundary, so a failure while making the window is handled like
// one while showing it.
void TForm1::N6Click() {
    formkit::guarded([this] { Results().ShowResults(); });
}

void TForm1::N7Click() {
    formkit::guarded([this] {
        const std::optional<QString> fileName = formkit::RunSaveDialog(
            this, QStringLiteral("Текстові файли (*.txt)"), QStringLiteral("журнал.txt"));
        // A cancelled dialog gives no name, and this leaves the lambda with nothing written.
        if (!fileName) {
            return;
        }
        Memo1->SaveToFile(*fileName);
        // Reached only when the save did not throw, so a failed save is never noted as done.
        formkit::NoteSaved(*fileName);
    });
}

// ShowResults() returns when its window is closed, so closing the main window waits for the
// reader. Without a recorded drive there is no such stop.
void TForm1::FormClose() {
    // After a drive, its results before the program ends.
    if (Drive.Driven()) {
        Results().ShowResults();
    }
}

// Makes the window at the first request and keeps it for later ones; it has no Qt parent, so
// results_ is its only owner. Each opening refills the text, so reuse does not show an old drive.
ResultsWindow& TForm1::Results() {
    if (!results_) {
        results_ = std::make_unique<ResultsWindow>();
    }
    return *results_;
}

// Gathers the names of all absent pictures first, so that the driver gets a single message and not
// one for each file. When none is absent it stays silent.
void TForm1::SayMissingPictures() {
    QStringList missing;
    for (const std::string_view name : kRoadPictures) {
        // A string_view need not end in a NUL, so the length is passed along with the pointer.
        const QString picture = QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size()));
        if (!QFileInfo::exists(formkit::ProgramDataFile(picture))) {
            missing.append(picture);
        }
    }
    if (missing.isEmpty()) {
        return;
    }
    // The three texts go into one arg() call, which replaces all the markers in a single pass.
    // Chained calls would also replace a "%2" that happened to stand in a folder's name.
    formkit::ShowMessage(
        this,
        QStringLiteral("Не знайдено малюнків дороги %1 ні в папці \"%2\", ні в \"%3\". "
                       "Подія на дорозі без свого малюнка зупинить поїздку повідомленням "
                       "про помилку.")
            .arg(missing.join(QStringLiteral(", ")), QDir::toNativeSeparators(QDir::currentPath()),
                 QDir::toNativeSeparators(formkit::ProgramDataFolder())));
}

} // namespace drivesim
