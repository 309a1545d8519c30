/*
 * Decides for each report whether it becomes a log line, a box, both or nothing, by the set's type
 * and the state of the report's stream. Type 1 lets everything through under the labels of stream
 * 0, and type 2 nothing. Type 3 wants a stream that is labelled and switched on; type 4 wants the
 * same for the log, but shows boxes for a labelled stream even when it is off. A stream therefore
 * gets its label first and is switched on after that. Output leaves through the two replaceable
 * hooks, and a shown error can also end the running scene.
 */
#include "scenes/games/debug_set.h"

#include <cstdio>

#include "playlets/engine.h"
#include "sys/window.h"

CDebugSet* DebugSet = nullptr;

namespace {

// The position in the table is the stream number, so the order must agree with DebugStream;
// "TIMER" at index 10 is kStreamTimer. A label missing at the end would leave a null pointer
// there.
const char* const kLabels[kStreamLabelCount] = {
    "MAIN      : ", "INTERFACE : ", "PROCESSOR : ", "STEAM     : ", "WIN LOOP  : ", "GSYS BASE : ",
    "SCENE     : ", "PROBE     : ", "PULSER    : ", "LEAK      : ", "TIMER     : ", "SCROLLER  : ",
    "MOBJECT   : ", "MSCENE    : ", "OFFICE    : ", "AUTOMOVE  : ", "AUTOOBJECT: ", "EMPLOYEE  : ",
    "OFFICEBLANK: ", "ANI WIN   : ", "SPEECH WIN: ", "TALK WIN  : ", "TALK NODE : ", "TALKS     : ",
    "PANORAMA  : ", "POINTER   : ", "ZONEOBJECT: ", "ACTIVEZONE: ", "FOTO      : ", "FOTODATA  : ",
    "TESTSERVER: ", "TESTCLIENT: ", "FOTO ZONE : ", "ANIMAL    : ", "FOTOLOOK  : ", "FOTORESULT: ",
    "POACHER   : ", "SEA       : ", "LAUNCH       : ",
};

void appendToLog(const std::string& text) {
    // The file is opened and closed for each piece of text, so nothing waits in a buffer between
    // calls. If it can't be opened, the text is dropped.
    if (FILE* f = std::fopen(CDebugSet::kLogFile, "a+")) {
        std::fwrite(text.data(), 1, text.size(), f);
        std::fclose(f);
    }
}

void boxOnStderr(const std::string& caption, const std::string& text) { sys::reportMessageBox(caption, text); }

// label() returns a reference, so its answer for an invalid stream must be an object that outlives
// the call.
const std::string kEmpty;

// A new line: a line feed, the header and the text (appended piece by piece).
std::string newLine(const std::string& head, const std::string& text) {
    std::string line;
    line.reserve(1 + head.size() + text.size());
    // The line feed comes first and leaves the newest line open, which is what lets logNumber and
    // logText add to it.
    line.push_back('\n');
    line.append(head);
    line.append(text);
    return line;
}

} // namespace

const char* streamLabel(int stream) { return stream >= 0 && stream < kStreamLabelCount ? kLabels[stream] : ""; }

CDebugSet::CDebugSet() : appendLine(appendToLog), showBox(boxOnStderr) {}

// Sets the text only and doesn't switch the stream on. An empty text makes the stream silent under
// types 3 and 4.
void CDebugSet::setLabel(int stream, const char* text) {
    if (!text) {
        error(0, "Illigal debyg type name");
        return;
    }
    if (!valid(stream)) return;
    logLabels_[size_t(stream)] = warningLabels_[size_t(stream)] = errorLabels_[size_t(stream)] = text;
}

void CDebugSet::switchOn(int stream) {
    if (!valid(stream) || logLabels_[size_t(stream)].empty()) {
        error(0, "Undefined type ON detected");
        return;
    }
    on_[size_t(stream)] = true;
}

