// The scenes library's one debug set: numbered streams with labels, to which every class of the
// game layer reports its steps, warnings and errors. The client chooses a log type that writes
// and shows nothing, so the reports cost a call and stay silent.
#pragma once
#include <array>
#include <cstdint>
#include <string>

class CDebugSet {
public:
    static constexpr int kStreams = 100;
    static constexpr const char* kLogFile = "Playlets.log";

    CDebugSet();

    // Log, warning and error labels of the stream; a null text is reported as an error.
    void setLabel(int stream, const char* text);
    void switchOn(int stream);
    void switchOff(int stream);
    void setType(int type) { type_ = type; }
    int type() const { return type_; }
    void setStopOnError(bool on) { stopOnError_ = on; }
    bool stopOnError() const { return stopOnError_; }

    void log(int stream, const std::string& text);
    void logNumber(int stream, uint32_t n);
    void logText(int stream, const std::string& text);
    void logSeparator(int stream);
    void logHeader(int stream);
    // True when a box was shown.
    bool error(int stream, const std::string& text);
    bool warning(int stream, const std::string& text);

    // The 15-character line header of a stream: two blanks and at most 13 characters of its label.
    std::string header(int stream) const;
    bool isOn(int stream) const { return valid(stream) && on_[size_t(stream)]; }
    const std::string& label(int stream) const;

    // Where lines and boxes go; tests replace them. The defaults append to the log file in the
    // current folder and write the box as a line on stderr.
    void (*appendLine)(const std::string& text) = nullptr;
    void (*showBox)(const std::string& caption, const std::string& text) = nullptr;

private:
    static bool valid(int stream) { return stream >= 0 && stream < kStreams; }
    bool logs(int stream) const;
    void write(const std::string& text);
    bool show(int stream, const std::string& text, bool isError);

    int type_ = 4;
    bool logWarnings_ = true;
    bool stopOnError_ = true;
    std::array<std::string, kStreams> logLabels_, warningLabels_, errorLabels_;
    std::array<bool, kStreams> on_{};
};

// The debug set of the library while a client lives; null otherwise (reports then go nowhere).
extern CDebugSet* DebugSet;

// Null-safe reports through DebugSet.
void dbgLog(int stream, const std::string& text);
void dbgError(int stream, const std::string& text);
void dbgWarning(int stream, const std::string& text);

// The streams the client names.
enum DebugStream : int {
    kStreamMain = 0,
    kStreamProcessor = 2,
    kStreamGsys = 5,
    kStreamScene = 6,
    kStreamPulser = 8,
    kStreamTimer = 10,
    kStreamMultiObject = 12,
    kStreamMultiScene = 13,
    kStreamLabelCount = 39,
};
// The label of a named stream 0..38.
const char* streamLabel(int stream);
