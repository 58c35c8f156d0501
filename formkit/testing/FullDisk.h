#pragma once

#include <QString>

#include <sys/resource.h>

#include <csignal>

namespace formkit::testing {

// A small tmpfs (64 kB) mounted on a fresh folder while it lives, when this process may mount
// one (as root); unmounted and removed on destruction. Fill() then takes all its room.
class SmallTmpfs {
public:
    SmallTmpfs();
    ~SmallTmpfs();
    SmallTmpfs(const SmallTmpfs&) = delete;
    SmallTmpfs& operator=(const SmallTmpfs&) = delete;

    bool mounted() const { return mounted_; }
    // Why it is not mounted, for a test's skip message.
    QString whyNot() const { return whyNot_; }
    QString path() const { return path_; }
    QString filePath(const QString& name) const { return path_ + QLatin1Char('/') + name; }
    // Writes a filler file until the file system has no room left; returns false when the
    // disk did not fill up.
    bool Fill();
    // Removes the filler again.
    void Unfill();

private:
    QString path_;
    QString whyNot_;
    bool mounted_ = false;
};

// While it lives, no file of this process may grow beyond `bytes`: a write past the limit fails
// with EFBIG (SIGXFSZ is ignored meanwhile). Both come back as they were on destruction.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes);
    ~FileSizeLimit();
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit previous_{};
    struct sigaction previousAction_ {};
};

} // namespace formkit::testing
