// The credits: pages of centred lines, some of them headings, cut from the text "authors" and shown
// one after the other by the main menu.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/service.h"

struct CreditsLine {
    bool heading = false;
    std::string text;
};

class CreditsPage {
public:
    // Lines at line feeds, empty ones dropped; a line that begins with '>' is a heading (the '>'
    // is not shown).
    void parse(const std::string& pageText);
    int lineCount() const { return int(lines_.size()); }
    const std::string& lineText(int i) const { return lines_[size_t(i)].text; }
    bool isHeading(int i) const { return lines_[size_t(i)].heading; }

    int32_t headingCount = 0;

private:
    std::vector<CreditsLine> lines_;
};

class CreditsList : public Service<CreditsList> {
public:
    CreditsList() = default;
    virtual ~CreditsList() = default;

    // The text of "authors", then dropped from the text cache.
    void load();
    // Pages at the at signs, empty ones dropped.
    void loadText(const std::string& text);
    // Null outside 0..pageCount-1.
    const CreditsPage* page(int i) const;
    int pageCount() const { return int(pages_.size()); }

private:
    std::vector<std::unique_ptr<CreditsPage>> pages_;
};

// The top of each line of a page whose font is lineHeight high, as the credits screen places them.
std::vector<int> creditsLineTops(const CreditsPage& page, int lineHeight);
