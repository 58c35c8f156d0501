/*
 * Keeps equally long blocks of rows by number in a temporary file that the first Put opens and
 * Clear closes; Put returns an error code, while Get throws.
 */
#include "windows/MinuteRowsFile.h"

#include "formkit/AtomicFile.h"
#include "formkit/Error.h"
#include "formkit/detail/UnnamedFile.h"

#include <unistd.h>

namespace dispatchsim {

MinuteRowsFile::~MinuteRowsFile() {
    Clear();
}

int MinuteRowsFile::Put(std::size_t index, std::span<const MinuteStatistics> rows) {
    if (fd < 0) {
        if (const int error = formkit::detail::OpenUnnamedFile(QString(), fd); error != 0) {
            return error;
        }
    }
    // Every block is as long as the first, so a block's place is its number.
    return formkit::detail::WriteAllAt(fd, rows.data(), rows.size_bytes(),
                                       static_cast<std::int64_t>(index * rows.size_bytes()));
}

// The span must be as long as the blocks given to Put, as its size sets the offset: with 4096-byte
// blocks, index 3 starts at byte 12288.
void MinuteRowsFile::Get(std::size_t index, std::span<MinuteStatistics> rows) const {
    const int error =
        fd < 0 ? EBADF
               : formkit::detail::ReadAllAt(fd, rows.data(), rows.size_bytes(),
                                            static_cast<std::int64_t>(index * rows.size_bytes()));
    if (error != 0) {
        throw formkit::Error(QStringLiteral("Не вдалося прочитати давніші рядки статистики з "
                                            "тимчасового файлу: %1")
                                 .arg(formkit::FileErrorReason(error)));
    }
}

void MinuteRowsFile::Clear() {
    if (fd >= 0) {
        ::close(fd);
        // Lets a repeated Clear, such as the destructor's, do nothing, and makes the next Put open
        // a new file.
        fd = -1;
    }
}

} // namespace dispatchsim
