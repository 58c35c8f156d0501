/*
 * Feeds a file to one OrdersCsvReader in pieces of up to 1 MiB and returns the orders once the end
 * is reached. A file that cannot be opened or read and one whose content the reader rejects end in
 * different exception types, each message beginning with the file's name.
 */
#include "files/OrdersFile.h"

#include "files/InputFile.h"

#include "formkit/AtomicFile.h"
#include "model/OrdersCsvError.h"

#include <memory>

namespace dispatchsim {

namespace {

QString Text(const char* utf8) {
    return QString::fromUtf8(utf8);
}

QString Named(const QString& path) {
    return Text("Файл замовлень \"%1\"").arg(formkit::ShownPath(path));
}

} // namespace

std::vector<PlacedOrder> ReadOrdersFile(const QString& path, int pointCount,
                                        OrdersCsvLimits limits) {
    InputFile file(path);
    if (!file.IsOpen()) {
        throw formkit::Error(Text("%1: %2.").arg(Named(path), file.Refusal()));
    }
    constexpr std::int64_t kPiece = 1 << 20;
    const auto buffer = std::make_unique<char[]>(kPiece);
    OrdersCsvReader reader(pointCount, limits);
    try {
        for (;;) {
            const std::int64_t got = file.Read(buffer.get(), kPiece);
            if (got < 0) {
                throw formkit::Error(Text("%1: %2.").arg(Named(path), file.Refusal()));
            }
            if (got == 0) {
                // Finish() is called only at a read of 0 bytes, so a read failure midway never
                // yields a shortened list of orders.
                return reader.Finish();
            }
            reader.Feed(std::string_view(buffer.get(), static_cast<std::size_t>(got)));
        }
    } catch (const OrdersCsvError& error) {
        throw BadOrdersFile(Text("%1, рядок %2: %3")
                                .arg(Named(path))
                                .arg(error.line())
                                .arg(QString::fromStdString(error.reason())));
    }
}

} // namespace dispatchsim
