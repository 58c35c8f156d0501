/*
 * Gives the writer a sink that passes each piece to an AtomicFile, committed only once the writer
 * returns without throwing.
 */
#include "files/TextFiles.h"

#include "formkit/AtomicFile.h"

namespace dispatchsim {

void WriteTextFile(const QString& path, const std::function<void(const TextSink&)>& write) {
    formkit::AtomicFile file(path);
    write([&file](std::string_view piece) {
        file.Write(QByteArrayView(piece.data(), static_cast<qsizetype>(piece.size())));
    });
    file.Commit();
}

} // namespace dispatchsim
