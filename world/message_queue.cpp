/*
 * Holds the table of messages and passes posted ones to the player one at a time, in the order of
 * posting. post makes an entry from the table row, and the poster may then fill in its group and
 * reply field; dispatch later shows the first entry by the row's kind and drops it, shown or not.
 * Named texts live in MessageParams under a set number that belongs to one entry and is removed
 * with it. Dialogs also need an adviser to speak, whom adviserView takes from a hook or from the
 * fixed table here.
 */
#include "world/message_queue.h"

#include "app/resource_manager.h"
#include "world/message_dialog.h"
#include "world/world_hooks.h"

namespace {

// The ids do not follow the row order, so rows are found by search and not by index. Dialog rows
// with group -1 need a slot set by the poster after post, or dispatch drops them unseen. The last
// row, with id 0, is what messageAt returns for a row out of range.
const MessageInfo kMessages[kMessageRows + 1] = {
    {1, 1, "sos_fir_call", "hlp_fir_call", 3},
    {2, 1, "sos_fir_success", nullptr, 3},
    {3, 1, "sos_fir_fail1", nullptr, 3},
    {4, 1, "sos_fir_fail2", nullptr, 3},
    {5, 1, "sos_epz_vac", "hlp_epz_call", 2},
    {6, 1, "sos_epz_sho", "hlp_epz_call", 2},
    {7, 1, "sos_epz_success", nullptr, 2},
    {8, 1, "sos_win_call", "hlp_win_call", 2},
    {9, 1, "sos_win_success", nullptr, 2},
    {10, 1, "sos_win_fail", nullptr, 2},
    {11, 1, "sos_def_call", "hlp_def_call", 3},
    {12, 1, "sos_def_success", nullptr, 3},
    {13, 1, "sos_def_fail1", nullptr, 3},
    {14, 1, "sos_def_fail2", nullptr, 3},
    {15, 1, "sos_gen_call", "hlp_gen", 1},
    {16, 1, "sos_gen_fail", nullptr, 1},
    {17, 1, "hire_poachr", "hlp_poachr", -1},
    {18, 1, "hire_leoprd", "hlp_leoprd", -1},
    {19, 1, "hire_fodder", "hlp_fodder", -1},
    {20, 1, "hire_forest", "hlp_forest", -1},
    {21, 1, "hire_membrs", "hlp_membrs", -1},
    {22, 1, "hire_corpor", "hlp_corpor", -1},
    {23, 1, "hire_ecotur", "hlp_ecotur", -1},
    {24, 1, "hire_goverm", "hlp_goverm", -1},
    {25, 1, "gam_photo_offer", "hlp_photo", 4},
    {26, 1, "gam_photo_success", nullptr, 4},
    {27, 1, "gam_photo_fail", nullptr, 4},
    {28, 1, "gam_boat_offer", "hlp_boat", 0},
    {29, 1, "gam_boat_success", nullptr, 0},
    {30, 1, "gam_boat_fail", nullptr, 0},
    {31, 1, "gam_talk1_offer", "hlp_talk1", 5},
    {32, 1, "gam_talk1_success", nullptr, 5},
    {33, 1, "gam_talk1_fail", nullptr, 5},
    {34, 1, "gam_talk2_offer", "hlp_talk2", 5},
    {35, 1, "gam_talk2_success", nullptr, 5},
    {36, 1, "gam_talk2_fail", nullptr, 5},
    {37, 1, "gam_talk3_offer", "hlp_talk3", 5},
    {38, 1, "gam_talk3_success", nullptr, 5},
    {39, 1, "gam_talk3_fail", nullptr, 5},
    {47, 1, "msg_prk_closed", nullptr, 1},
    {48, 1, "msg_vil_alive", nullptr, 0},
    {49, 1, "msg_rei_closed", nullptr, 1},
    {47, 1, "msg_prk_closed", nullptr, 1},
    {58, 1, "msg_no_defn1", "hlp_no_defn", -1},
    {59, 1, "msg_no_defn2", "hlp_no_defn", -1},
    {60, 1, "msg_no_comn", "hlp_no_defn", -1},
    {50, 1, "msg_stop_usaid", "hlp_gov_stop", 7},
    {51, 1, "msg_stop_fed", "hlp_gov_stop", 7},
    {52, 1, "msg_stop_reg", "hlp_gov_stop", 7},
    {53, 1, "msg_stop_matra", "hlp_gov_stop", 7},
    {54, 1, "msg_stop_sdc", "hlp_gov_stop", 7},
    {55, 1, "msg_stop_gef", "hlp_gov_stop", 7},
    {56, 1, "msg_stop_depa", "hlp_gov_stop", 7},
    {57, 1, "msg_stop_any", "hlp_gov_stop", 7},
    {61, 1, "msg_have_adv", nullptr, -1},
    {62, 1, "started_poa", nullptr, -1},
    {63, 1, "started_prk_grt", nullptr, -1},
    {64, 1, "started_prk_rst", nullptr, -1},
    {65, 1, "started_edu", nullptr, -1},
    {66, 1, "started_fod_sol", nullptr, -1},
    {67, 1, "started_fod_roe", nullptr, -1},
    {68, 1, "started_fod_soy", nullptr, -1},
    {69, 1, "started_fir_brk", nullptr, -1},
    {70, 1, "started_fir_tea", nullptr, -1},
    {71, 1, "started_gen", nullptr, -1},
    {72, 1, "started_rsv", nullptr, -1},
    {73, 1, "started_rei", nullptr, -1},
    {40, 2, nullptr, nullptr, 3},
    {41, 2, nullptr, nullptr, 4},
    {42, 2, nullptr, nullptr, 5},
    {43, 2, nullptr, nullptr, 6},
    {44, 2, nullptr, nullptr, 7},
    {45, 2, nullptr, nullptr, 1},
    {46, 2, nullptr, nullptr, 2},
    {74, 0, nullptr, nullptr, 21},
    {75, 0, nullptr, nullptr, 22},
    {76, 0, nullptr, nullptr, 23},
    {77, 0, nullptr, nullptr, 20},
    {78, 0, nullptr, nullptr, 24},
    {0, 0, nullptr, nullptr, 0},
};

// The office's advisers by slot: key and face, for a game before the office speaks for them.
struct AdviserRow {
    const char* key;
    int32_t face;
};
const AdviserRow kAdvisers[8] = {{"poachr", 6}, {"leoprd", 7}, {"fodder", 5}, {"forest", 4},
                                 {"membrs", 2}, {"corpor", 1}, {"ecotur", 0}, {"goverm", 3}};

bool g_messagesOn = false;

} // namespace