void CDebugSet::switchOff(int stream) {
    if (stream == 0) {
        error(0, "Main debug stream can't be turn off");
        return;
    }
    if (valid(stream)) on_[size_t(stream)] = false;
}

const std::string& CDebugSet::label(int stream) const { return valid(stream) ? logLabels_[size_t(stream)] : kEmpty; }

std::string CDebugSet::header(int stream) const {
    std::string h(80, ' ');
    const std::string& l = label(type_ == 1 ? 0 : stream);
    // The bound leaves room for 13 characters, at positions 2 to 14. The 12 characters of "MAIN
    // : " fill 2 to 13, and 14 stays blank.
    for (size_t i = 0; i < l.size() && i + 2 < 15; ++i) h[i + 2] = l[i];
    h.resize(15);
    return h;
}

bool CDebugSet::logs(int stream) const {
    switch (type_) {
    case 1: return true;
    case 3:
    case 4: return isOn(stream) && !label(stream).empty();
    default: return false;
    }
}

void CDebugSet::write(const std::string& text) {
    if (appendLine) appendLine(text);
}

void CDebugSet::log(int stream, const std::string& text) {
    if (logs(stream)) write(newLine(header(stream), text));
}

// Adds to the open line without a header. logHeader(6), logText(6, "id ") and logNumber(6, 12)
// together make one line that ends in "id 12".
void CDebugSet::logNumber(int stream, uint32_t n) {
    if (logs(stream)) write(std::to_string(n));
}

void CDebugSet::logText(int stream, const std::string& text) {
    if (logs(stream)) write(text);
}

void CDebugSet::logSeparator(int stream) {
    // The 15 characters of the header and 65 dashes make a line of 80.
    if (logs(stream)) write(newLine(header(stream), std::string(65, '-')));
}

void CDebugSet::logHeader(int stream) {
    if (logs(stream)) write(newLine(header(stream), std::string()));
}

// Indexes the label arrays without a check, so the stream must be valid; error() and warning()
// test that before they call it.
bool CDebugSet::show(int stream, const std::string& text, bool isError) {
    const std::array<std::string, kStreams>& labels = isError ? errorLabels_ : warningLabels_;
    const char* kind = isError ? "Error" : "Warning";
    bool shown = false;
    std::string caption;
    switch (type_) {
    case 1:
        caption = labels[0] + kind;
        shown = true;
        break;
    case 2: return false;
    case 3:
        shown = isOn(stream) && !labels[size_t(stream)].empty();
        caption = labels[size_t(stream)] + kind;
        break;
    case 4:
        shown = !labels[size_t(stream)].empty();
        caption = labels[size_t(stream)] + kind;
        break;
    default:
        // An unknown type reports itself; the program goes on (a library must not end it).
        if (showBox) showBox("debug_set", isError ? "Unknown error type" : "Unknown warning type");
        return true;
    }
    if (!shown) return false;
    // A warning reaches the log only if it is also shown. Under type 4 a labelled stream that is
    // off gives a box but no log lines.
    if (!isError && logWarnings_ && logs(stream)) {
        logSeparator(stream);
        write(newLine(header(stream), "Warning : " + text));
        logSeparator(stream);
    }
    if (showBox) showBox(caption, text);
    // A library may not end the program: a shown error stops the running scene instead.
    if (isError && stopOnError_) playlets::RequestSceneEnd();
    return true;
}

bool CDebugSet::error(int stream, const std::string& text) { return valid(stream) && show(stream, text, true); }

bool CDebugSet::warning(int stream, const std::string& text) { return valid(stream) && show(stream, text, false); }

void dbgLog(int stream, const std::string& text) {
    if (DebugSet) DebugSet->log(stream, text);
}

void dbgError(int stream, const std::string& text) {
    if (DebugSet) DebugSet->error(stream, text);
}

void dbgWarning(int stream, const std::string& text) {
    if (DebugSet) DebugSet->warning(stream, text);
}
