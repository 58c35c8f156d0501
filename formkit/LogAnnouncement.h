#pragma once

#include <QObject>
#include <QtGlobal>

class QTimer;

namespace formkit {

class LogMemo;

// The new lines of a log, said to a screen reader while the log has the focus (Orca drops the
// text inserted into a log: no key of the user's caused it). At most one announcement a second,
// at most what a person can follow: one or two new lines are said as they are; more are counted,
// and the last of them said ("Нових рядків: 40. Останній: …"); the rest are read in the log
// itself. Made for each log that a reader reads (LogMemoAccessible), a child of the log.
class LogAnnouncement : public QObject {
public:
    explicit LogAnnouncement(LogMemo* memo);

    // The log's announcement, made on first use.
    static LogAnnouncement* Of(LogMemo* memo);

    // Looks at the log once, as the timer does each second while the log has the focus: says the
    // lines that came since it last looked.
    void Check();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    LogMemo* memo_;
    QTimer* timer_;
    qsizetype seen_ = 0;
};

} // namespace formkit