const MessageInfo* messageAt(int32_t row) { return &kMessages[row >= 0 && row < kMessageRows ? row : kMessageRows]; }

const MessageInfo* messageById(int32_t id) {
    // Id 0 marks the end row and is never a message. Where an id stands in two rows, as 47 does,
    // the earlier one answers.
    if (id == 0) return nullptr;
    for (int32_t i = 0; i < kMessageRows; ++i)
        if (kMessages[i].id == id) return &kMessages[i];
    return nullptr;
}

bool messagesEnabled() { return g_messagesOn; }
void setMessagesEnabled(bool on) { g_messagesOn = on; }

// ---- MessageParams

int32_t MessageParams::newSet() {
    const int32_t id = nextId_++;
    // The bare index creates an empty set, so that contains is true for the new number before any
    // text is set.
    sets_[id];
    return id;
}

void MessageParams::set(int32_t id, const std::string& name, const std::string& text) {
    // Creates the set if the number is unknown. A name that is already there keeps its place and
    // gets the new text, so the order of substitution stays that of the first setting.
    auto& entries = sets_[id];
    for (auto& [n, t] : entries)
        if (n == name) {
            t = text;
            return;
        }
    entries.emplace_back(name, text);
}

std::string MessageParams::get(int32_t id, const std::string& name) const {
    auto it = sets_.find(id);
    if (it == sets_.end()) return {};
    for (const auto& [n, t] : it->second)
        if (n == name) return t;
    return {};
}

void MessageParams::copyTo(int32_t id, std::vector<std::pair<std::string, std::string>>& out) const {
    auto it = sets_.find(id);
    if (it != sets_.end()) out.insert(out.end(), it->second.begin(), it->second.end());
}

