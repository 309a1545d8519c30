// The stack of per-frame handlers: only the entry on top is updated in a frame step, so an open
// dialog, popup menu or running scene stops everything below it.
#pragma once
#include <cstddef>
#include <vector>

class FrameHandler {
public:
    virtual ~FrameHandler() = default;
    virtual void update() = 0;
};

class FrameStack {
public:
    virtual ~FrameStack() = default;
    // Reads the game timer once for the whole frame.
    virtual void tick();
    // Per-frame services after the update, then the presentation of the screen.
    virtual void render();

    void push(FrameHandler* handler) { handlers_.push_back(handler); }
    // Removes this handler (normally the top one: owners pop in the reverse order of their pushes).
    void pop(FrameHandler* handler);
    FrameHandler* top() const { return handlers_.empty() ? nullptr : handlers_.back(); }
    size_t size() const { return handlers_.size(); }
    void updateTop() {
        if (FrameHandler* h = top()) h->update();
    }

private:
    std::vector<FrameHandler*> handlers_;
};
