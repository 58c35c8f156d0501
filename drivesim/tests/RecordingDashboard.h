#pragma once

#include "model/Dashboard.h"

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace drivesim::testing {

// A dashboard that keeps what a window would show and records every effect in order, as
// compact lines: "Edit1=5", "TrackBar2=4" (the requested position), "Memo1+text",
// "Message:text", "Refresh", "DrawZeroNeedles", "Picture:1.bmp". Reads are not recorded.
class RecordingDashboard : public Dashboard {
public:
    RecordingDashboard();

    void SetText(TextControl control, const std::string& utf8Text) override;
    void SetPosition(TrackBar bar, std::int32_t position) override;
    std::int32_t Position(TrackBar bar) const override;
    void AppendMemo1(const std::string& utf8Line) override;
    void ShowMessage(const std::string& utf8Text) override;
    void Refresh() override;
    void DrawZeroNeedles() override;
    void LoadPicture(const std::string& fileName) override;

    // Runs inside ShowMessage, after the message is recorded and before it "closes": the
    // place for the ticks that the window's nested event loop would deliver.
    std::function<void(const std::string& text)> whileMessageOpen;
    // Pictures whose load throws PictureLoadError.
    std::set<std::string> missingPictures;

    // Moves a bar as the window's layout would, without recording a call.
    void Preset(TrackBar bar, std::int32_t position);
    std::string Text(TextControl control) const;
    const std::string& Picture() const { return picture_; }
    const std::vector<std::string>& Memo1() const { return memo_; }

    const std::vector<std::string>& Calls() const { return calls_; }
    // The calls without the three clock labels, which every running tick writes.
    std::vector<std::string> CallsBesideClock() const;
    void ClearCalls() { calls_.clear(); }
    // Stops recording calls (state is still kept); for long runs.
    void StopRecording() { recording_ = false; }

private:
    void Record(std::string call);

    std::map<TextControl, std::string> texts_;
    std::array<std::int32_t, 3> positions_{};
    std::vector<std::string> memo_;
    std::string picture_;
    std::vector<std::string> calls_;
    bool recording_ = true;
};

std::string NameOf(TextControl control);
std::string NameOf(TrackBar bar);

} // namespace drivesim::testing
