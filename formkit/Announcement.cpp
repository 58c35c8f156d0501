#include "formkit/Announcement.h"

#include "formkit/Accessibility.h"

#include <QPointer>
#include <QTimer>

#include <utility>

namespace formkit {

namespace {

const char* const kAnnouncerName = "formkit_announcer";
// How long an announcement stays for a reader to read it.
constexpr int kKeptMilliseconds = 5000;
// At most this many at once: a caller that says more drops the oldest.
constexpr std::size_t kMostShown = 16;

} // namespace

Announcement::Announcement(QWidget* window, const QString& text) : QWidget(window) {
    InstallAccessibility();
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    setAccessibleName(text);
    // No area at all: showing it paints nothing, not even the form beneath (whose paint handler
    // a transparent child's repaint would run).
    setGeometry(0, 0, 0, 0);
}

Announcer::Announcer(QWidget* window) : QObject(window), window_(window), paced_(new QTimer(this)) {
    setObjectName(QString::fromLatin1(kAnnouncerName));
    paced_->setSingleShot(true);
    QObject::connect(paced_, &QTimer::timeout, this, [this] { sayPending(); });
}

void Announcer::Say(const QString& text) {
    if (text.isEmpty()) {
        return;
    }
    lastSaid_ = text;
    while (shown_.size() >= kMostShown) {
        delete shown_.front();
        shown_.pop_front();
    }
    auto* said = new Announcement(window_, text);
    shown_.push_back(said);
    QTimer::singleShot(kKeptMilliseconds, this, [this, said] {
        if (!shown_.empty() && shown_.front() == said) {
            shown_.pop_front();
            said->deleteLater();
        }
    });
    // A reader hears a notification when it is shown.
    said->show();
}

void Announcer::SayLatest(const QString& text, std::chrono::milliseconds pause) {
    pending_ = text;
    pause_ = pause;
    // What comes in meanwhile waits for the end of the pause; only the latest is said.
    if (!paced_->isActive()) {
        sayPending();
    }
}

void Announcer::sayPending() {
    if (pending_.isEmpty()) {
        return;
    }
    Say(std::exchange(pending_, QString()));
    paced_->start(pause_);
}

Announcer* AnnouncerOf(QWidget* window) {
    QWidget* top = window->window();
    for (QObject* child : top->children()) {
        if (child->objectName() == QLatin1String(kAnnouncerName)) {
            return static_cast<Announcer*>(child);
        }
    }
    return new Announcer(top);
}

void Announce(QWidget* widget, const QString& text) {
    AnnouncerOf(widget)->Say(text);
}

} // namespace formkit
