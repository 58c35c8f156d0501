/*
 * Stands in for the window in the car's tests: a call from the car is first noted as a compact
 * line, and then the state that Position, Text, Memo1 and Picture read back is updated. Because
 * the line is noted before a message's callback runs, calls made while the message is open land
 * after it in the list. A missing picture throws before either step. Switching the recording off
 * stops the list but not the state.
 */
#include "RecordingDashboard.h"

#include <algorithm>
#include <utility>

namespace drivesim::testing {

namespace {

// Uses the enumerator's value as the array index, so the three bars must have the values 0 to 2.
std::size_t IndexOf(TrackBar bar) {
    return static_cast<std::size_t>(bar);
}

} // namespace

std::string NameOf(TextControl control) {
    switch (control) {
    case TextControl::Edit1:
        return "Edit1";
    case TextControl::Edit2:
        return "Edit2";
    case TextControl::Edit3:
        return "Edit3";
    case TextControl::Label1:
        return "Label1";
    case TextControl::Label2:
        return "Label2";
    case TextControl::Label3:
        return "Label3";
    case TextControl::Label4:
        return "Label4";
    case TextControl::Label24:
        return "Label24";
    case TextControl::Label25:
        return "Label25";
    }
    // Reached for a value that is no enumerator; having no default lets the compiler warn when a
    // new control lacks a case.
    return "?";
}

std::string NameOf(TrackBar bar) {
    switch (bar) {
    case TrackBar::TrackBar1:
        return "TrackBar1";
    case TrackBar::TrackBar2:
        return "TrackBar2";
    case TrackBar::TrackBar3:
        return "TrackBar3";
    }
    return "?";
}

// Edit1 shows "0" from the window's creation on.
RecordingDashboard::RecordingDashboard() : texts_{{TextControl::Edit1, std::string(1, '0')}} {
    for (TrackBar bar : {TrackBar::TrackBar1, TrackBar::TrackBar2, TrackBar::TrackBar3}) {
        positions_[IndexOf(bar)] = RangeOf(bar).start;
    }
}

void RecordingDashboard::SetText(TextControl control, const std::string& utf8Text) {
    Record(NameOf(control) + "=" + utf8Text);
    texts_[control] = utf8Text;
}

void RecordingDashboard::SetPosition(TrackBar bar, std::int32_t position) {
    // Preset stores the clamped position, so the recorded number and Position differ when the car
    // goes past an end.
    Record(NameOf(bar) + "=" + std::to_string(position));
    Preset(bar, position);
}

std::int32_t RecordingDashboard::Position(TrackBar bar) const {
    return positions_[IndexOf(bar)];
}

void RecordingDashboard::AppendMemo1(const std::string& utf8Line) {
    Record("Memo1+" + utf8Line);
    memo_.push_back(utf8Line);
}

void RecordingDashboard::ShowMessage(const std::string& utf8Text) {
    Record("Message:" + utf8Text);
    // Calling an empty std::function would throw, and a test need not set the callback.
    if (whileMessageOpen) {
        whileMessageOpen(utf8Text);
    }
}

void RecordingDashboard::Refresh() {
    Record("Refresh");
}

void RecordingDashboard::DrawZeroNeedles() {
    Record("DrawZeroNeedles");
}

void RecordingDashboard::LoadPicture(const std::string& fileName) {
    if (missingPictures.count(fileName) != 0) {
        throw PictureLoadError("Cannot open file \"" + fileName + "\"");
    }
    Record("Picture:" + fileName);
    picture_ = fileName;
}

void RecordingDashboard::Preset(TrackBar bar, std::int32_t position) {
    const TrackBarRange range = RangeOf(bar);
    positions_[IndexOf(bar)] = std::clamp(position, range.min, range.max);
}

std::string RecordingDashboard::Text(TextControl control) const {
    // A control that was not written yet reads as empty, and find adds no entry for it.
    const auto found = texts_.find(control);
    return found == texts_.end() ? std::string() : found->second;
}

std::vector<std::string> RecordingDashboard::CallsBesideClock() const {
    std::vector<std::string> kept;
    for (const std::string& call : calls_) {
        // Searching backwards from position 0 can match at the start alone, so each comparison is
        // a prefix test.
        if (call.rfind("Label1=", 0) != 0 && call.rfind("Label2=", 0) != 0 &&
            call.rfind("Label3=", 0) != 0) {
            kept.push_back(call);
        }
    }
    return kept;
}

void RecordingDashboard::Record(std::string call) {
    if (recording_) {
        calls_.push_back(std::move(call));
    }
}

} // namespace drivesim::testing
