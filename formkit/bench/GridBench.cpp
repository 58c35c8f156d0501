// The string grid at the size of a 1000-point city: 1002 x 1002 cells, of which 1001 x 1001 =
// 1,002,001 are data cells, written, read, pasted and copied, and a paste of far more. Run by
// hand:
//   build/<folder>/formkit/bench/formkit_grid_bench
// The peak resident memory of the whole process is printed at the end.

#include "formkit/Dialogs.h"
#include "formkit/Program.h"
#include "formkit/StringGrid.h"

#include <QApplication>
#include <QClipboard>
#include <QItemSelectionModel>
#include <QKeyEvent>

#include "formkit/bench/BenchSupport.h"

#include <benchmark/benchmark.h>

#include <charconv>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace {

using formkit::bench::PeakRssMegabytes;

const int kSize = 1002; // points 1..1000, the base, and the fixed row and column

std::unique_ptr<formkit::StringGrid> shownGrid() {
    auto grid = std::make_unique<formkit::StringGrid>();
    grid->resize(425, 201);
    grid->show();
    QCoreApplication::processEvents();
    return grid;
}

// A shown grid displaying all 1002 x 1002 cells.
std::unique_ptr<formkit::StringGrid> laidOutGrid() {
    auto grid = shownGrid();
    grid->SetColCount(kSize);
    grid->SetRowCount(kSize);
    return grid;
}

void writeHeaders(formkit::StringGrid& grid) {
    formkit::StringGrid::BulkUpdate update(grid);
    grid.SetCell(0, 1, QStringLiteral("База"));
    grid.SetCell(1, 0, QStringLiteral("База"));
    for (int i = 0; i < kSize - 2; ++i) {
        char text[12];
        const auto end = std::to_chars(text, text + sizeof text, i + 1).ptr;
        grid.SetCellUtf8(0, i + 2, std::string_view(text, end - text));
        grid.SetCellUtf8(i + 2, 0, std::string_view(text, end - text));
    }
}

void fillDataCells(formkit::StringGrid& grid) {
    formkit::StringGrid::BulkUpdate update(grid);
    unsigned draw = 12345;
    for (int column = 1; column < kSize; ++column) {
        for (int row = 1; row < kSize; ++row) {
            draw = draw * 1103515245u + 12345u;
            char text[12];
            const auto end = std::to_chars(text, text + sizeof text, (draw >> 16) % 10 + 5).ptr;
            grid.SetCellUtf8(column, row, std::string_view(text, end - text));
        }
    }
}

// Grows a shown 12 x 12 grid to 1002 x 1002, writes its headers and paints it.
void BM_LayOut(benchmark::State& state) {
    auto grid = shownGrid();
    for (auto _ : state) {
        state.PauseTiming();
        grid->SetColCount(12);
        grid->SetRowCount(12);
        state.ResumeTiming();
        grid->SetColCount(kSize);
        grid->SetRowCount(kSize);
        writeHeaders(*grid);
        grid->repaint();
    }
    state.counters["peak_rss_MB"] = PeakRssMegabytes();
}
BENCHMARK(BM_LayOut)->Unit(benchmark::kMillisecond);

// Writes 1,002,001 texts of "5".."14" in one bulk update, then paints.
void BM_WriteDataCells(benchmark::State& state) {
    auto grid = laidOutGrid();
    for (auto _ : state) {
        fillDataCells(*grid);
        grid->repaint();
    }
    state.counters["peak_rss_MB"] = PeakRssMegabytes();
}
BENCHMARK(BM_WriteDataCells)->Unit(benchmark::kMillisecond);

