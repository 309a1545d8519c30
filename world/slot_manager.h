// The six save slots of the save and load dialogs and the one the player chose.
#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "app/service.h"
#include "world/save_slot.h"

inline constexpr int32_t kSaveSlots = 6;

class SlotManager : public Service<SlotManager> {
public:
    // The slots under the program's folder (none known: the working folder).
    SlotManager();
    explicit SlotManager(const std::string& programFolder);
    virtual ~SlotManager() = default;

    // An index outside 0..5 keeps the current one.
    void setCurrent(int32_t index);
    int32_t current() const { return current_; }
    SaveSlot& currentSlot() { return *slots_[size_t(current_)]; }
    // Null outside 0..5.
    SaveSlot* slot(int32_t index) { return index >= 0 && index < kSaveSlots ? slots_[size_t(index)].get() : nullptr; }

    // The save and load dialogs' constructor and destructor: every slot looks at its file again.
    void beginDialog();
    void endDialog();
    bool inDialog() const { return dialog_; }
    void refreshAll();

private:
    std::array<std::unique_ptr<SaveSlot>, kSaveSlots> slots_;
    int32_t current_ = 0;
    bool dialog_ = false;
};
