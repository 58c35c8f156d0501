#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>

namespace drivesim {

// The main window's controls that show a text written by the car.
enum class TextControl { Edit1, Edit2, Edit3, Label1, Label2, Label3, Label4, Label24, Label25 };

// The disabled track bars that hold car state: gear, fuel gauge, steering.
enum class TrackBar { TrackBar1, TrackBar2, TrackBar3 };

struct TrackBarRange {
    std::int32_t min;
    std::int32_t max;
    std::int32_t start; // position when the window is created
};

// The one place that knows the bars' ranges, for the window's layout and for test doubles.
constexpr TrackBarRange RangeOf(TrackBar bar) {
    switch (bar) {
    case TrackBar::TrackBar1:
        return {0, 5, 0};
    case TrackBar::TrackBar2:
        return {1, 5, 3}; // 1 full at the top, 5 empty at the bottom
    case TrackBar::TrackBar3:
        return {0, 2, 1}; // 0 left, 1 straight, 2 right
    }
    return {0, 0, 0};
}

// What a picture load may throw when a file is missing or unreadable. The car never catches
// it: it abandons the rest of the tick or judging moment and reaches the window's error boundary.
// Any std::exception a dashboard throws from LoadPicture has the same effect.
class PictureLoadError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The main window as the car sees it. The car writes its effects here at once, in the order its
// rules give; nothing travels back except the track bars' stored positions.
class Dashboard {
public:
    virtual ~Dashboard() = default;

    virtual void SetText(TextControl control, const std::string& utf8Text) = 0;

    // Stores the position clamped to RangeOf(bar); the car reads it back after every write.
    virtual void SetPosition(TrackBar bar, std::int32_t position) = 0;
    // Always within RangeOf(bar).
    virtual std::int32_t Position(TrackBar bar) const = 0;

    // Appends one line at the end of the log Memo1.
    virtual void AppendMemo1(const std::string& utf8Line) = 0;

    // Modal with an OK button; returns when the user has closed it. Timer ticks keep running
    // inside, so Timer1Timer and Timer2Timer may be re-entered before this returns.
    virtual void ShowMessage(const std::string& utf8Text) = 0;

    // Synchronous full repaint of the main window.
    virtual void Refresh() = 0;
    // Both needles in their zero position.
    virtual void DrawZeroNeedles() = 0;

    // Loads a BMP by bare file name from the current folder into Image1. On failure throws
    // (PictureLoadError or any std::exception) and Image1 keeps its previous picture.
    virtual void LoadPicture(const std::string& fileName) = 0;
};

// The window the car writes to. The main window sets itself before its first activation and
// clears it when destroyed; tests set a recorder.
void SetDashboard(Dashboard* dashboard);
// Throws std::logic_error when none is set.
Dashboard& CurrentDashboard();

} // namespace drivesim
