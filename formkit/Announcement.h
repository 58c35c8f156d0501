#pragma once

#include <QString>
#include <QWidget>

#include <chrono>
#include <deque>

class QTimer;

namespace formkit {

// What a window says to a screen reader by itself, wherever the focus is: "Пауза" when the run
// stops, a road event, a new line of the log. To a reader each announcement is a notification
// shown once (Orca speaks a notification as it is shown, whatever has the focus; it drops text
// inserted into an element that no key of the user's changed). Each announcement is an element
// of its own, named by what it says: a reader that reads the name a little later still hears
// its own words, not those of the next announcement. An element draws nothing, takes no focus,
// lets the mouse through and goes a few seconds later.
class Announcement : public QWidget {
public:
    Announcement(QWidget* window, const QString& text);
};

// A window's announcements.
class Announcer : public QObject {
public:
    explicit Announcer(QWidget* window);

    // Said at once.
    void Say(const QString& text);
    // Said no sooner than `pause` after what was said last through this call: a value that
    // changes often (a speed) is heard at a pace a person can follow, the latest value only.
    void SayLatest(const QString& text, std::chrono::milliseconds pause);

    // What was said last (empty before the first announcement).
    const QString& LastSaid() const { return lastSaid_; }

private:
    void sayPending();

    QWidget* window_;
    QTimer* paced_;
    QString pending_;
    std::chrono::milliseconds pause_{0};
    QString lastSaid_;
    std::deque<QWidget*> shown_; // the announcements still there, oldest first
};

// The window's announcer, made on first use.
Announcer* AnnouncerOf(QWidget* window);

// Says `text` in the window of `widget` at once.
void Announce(QWidget* widget, const QString& text);

} // namespace formkit
