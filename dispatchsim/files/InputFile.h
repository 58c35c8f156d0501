#pragma once

#include <QString>

#include <cstdint>

namespace dispatchsim {

// A file a run reads (a city, an orders file), opened only when it is a regular file: a FIFO
// would keep the program waiting in `open` for a writer, a device (/dev/zero behind a link)
// gives bytes without end. Symbolic links are followed. Whatever stands in the way is said in
// Ukrainian, never in the system's English:
//
//     InputFile file(path);
//     if (!file.IsOpen()) refuse(file.Refusal());
//     while (const qint64 got = file.Read(buffer, size)) { if (got < 0) refuse(file.Refusal()); ...
//     }
class InputFile {
public:
    explicit InputFile(const QString& path);
    ~InputFile();
    InputFile(const InputFile&) = delete;
    InputFile& operator=(const InputFile&) = delete;

    bool IsOpen() const { return descriptor >= 0; }
    // Why the file cannot be read ("іменований канал не є звичайним файлом"), without a full stop.
    const QString& Refusal() const { return refusal; }
    // The size the file had when it was opened.
    std::int64_t Size() const { return size; }
    // Reads at most `capacity` bytes: the number read, 0 at the end, -1 on a failure (Refusal()
    // says which).
    std::int64_t Read(char* into, std::int64_t capacity);
    // Goes back to the first byte, to read the same file again; false on a failure (Refusal()
    // says which).
    bool Rewind();

private:
    int descriptor = -1;
    std::int64_t size = 0;
    QString refusal;
};

} // namespace dispatchsim
