#pragma once

#include "formkit/Form.h"
#include "model/Dashboard.h"

#include <QPoint>
#include <QVariant>

#include <cstdint>
#include <memory>
#include <string>

class QAction;
class QLabel;
class QLineEdit;
class QMenu;
class QMenuBar;
class QSlider;

namespace formkit {
class LogMemo;
class PictureBox;
class Timer;
} // namespace formkit

namespace drivesim {

class ResultsWindow;

// The main window "Vorna Sedan": the dashboard the car writes to, the dials, the road picture,
// the log and the main menu. Its handlers pass each event to the car model one to one.
//
// Layout coordinates are those of the client area below the menu bar: the controls sit on
// `Client`, and the dials are painted on the window with the same origin (ClientOrigin()).
class TForm1 : public formkit::Form, public Dashboard {
public:
    TForm1();
    ~TForm1() override;

    // Handlers that the timers, the menu and tests call; each is an error boundary of its own.
    void Timer1Timer();
    void Timer2Timer();
    void N2Click();
    void N3Click();
    void N4Click();
    void N5Click();
    // "Результати поїздки" and "Зберегти журнал…".
    void N6Click();
    void N7Click();

    // Where the client area's (0, 0) lies in the window, below the menu bar.
    QPoint ClientOrigin() const;

    // Dashboard
    void SetText(TextControl control, const std::string& utf8Text) override;
    void SetPosition(TrackBar bar, std::int32_t position) override;
    std::int32_t Position(TrackBar bar) const override;
    void AppendMemo1(const std::string& utf8Line) override;
    void ShowMessage(const std::string& utf8Text) override;
    void Refresh() override;
    void DrawZeroNeedles() override;
    void LoadPicture(const std::string& fileName) override;

    // The controls, by their layout names.
    QMenuBar* MainMenu1;
    QMenu* N1;
    QAction* N4;
    QAction* N5;
    QAction* N2;
    QAction* N3;
    QAction* N6;
    QAction* N7;
    QWidget* Client;
    QLabel* Label1;
    QLabel* Label2;
    QLabel* Label3;
    QLabel* Label4;
    QLabel* Label5;
    QLabel* Label6;
    QLabel* Label7;
    QLabel* Label8;
    QLabel* Label9;
    QLabel* Label10;
    QLabel* Label11;
    QLabel* Label12;
    QLabel* Label13;
    QLabel* Label14;
    QLabel* Label15;
    QLabel* Label16;
    QLabel* Label17;
    QLabel* Label18;
    QLabel* Label19;
    QLabel* Label20;
    QLabel* Label21;
    QLabel* Label22;
    QLabel* Label23;
    QLabel* Label24;
    QLabel* Label25;
    formkit::PictureBox* Image1;
    QLineEdit* Edit1;
    QLineEdit* Edit2;
    QLineEdit* Edit3;
    QSlider* TrackBar1;
    QSlider* TrackBar2;
    QSlider* TrackBar3;
    formkit::LogMemo* Memo1;
    // What a screen reader reads where the window draws: the two dials and the clock.
    QWidget* Speedometer;
    QWidget* Tachometer;
    QWidget* Clock;
    formkit::Timer* Timer1;
    formkit::Timer* Timer2;

protected:
    void FormActivate() override;
    void FormKeyDown(QKeyEvent& event) override;
    void FormPaint(QPainter& painter) override;
    void FormClose() override;

private:
    void FormCreate();
    QSlider* slider(TrackBar bar) const;
    // Tells a screen reader the dials' new values once the speed has changed.
    void AnnounceDials();

    // The results window, made when first asked for.
    ResultsWindow& Results();
    // Tells once, at start-up, which road pictures are in neither folder they are looked for in.
    void SayMissingPictures();
    std::unique_ptr<ResultsWindow> results_;
    // The last lines of the log, as Ctrl+L says them.
    QString LogForReader() const;

    std::int32_t announcedSpeed_ = 0;
    QVariant announcedRevolutions_ = 0;
    std::int32_t saidSpeed_ = 0;
    std::int32_t saidGear_ = 0;
    std::int32_t saidWheel_ = 1; // straight ahead, as the car starts
};

// The program's main window; set by the start-up (or a test) and cleared when it goes.
extern TForm1* Form1;

} // namespace drivesim
