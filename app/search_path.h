// The ordered list of data folders in which packs and cursor files are looked for.
#pragma once
#include <string>
#include <vector>

class SearchPath {
public:
    virtual ~SearchPath() = default;
    // Adds an existing folder (trimmed, with a trailing backslash) unless it is listed already;
    // folders compare without regard to case. True when added.
    bool addFolder(const std::string& folder);
    // The first folder holding the file (its name lower-cased, as data files are stored).
    bool findFile(const std::string& name, std::string& path) const;
    bool contains(const std::string& folder) const;
    const std::vector<std::string>& folders() const { return folders_; }

private:
    std::vector<std::string> folders_;
};
