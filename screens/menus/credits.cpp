#include "screens/menus/credits.h"

#include <algorithm>

#include "app/resource_manager.h"
#include "app/string_utils.h"

void CreditsPage::parse(const std::string& pageText) {
    std::vector<std::string> parts;
    splitString(pageText, "\n", parts);
    for (std::string& text : parts) {
        // Texts written on another system may end their lines with a carriage return too.
        if (!text.empty() && text.back() == '\r') text.pop_back();
        if (text.empty()) continue;
        CreditsLine line;
        if (text[0] == '>') {
            line.heading = true;
            text.erase(0, 1);
            ++headingCount;
        }
        line.text = std::move(text);
        lines_.push_back(std::move(line));
    }
}

void CreditsList::load() {
    ResourceManager& resources = ResourceManager::get();
    loadText(std::string(resources.getText("authors")));
    resources.forgetText("authors");
}

void CreditsList::loadText(const std::string& text) {
    pages_.clear();
    std::vector<std::string> cuts;
    splitString(text, "@", cuts);
    for (const std::string& cut : cuts) {
        auto page = std::make_unique<CreditsPage>();
        page->parse(cut);
        // A cut of line feeds only holds nothing to show.
        if (page->lineCount() > 0) pages_.push_back(std::move(page));
    }
}

const CreditsPage* CreditsList::page(int i) const {
    return i >= 0 && i < pageCount() ? pages_[size_t(i)].get() : nullptr;
}

std::vector<int> creditsLineTops(const CreditsPage& page, int h) {
    const int n = page.lineCount();
    std::vector<int> tops;
    if (n == 0) return tops;
    int total = (n - 1) * (h + 4) + h + 10;
    if (page.headingCount > 1) total += 14 * (page.headingCount - 1);
    int y = (760 - total) / 2;
    for (int i = 0; i < n; ++i) {
        if (page.isHeading(i) && i > 0) y += 14;
        tops.push_back(y);
        y += page.isHeading(i) ? h + 14 : h + 4;
    }
    // The centring leaves out the step of every heading after the first, so a page with several
    // can run off the screen: such a block moves back onto it as far as it can.
    const int below = tops.back() + h - 768;
    int shift = 0;
    if (below > 0 && tops.front() > 0) shift = -std::min(below, tops.front());
    else if (tops.front() < 0 && below < 0) shift = std::min(-tops.front(), -below);
    for (int& t : tops) t += shift;
    return tops;
}
