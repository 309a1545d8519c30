// Messages from the game world to the player: the fixed message table, the queue whose first entry
// the session's tick shows (a mascot notice, a dialog in the name of an office adviser, or the
// start of a scene), and the named texts that fill the placeholders of a message.
#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/service.h"

struct MessageInfo {
    int32_t id;        // 0 in the end row
    int32_t kind;      // 0 mascot notice, 1 message dialog, 2 start a scene
    const char* textKey;
    const char* helpKey; // may be null
    int32_t group;     // kind 1: adviser slot (-1 given by the poster); kind 2: game; kind 0: sound
};

enum MessageKind : int32_t { kMessageMascot = 0, kMessageDialog = 1, kMessageScene = 2 };

// Message ids that the world posts.
enum MessageId : int32_t {
    kMsgVillageAlive = 48,
    kMsgRaidClosed = 49,
    kMsgNoMoney = 58,       // question: pay from the common account?
    kMsgStoppedNoMoney = 59,
    kMsgNoCommonMoney = 60,
};

inline constexpr int32_t kMessageRows = 79;
// Rows 0..78 (79 is the end row).
const MessageInfo* messageAt(int32_t row);
// The first row with the id; null when none.
const MessageInfo* messageById(int32_t id);

struct MessageEntry {
    int32_t id = 0;
    int32_t paramSet = -1;
    int32_t group = -1;
    int32_t* reply = nullptr; // a field of the poster that receives the answer
};

class MessageParams : public Service<MessageParams> {
public:
    MessageParams() = default;
    virtual ~MessageParams() = default;

    using Service<MessageParams>::get;
    int32_t newSet();
    void set(int32_t id, const std::string& name, const std::string& text);
    // Empty when the set or the name is missing.
    std::string get(int32_t id, const std::string& name) const;
    void copyTo(int32_t id, std::vector<std::pair<std::string, std::string>>& out) const;
    void remove(int32_t id);
    bool contains(int32_t id) const { return sets_.count(id) != 0; }
    size_t setCount() const { return sets_.size(); }
    void reset();

private:
    std::map<int32_t, std::vector<std::pair<std::string, std::string>>> sets_;
    int32_t nextId_ = 0;
};

// The text with the first occurrence of each placeholder of the set replaced by its text.
std::string substitutePlaceholders(const std::string& text, int32_t setId);

// Who speaks for a group and whether that adviser is hired; the office fills this in.
struct AdviserView {
    int32_t workMode = 0; // 0 not hired
    int32_t face = 0;
    std::string description;
};
struct MessageHooks {
    // Without an office every adviser counts as hired, with the face and title of the fixed table.
    bool (*adviser)(int32_t slot, AdviserView& view) = nullptr;
};
MessageHooks& messageHooks();
AdviserView adviserView(int32_t slot);

class MessageQueue : public Service<MessageQueue> {
public:
    MessageQueue() = default;
    virtual ~MessageQueue();

    // Appends an entry with the row's group, no set and no reply; null for an id without a row.
    MessageEntry* post(int32_t id);
    // Posts with one named text in a new set.
    MessageEntry* post(int32_t id, const std::string& name, const std::string& text);
    // The first entry, once per frame step. Waits while a message dialog or the mascot is open.
    virtual void dispatch();
    void clear();

    size_t size() const { return entries_.size(); }
    bool empty() const { return entries_.empty(); }
    const MessageEntry* front() const { return entries_.empty() ? nullptr : entries_.front().get(); }

private:
    void dropFront();

    std::vector<std::unique_ptr<MessageEntry>> entries_;
};

// [settings] messages of Taigrun.ini: the optional notices and questions.
bool messagesEnabled();
void setMessagesEnabled(bool on);
