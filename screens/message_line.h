// The status message of the game screen: a few lines (the game speed, the result of saving or
// loading, the coverage of an area being dragged) that the status bar draws.
#pragma once
#include <string>
#include <vector>

#include "app/observable.h"
#include "app/service.h"

class MessageLine : public Service<MessageLine>, public Observable {
public:
    MessageLine() = default;
    ~MessageLine() override = default;

    // The lines become the text split at every "|"; listeners get kObservableChanged.
    void setText(const std::string& text);
    void clear();
    const std::vector<std::string>& lines() const { return lines_; }

private:
    std::vector<std::string> lines_;
};