// Writes the 1,002,001 texts of "5".."14" a column at a time, as the random fill does, over
// texts already there; nothing is painted.
void BM_WriteDataColumns(benchmark::State& state) {
    auto grid = laidOutGrid();
    // Sixteen columns of texts, cycled: the texts' own memory stays small, as the fill's does.
    const std::vector<std::string> kilometres{"5",  "6",  "7",  "8",  "9",
                                              "10", "11", "12", "13", "14"};
    constexpr std::size_t kColumns = 16;
    std::vector<std::vector<std::string_view>> columns(kColumns);
    unsigned draw = 12345;
    for (std::vector<std::string_view>& column : columns) {
        for (int row = 1; row < kSize; ++row) {
            draw = draw * 1103515245u + 12345u;
            column.push_back(kilometres[(draw >> 16) % kilometres.size()]);
        }
    }
    for (auto _ : state) {
        formkit::StringGrid::BulkUpdate update(*grid);
        for (int c = 1; c < kSize; ++c) {
            grid->SetColumnUtf8(c, 1, columns[static_cast<std::size_t>(c) % kColumns]);
        }
    }
}
BENCHMARK(BM_WriteDataColumns)->Unit(benchmark::kMillisecond);

// Reads the 1,002,001 texts back as UTF-8 and converts them, as a run is built.
void BM_ReadDataCellsUtf8(benchmark::State& state) {
    auto grid = laidOutGrid();
    fillDataCells(*grid);
    for (auto _ : state) {
        long long sum = 0;
        for (int column = 1; column < kSize; ++column) {
            for (int row = 1; row < kSize; ++row) {
                const std::string text = grid->CellUtf8(column, row);
                int value = 0;
                std::from_chars(text.data(), text.data() + text.size(), value);
                sum += value;
            }
        }
        benchmark::DoNotOptimize(sum);
    }
    state.counters["peak_rss_MB"] = PeakRssMegabytes();
}
BENCHMARK(BM_ReadDataCellsUtf8)->Unit(benchmark::kMillisecond);

// The same through QString, for comparison.
void BM_ReadDataCellsQString(benchmark::State& state) {
    auto grid = laidOutGrid();
    fillDataCells(*grid);
    for (auto _ : state) {
        long long sum = 0;
        for (int column = 1; column < kSize; ++column) {
            for (int row = 1; row < kSize; ++row) {
                sum += grid->Cell(column, row).toInt();
            }
        }
        benchmark::DoNotOptimize(sum);
    }
    state.counters["peak_rss_MB"] = PeakRssMegabytes();
}
BENCHMARK(BM_ReadDataCellsQString)->Unit(benchmark::kMillisecond);

// Everything once, on a fresh grid: what a 1000-point city costs the window layer.
void BM_LayOutWriteReadOnce(benchmark::State& state) {
    for (auto _ : state) {
        auto grid = laidOutGrid();
        writeHeaders(*grid);
        fillDataCells(*grid);
        grid->repaint();
        long long sum = 0;
        for (int column = 1; column < kSize; ++column) {
            for (int row = 1; row < kSize; ++row) {
                const std::string text = grid->CellUtf8(column, row);
                int value = 0;
                std::from_chars(text.data(), text.data() + text.size(), value);
                sum += value;
            }
        }
        benchmark::DoNotOptimize(sum);
    }
    state.counters["peak_rss_MB"] = PeakRssMegabytes();
}
BENCHMARK(BM_LayOutWriteReadOnce)->Unit(benchmark::kMillisecond)->Iterations(1);

// A block of 1001 x 1001 distances as a spreadsheet copies it: tabs between cells, CR LF after
// every row.
QString spreadsheetBlock() {
    std::string block;
    unsigned draw = 54321;
    for (int row = 1; row < kSize; ++row) {
        for (int column = 1; column < kSize; ++column) {
            draw = draw * 1103515245u + 12345u;
            char text[12];
            const auto end = std::to_chars(text, text + sizeof text, (draw >> 16) % 10 + 5).ptr;
            block.append(text, end);
            block += column + 1 < kSize ? "\t" : "\r\n";
        }
    }
    return QString::fromStdString(block);
}

void sendKey(QWidget& widget, int key, Qt::KeyboardModifiers modifiers) {
    QKeyEvent press(QEvent::KeyPress, key, modifiers);
    QApplication::sendEvent(&widget, &press);
}

