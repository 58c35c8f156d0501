/*
 * Builds a window of captioned values from two tables and fills it from a run's settings and
 * figures. The constructor makes a caption and a value label for each table entry and records the
 * pair in rows; the labels are then reused, so showing another run only replaces their texts. Both
 * ways of opening, modal and beside other windows, go through Fill first, and Text reads the same
 * rows back. The object names in the tables tie the two halves together, since Fill finds its
 * labels by them.
 */
#include "windows/RunSummaryDialog.h"

#include "formkit/Accessibility.h"
#include "formkit/Boundary.h"
#include "formkit/Colors.h"
#include "formkit/Controls.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace dispatchsim {

namespace {

// The rows of the dialog: the object name of the value and its caption, in the group they
// belong to.
struct RowText {
    const char* name;
    const char* caption;
};
// The names must match those Fill passes to Value, letter for letter; the order here is the order
// on screen and in Text.
constexpr RowText kSettings[] = {
    {"LbCity", "Місто:"},
    {"LbCityFile", "Файл міста:"},
    {"LbCars", "К-ть авто:"},
    {"LbFee", "Плата за 1 км:"},
    {"LbPoints", "К-ть пунктів призначення:"},
    {"LbAutoOrders", "Автоматичні замовлення:"},
    {"LbOrdersFile", "Замовлення з файлу:"},
};
constexpr RowText kFigures[] = {
    {"LbTime", "Змодельований час:"},
    {"LbAccepted", "Замовлень прийнято:"},
    {"LbPickedUp", "Забрано (авто прибуло на місце):"},
    {"LbDone", "Виконано:"},
    {"LbWaiting", "У черзі:"},
    {"LbAfterEnd", "Прийнято після рядка статистики останньої хвилини:"},
    {"LbBeyondEnd", "Замовлень з файлу після останньої хвилини:"},
    {"LbMeanWait", "Очікування авто, у середньому:"},
    {"LbMedianWait", "Очікування авто, медіана:"},
    {"LbP95Wait", "Очікування авто, 95-й процентиль:"},
    {"LbMaxWait", "Очікування авто, найдовше:"},
    {"LbCarsOut", "Авто поза гаражем (частка авто-хвилин):"},
    {"LbMoney", "Сума виручки:"},
    {"LbMoneyPerHour", "Виручка за годину:"},
};

QString FromUtf8(const std::string& text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

QString Number(std::int64_t value) {
    return GroupedNumber(std::to_string(value));
}

// A missing value becomes a dash, while a real zero still reads "0 хв.", so the two stay distinct.
QString Minutes(const std::optional<std::int64_t>& value) {
    return value ? Number(*value) + QStringLiteral(" хв.") : QStringLiteral("—");
}

} // namespace

QString GroupedNumber(const std::string& text) {
    // A leading minus is stepped over, so that it is never counted as a digit: "-12345.67" gives
    // start 1 and end 6, the place of the point.
    std::size_t start = !text.empty() && text[0] == '-' ? 1 : 0;
    std::size_t end = start;
    while (end < text.size() && text[end] >= '0' && text[end] <= '9')
        ++end;
    // Without a digit, or with anything but a point after the digits, the text is returned
    // unchanged. What follows the point is not checked.
    if (end == start || (end < text.size() && text[end] != '.'))
        return FromUtf8(text);
    QString grouped = FromUtf8(text.substr(0, start));
    for (std::size_t i = start; i < end; ++i) {
        // A space goes in where the digits left, this one included, are a multiple of three: in
        // "12345" only before the 3, with three left. The test on start keeps "123456" from
        // beginning with a space.
        if (i > start && (end - i) % 3 == 0)
            grouped += QChar(0x00A0);
        grouped += QLatin1Char(text[i]);
    }
    return grouped + FromUtf8(text.substr(end));
}

RunSummaryDialog::RunSummaryDialog() {
    SetCaption(QStringLiteral("Підсумок прогону"));
    SetKind(Kind::Dialog);
    SetClosesOnEscape(true);
    setObjectName(QStringLiteral("RunSummaryDialog"));
    formkit::SetBackground(this, formkit::SystemColor::BtnFace);
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    auto* layout = new QVBoxLayout(this);
    // Taking the table by reference to its array lets one lambda serve both tables, whose lengths
    // differ. Rows are appended across calls, so the settings come before the figures.
    const auto group = [&](const char* title, const auto& texts) {
        auto* box = new QGroupBox(QString::fromUtf8(title), this);
        auto* grid = new QGridLayout(box);
        grid->setHorizontalSpacing(16);
        grid->setColumnStretch(0, 1);
        int line = 0;
        for (const RowText& text : texts) {
            auto* caption = new QLabel(QString::fromUtf8(text.caption), box);
            auto* value = new QLabel(box);
            value->setObjectName(QString::fromLatin1(text.name));
            value->setTextInteractionFlags(Qt::TextSelectableByMouse |
                                           Qt::TextSelectableByKeyboard);
            value->setFocusPolicy(Qt::StrongFocus);
            value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            caption->setBuddy(value);
            formkit::MarkReadOut(value);
            grid->addWidget(caption, line, 0);
            grid->addWidget(value, line, 1);
            // rows only points at the labels; the group box is their parent and deletes them.
            rows.push_back(Row{caption, value});
            ++line;
        }
        layout->addWidget(box);
    };
    group("Прогін", kSettings);
    group("Підсумок", kFigures);

    BtClose = new QPushButton(QStringLiteral("Закрити"), this);
    BtClose->setObjectName(QStringLiteral("BtClose"));
    BtClose->setDefault(true);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(BtClose);
    layout->addLayout(buttons);
    formkit::onClick(BtClose, [this] { BtCloseClick(); });
}

void RunSummaryDialog::Fill(const RunSettings& settings, const RunFigures& figures,
                            bool withOrdersFile) {
    // Value returns null for an unknown name and the result is used at once, so each name set here
    // needs its entry in kSettings or kFigures.
    const auto set = [this](const char* name, const QString& text) { Value(name)->setText(text); };
    set("LbCity", FromUtf8(settings.cityName));
    set("LbCityFile", settings.cityFile.empty() ? QStringLiteral("не збережено у файлі")
                                                : FromUtf8(settings.cityFile));
    set("LbCars", Number(settings.cars));
    set("LbFee", Number(settings.fee) + QStringLiteral(" грн."));
    set("LbPoints", Number(settings.points));
    set("LbAutoOrders", settings.ordersPerHour ? QStringLiteral("%1 за годину, зерно %2")
                                                     .arg(Number(*settings.ordersPerHour))
                                                     .arg(settings.seed.value_or(0))
                                               : QStringLiteral("немає"));
    set("LbOrdersFile",
        settings.ordersFile.empty() ? QStringLiteral("немає") : FromUtf8(settings.ordersFile));

    set("LbTime", QStringLiteral("%1 хв. (%2 год %3 хв)")
                      .arg(Number(figures.minutes))
                      .arg(Number(figures.minutes / 60))
                      .arg(figures.minutes % 60, 2, 10, QLatin1Char('0')));
    set("LbAccepted", Number(figures.accepted));
    set("LbPickedUp", Number(figures.pickedUp));
    set("LbDone", Number(figures.done));
    set("LbWaiting", Number(figures.waiting));
    set("LbAfterEnd", Number(figures.confirmedAfterEnd));
    set("LbBeyondEnd", Number(figures.beyondEnd));
    // An empty text means there is no mean to show and becomes a dash; the share of cars out and
    // the hourly revenue below are treated alike.
    const std::string mean = figures.MeanWaitText();
    set("LbMeanWait", mean.empty() ? QStringLiteral("—") : GroupedNumber(mean) + " хв.");
    set("LbMedianWait", Minutes(figures.medianWait));
    set("LbP95Wait", Minutes(figures.p95Wait));
    set("LbMaxWait", Minutes(figures.maxWait));
    const std::string carsOut = figures.CarsOutPercentText();
    set("LbCarsOut", carsOut.empty() ? QStringLiteral("—") : FromUtf8(carsOut) + " %");
    set("LbMoney", Number(figures.revenue) + QStringLiteral(" грн."));
    const std::string perHour = figures.RevenuePerHourText();
    set("LbMoneyPerHour",
        perHour.empty() ? QStringLiteral("—") : GroupedNumber(perHour) + QStringLiteral(" грн."));
    // Visibility is set in both directions on each call, because the same labels may have served a
    // run with an orders file before one without. Caption and value change together, so neither is
    // left alone in the grid.
    for (const Row& row : rows) {
        const bool shown =
            row.value->objectName() != QStringLiteral("LbBeyondEnd") || withOrdersFile;
        row.caption->setVisible(shown);
        row.value->setVisible(shown);
    }
    // The size is fixed anew after the texts and the visible rows have changed; the size from an
    // earlier run might not fit them.
    adjustSize();
    setFixedSize(sizeHint());
}

void RunSummaryDialog::Ask(const RunSettings& settings, const RunFigures& figures,
                           bool withOrdersFile) {
    // ShowBeside may have left the window open, so it is hidden before it is refilled and shown
    // again as modal.
    if (isVisible())
        Hide();
    Fill(settings, figures, withOrdersFile);
    // Focus is set before ShowModal, which returns only once the window is closed.
    BtClose->setFocus();
    ShowModal();
}

void RunSummaryDialog::ShowBeside(const RunSettings& settings, const RunFigures& figures,
                                  bool withOrdersFile) {
    Fill(settings, figures, withOrdersFile);
    Show();
    BtClose->setFocus();
}

void RunSummaryDialog::BtCloseClick() {
    Close();
}

QLabel* RunSummaryDialog::Value(const char* name) const {
    for (const Row& row : rows)
        if (row.value->objectName() == QLatin1String(name))
            return row.value;
    return nullptr;
}

QString RunSummaryDialog::Text() const {
    QString text;
    for (const Row& row : rows)
        if (!row.value->isHidden())
            text += row.caption->text() + QLatin1Char(' ') + row.value->text() + QLatin1Char('\n');
    return text;
}

} // namespace dispatchsim