void MessageParams::remove(int32_t id) { sets_.erase(id); }

void MessageParams::reset() {
    sets_.clear();
    // Numbers start again from 0, so an entry queued before the reset would share its number with
    // a new set.
    nextId_ = 0;
}

std::string substitutePlaceholders(const std::string& text, int32_t setId) {
    std::string out = text;
    const MessageParams* params = MessageParams::instance();
    if (!params) return out;
    std::vector<std::pair<std::string, std::string>> pairs;
    params->copyTo(setId, pairs);
    for (const auto& [name, value] : pairs) {
        // An empty name would be found at position 0 and put its value in front of the text.
        if (name.empty()) continue;
        const size_t at = out.find(name);
        // Each pair works on the result of the pairs before it, and once only: with "<advice>" set
        // to "plant trees", "Now <advice>, <advice>" becomes "Now plant trees, <advice>". A value
        // that contains a later pair's name is itself filled in.
        if (at != std::string::npos) out.replace(at, name.size(), value);
    }
    return out;
}

// ---- Advisers

MessageHooks& messageHooks() {
    static MessageHooks hooks;
    return hooks;
}

AdviserView adviserView(int32_t slot) {
    AdviserView view;
    // The default view has work mode 0, which dispatch takes as nobody there to speak.
    if (slot < 0 || slot > 7) return view;
    if (auto f = messageHooks().adviser) {
        // A hook that returns false overrules whatever work mode it may have left in the view.
        if (!f(slot, view)) view.workMode = 0;
        return view;
    }
    view.workMode = 3;
    view.face = kAdvisers[slot].face;
    ResourceManager* resources = ResourceManager::instance();
    if (resources) view.description = resources->getText(std::string("desc_") + kAdvisers[slot].key);
    return view;
}

// ---- MessageQueue

MessageQueue::~MessageQueue() { clear(); }

// The returned pointer stays good while other entries are added, since the vector holds pointers
// and not the entries themselves. It ends when the entry is dropped, so posters use it right after
// posting and do not keep it.
MessageEntry* MessageQueue::post(int32_t id) {
    const MessageInfo* row = messageById(id);
    if (!row) return nullptr;
    auto e = std::make_unique<MessageEntry>();
    e->id = id;
    e->group = row->group;
    entries_.push_back(std::move(e));
    return entries_.back().get();
}

MessageEntry* MessageQueue::post(int32_t id, const std::string& name, const std::string& text) {
    MessageEntry* e = post(id);
    if (!e) return nullptr;
    MessageParams& params = MessageParams::get();
    e->paramSet = params.newSet();
    params.set(e->paramSet, name, text);
    return e;
}

void MessageQueue::dropFront() {
    if (entries_.empty()) return;
    // The set goes with its entry; without this the texts would pile up until the next reset.
    if (entries_.front()->paramSet != -1)
        if (MessageParams* params = MessageParams::instance()) params->remove(entries_.front()->paramSet);
    entries_.erase(entries_.begin());
}

void MessageQueue::dispatch() {
    if (entries_.empty() || messageWindowOpen()) return;
    MessageEntry& e = *entries_.front();
    const MessageInfo* row = messageById(e.id);
    if (row) {
        switch (row->kind) {
        case kMessageMascot: showMascot(row->group); break;
        case kMessageDialog: {
            // Clears an answer left from an earlier question, so that a message which is never
            // shown reads as a no.
            if (e.reply) *e.reply = 0;
            // A group outside the eight advisers has no one to speak for it: the message goes.
            if (e.group < 0 || e.group > 7) break;
            const AdviserView adviser = adviserView(e.group);
            // An adviser who is not hired says nothing, and the message is lost rather than kept
            // for later.
            if (adviser.workMode != 0) showMessageDialog(e, *row, adviser);
            break;
        }
        case kMessageScene: startSceneGame(row->group); break;
        default: break;
        }
    }
    // Runs for every outcome, so an entry that cannot be shown never blocks those behind it. The
    // row and entry references above must not be used after this.
    dropFront();
}

void MessageQueue::clear() {
    while (!entries_.empty()) dropFront();
    // A dialog may still be open for an entry dropped earlier, and its poster may be about to go.
    forgetMessageReplies();
}
