/*
 * Creates every save slot up front over one program folder, so the current index, which setCurrent
 * keeps in range, can be used without a null test.
 */
#include "world/slot_manager.h"

#include "app/application.h"

namespace {

std::string gameFolder() {
    const Application* app = Application::current();
    return app ? app->programFolder() : std::string();
}

} // namespace

SlotManager::SlotManager() : SlotManager(gameFolder()) {}

SlotManager::SlotManager(const std::string& programFolder) {
    for (int32_t i = 0; i < kSaveSlots; ++i) slots_[size_t(i)] = std::make_unique<SaveSlot>(i, programFolder);
}

void SlotManager::setCurrent(int32_t index) {
    if (index >= 0 && index < kSaveSlots) current_ = index;
}

void SlotManager::refreshAll() {
    for (auto& s : slots_) s->refresh();
}

// The flag is raised before this refresh and lowered after the one in endDialog, so inDialog()
// holds during both.
void SlotManager::beginDialog() {
    dialog_ = true;
    refreshAll();
}

void SlotManager::endDialog() {
    refreshAll();
    dialog_ = false;
}