// Ctrl+V at cell (1, 1) in every iteration, then the paint.
void pasteAtTheFirstCell(benchmark::State& state, formkit::StringGrid& grid) {
    for (auto _ : state) {
        state.PauseTiming();
        grid.SetCurrentCell(1, 1);
        state.ResumeTiming();
        sendKey(grid, Qt::Key_V, Qt::ControlModifier);
        grid.repaint();
    }
}

// Ctrl+V of 1,002,001 cells from the clipboard at cell (1, 1) of a shown 1002 x 1002 grid,
// then the paint: the clipboard's text is read, split and written.
void BM_GridPaste(benchmark::State& state) {
    auto grid = laidOutGrid();
    QGuiApplication::clipboard()->setText(spreadsheetBlock());
    pasteAtTheFirstCell(state, *grid);
    if (grid->CellUtf8(kSize - 1, kSize - 1).empty()) {
        state.SkipWithError("the paste did not reach the last cell");
    }
    state.counters["peak_rss_MB"] = PeakRssMegabytes();
}
BENCHMARK(BM_GridPaste)->Unit(benchmark::kMillisecond);

// About 50 MB of clipboard text far beyond the largest grid, in three shapes: one row of 6.5
// million cells, 25 million rows of one cell, and 3000 x 3000 cells.
QString oversizedClipboard(int shape) {
    // Built as UTF-16 straight away: the clipboard's text is all the memory a user's paste holds.
    QString block;
    switch (shape) {
    case 0:
        block.reserve(7 * 6'500'000);
        for (int k = 0; k < 6'500'000; ++k) {
            block += QLatin1String("123456\t"); // the last tab leaves one empty cell more
        }
        break;
    case 1:
        block.reserve(2 * 25'000'000);
        for (int k = 0; k < 25'000'000; ++k) {
            block += QLatin1String("5\n");
        }
        break;
    default:
        block.reserve(5 * 3000 * 3000 + 3000);
        for (int row = 0; row < 3000; ++row) {
            for (int column = 0; column < 3000; ++column) {
                block += QLatin1String(column + 1 < 3000 ? "1234\t" : "1234\r\n");
            }
        }
        break;
    }
    return block;
}

// Ctrl+V of an oversized clipboard at cell (1, 1) of a shown 1002 x 1002 grid, then the paint:
// what fits up to column and row 1001 is written, the rest skipped. Run one shape a process for
// its own peak memory: --benchmark_filter=BM_GridPasteOversized/1
void BM_GridPasteOversized(benchmark::State& state) {
    auto grid = laidOutGrid();
    QGuiApplication::clipboard()->setText(oversizedClipboard(static_cast<int>(state.range(0))));
    int messages = 0;
    const formkit::BoxHook previous =
        formkit::SetBoxHook([&](formkit::BoxKind, const QString&, const QString&) { ++messages; });
    pasteAtTheFirstCell(state, *grid);
    formkit::SetBoxHook(previous);
    if (messages != static_cast<int>(state.iterations())) {
        state.SkipWithError("a paste did not say what it left out");
    }
    // The text is ASCII: a character a byte.
    state.counters["clipboard_MB"] =
        static_cast<double>(QGuiApplication::clipboard()->text().size()) / 1e6;
    state.counters["peak_rss_MB"] = PeakRssMegabytes();
}
BENCHMARK(BM_GridPasteOversized)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

// Ctrl+C of all 1,002,001 data cells selected.
void BM_GridCopy(benchmark::State& state) {
    auto grid = laidOutGrid();
    fillDataCells(*grid);
    const QModelIndex first = grid->model()->index(0, 0);
    const QModelIndex last = grid->model()->index(kSize - 2, kSize - 2);
    grid->selectionModel()->select(QItemSelection(first, last), QItemSelectionModel::Select);
    for (auto _ : state) {
        sendKey(*grid, Qt::Key_C, Qt::ControlModifier);
    }
    state.counters["peak_rss_MB"] = PeakRssMegabytes();
}
BENCHMARK(BM_GridCopy)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    formkit::bench::UseOffscreenUnlessChosen();
    QApplication application(argc, argv);
    formkit::InitProgram("formkit_grid_bench");
    formkit::bench::RunBenchmarks(argc, argv);
    return 0;
}
