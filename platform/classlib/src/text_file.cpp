/*
 * Reads lines through a 4096-byte buffer, while writes go straight to the file. The file's
 * position therefore runs ahead of the lines handed out, and Open and Close both empty the buffer.
 */
#include "classlib/text_file.h"

bool CStdioFile::Open(const char* path, uint32_t flags) {
    buf_.assign(4096, 0);
    pos_ = end_ = 0;
    eof_ = false;
    return CFile::Open(path, flags);
}

bool CStdioFile::ReadString(CString& line, size_t maxLine) {
    std::string out;
    bool any = false;
    for (;;) {
        if (pos_ == end_) {
            if (eof_) break;
            end_ = CFile::Read(buf_.data(), buf_.size());
            pos_ = 0;
            if (end_ == 0) {
                eof_ = true;
                break;
            }
        }
        any = true;
        const char c = buf_[pos_++];
        if (c == '\n') {
            if (!out.empty() && out.back() == '\r') out.pop_back();
            line = CString(std::move(out));
            return true;
        }
        // Bytes past maxLine are consumed but not kept, so the next call starts on a new line.
        if (out.size() < maxLine) out.push_back(c);
    }
    if (!out.empty() && out.back() == '\r') out.pop_back();
    line = CString(std::move(out));
    // Tells an unfinished last line from the end of the file.
    return any;
}

bool CStdioFile::WriteString(const CString& text) { return CFile::Write(text.c_str(), text.GetLength()); }

void CStdioFile::Close() {
    pos_ = end_ = 0;
    eof_ = false;
    CFile::Close();
}
