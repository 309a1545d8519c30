// CStdioFile: a file read and written as lines of text. A line ends at '\n'; a '\r' before it is
// dropped, so files written on either system read the same.
#pragma once
#include <vector>

#include "classlib/byte_string.h"
#include "classlib/file.h"

class CStdioFile : public CFile {
public:
    bool Open(const char* path, uint32_t flags) override;
    // The next line without its end; false at the end of the file. Lines longer than maxLine
    // bytes are cut there (the rest of the line is skipped).
    bool ReadString(CString& line, size_t maxLine = 65536);
    // Writes the text as it is (callers add "\n").
    bool WriteString(const CString& text);
    void Close() override;

private:
    std::vector<char> buf_;
    size_t pos_ = 0, end_ = 0;
    bool eof_ = false;
};
