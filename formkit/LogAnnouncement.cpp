#include "formkit/LogAnnouncement.h"

#include "formkit/Announcement.h"
#include "formkit/LogMemo.h"

#include <QEvent>
#include <QTimer>

namespace formkit {

namespace {

const char* const kObjectName = "formkit_logAnnouncement";
constexpr int kCheckMilliseconds = 1000;
// More new lines than this at once are counted, not said.
constexpr qsizetype kLinesSaid = 2;

} // namespace

LogAnnouncement::LogAnnouncement(LogMemo* memo)
    : QObject(memo), memo_(memo), timer_(new QTimer(this)), seen_(memo->LineCount()) {
    setObjectName(QString::fromLatin1(kObjectName));
    timer_->setInterval(kCheckMilliseconds);
    QObject::connect(timer_, &QTimer::timeout, this, [this] { Check(); });
    memo->installEventFilter(this);
    if (memo->hasFocus()) {
        timer_->start();
    }
}

LogAnnouncement* LogAnnouncement::Of(LogMemo* memo) {
    for (QObject* child : memo->children()) {
        if (child->objectName() == QLatin1String(kObjectName)) {
            return static_cast<LogAnnouncement*>(child);
        }
    }
    return new LogAnnouncement(memo);
}

bool LogAnnouncement::eventFilter(QObject* watched, QEvent* event) {
    if (watched == memo_) {
        if (event->type() == QEvent::FocusIn) {
            // What stood in the log before it had the focus is read in the log.
            seen_ = memo_->LineCount();
            timer_->start();
        } else if (event->type() == QEvent::FocusOut) {
            timer_->stop();
        }
    }
    return QObject::eventFilter(watched, event);
}

void LogAnnouncement::Check() {
    const qsizetype count = memo_->LineCount();
    if (!memo_->hasFocus() || count <= seen_) {
        seen_ = count; // cleared, or lines that came while the log had no focus
        return;
    }
    const qsizetype added = count - seen_;
    seen_ = count;
    QString said;
    if (added <= kLinesSaid) {
        for (qsizetype line = count - added; line < count; ++line) {
            said += (said.isEmpty() ? QString() : QStringLiteral("\n")) + memo_->Line(line);
        }
    } else {
        said =
            QStringLiteral("Нових рядків: %1. Останній: %2").arg(added).arg(memo_->Line(count - 1));
    }
    Announce(memo_, said);
}

} // namespace formkit
