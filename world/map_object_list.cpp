/*
 * Builds the map objects from a key list plus a fixed set, updates the changed ones on each tick
 * and collects the running deals' costs. Objects refer to nothing by index here, but their order
 * matters: saving and loading walk the list front to back. A payment that an account cannot cover
 * moves the deal through a question to the player, whose answer is read at the next payment, and
 * then either to the common account or to a stop.
 */
#include "world/map_object_list.h"

#include <algorithm>

#include "app/profile_file.h"
#include "app/resource_manager.h"
#include "world/anti_poaching_team.h"
#include "world/deal_operations.h"
#include "world/deal_types.h"
#include "world/equipment.h"
#include "world/finance_model.h"
#include "world/game_clock.h"
#include "world/message_queue.h"
#include "world/map_object_kinds.h"
#include "world/raid_team.h"
#include "world/rule_tables.h"
#include "world/save_slot.h"
#include "world/scenario_rules.h"
#include "world/village.h"

namespace {

// These counts shape the save layout as well, since serialize walks the objects in order. Changing
// one shifts what the later objects read.
constexpr int32_t kTeams = 10;
constexpr int32_t kRaidTeams = 10;
constexpr int32_t kEventAreas = 8;

std::unique_ptr<MapObject> makeFromKey(char letter) {
    switch (letter) {
    case 'd': return std::make_unique<AreaLabel>();
    case 'v': return std::make_unique<Village>();
    case 'r': return std::make_unique<Reserve>();
    case 'f': return std::make_unique<FireBase>();
    case 'g': return std::make_unique<GeneticSite>();
    case 'x': return std::make_unique<EventObject>(kObjFire);
    default: return nullptr;
    }
}

std::string trimmed(const std::string& s) {
    const size_t a = s.find_first_not_of(" \t\r\n");
    if (a == std::string::npos) return {};
    const size_t b = s.find_last_not_of(" \t\r\n");
    return s.substr(a, b - a + 1);
}

} // namespace

MapObjectList::~MapObjectList() { clear(); }

void MapObjectList::clear() {
    // An editor or a waiting question must not keep pointing into objects that go.
    if (EquipmentEditor* editor = EquipmentEditor::instance())
        if (editor->team()) editor->finish();
    if (MessageQueue* queue = MessageQueue::instance()) queue->clear();
    objects_.clear();
}

std::vector<std::string> MapObjectList::enumKeys(const std::string& path) {
    std::vector<std::string> keys;
    if (path.empty()) return keys;
    ProfileFile file(path);
    ProfileSection section = file.readSection("enum", 4096);
    // The first empty entry ends the list. An entry such as "=x" is not empty, but its key is, so
    // it is skipped and reading goes on.
    for (std::string e = section.next(); !e.empty(); e = section.next()) {
        // A line may be written "key" or "key=anything": the key is what stands before "=".
        const std::string key = trimmed(e.substr(0, e.find('=')));
        if (!key.empty()) keys.push_back(key);
    }
    return keys;
}

void MapObjectList::load() {
    // The old objects go first: a new team takes the number after the teams alive.
    clear();
    const std::vector<std::string> keys = diskKeys();
    objects_ = build(keys, openRuleTable("geo.cod"));
    builtKinds_ = kindsOf(keys);
}

void MapObjectList::load(const std::vector<std::string>& keys, const ProfileFile& file) {
    clear();
    objects_ = build(keys, file);
    // With no kinds on record, a later save check cannot match the disk's keys and builds new
    // objects to walk.
    builtKinds_.reset();
}

std::vector<std::string> MapObjectList::diskKeys() {
    std::string path;
    // Without a resource manager the path stays empty, no keys are found, and build makes just the
    // fixed objects.
    if (ResourceManager* resources = ResourceManager::instance()) resources->searchPath().findFile("geo_enum.ini", path);
    return enumKeys(path);
}

std::string MapObjectList::kindsOf(const std::vector<std::string>& keys) {
    std::string kinds;
    for (const std::string& key : keys)
        if (!key.empty() && makeFromKey(key[0])) kinds += key[0];
    return kinds;
}

std::vector<std::unique_ptr<MapObject>> MapObjectList::build(const std::vector<std::string>& keys, const ProfileFile& file) {
    std::vector<std::unique_ptr<MapObject>> objects;
    // Decoding is switched on in a copy, so the caller's file keeps its own setting.
    ProfileFile geo = file;
    geo.setDecoding(true);
    for (const std::string& key : keys) {
        // A key of no known kind makes no object.
        std::unique_ptr<MapObject> o = makeFromKey(key.empty() ? '\0' : key[0]);
        if (!o) continue;
        // The key must be set before read, which uses it as the section name.
        o->setKey(key);
        o->name = worldText(key);
        o->read(geo);
        objects.push_back(std::move(o));
    }
    // The fixed part is 36 objects: 10 teams, 10 raid teams, 8 event areas, 2 more event objects
    // and 6 deal fields. It follows the keyed objects even when there are no keys.
    for (int32_t i = 0; i < kTeams; ++i) objects.push_back(std::make_unique<AntiPoachingTeam>());
    for (int32_t i = 0; i < kRaidTeams; ++i) objects.push_back(std::make_unique<RaidTeam>());
    for (int32_t i = 0; i < kEventAreas; ++i) objects.push_back(std::make_unique<EventObject>(kObjEventArea));
    objects.push_back(std::make_unique<EventObject>(kObjEvent15));
    objects.push_back(std::make_unique<EventObject>(kObjEvent16));
    for (int32_t t : {kObjFodSoy, kObjFodSol, kObjFodMus, kObjFodRoe, kObjFirPrp, kObjFirBrk})
        objects.push_back(std::make_unique<DealField>(t));
    for (auto& o : objects) o->changed = 1;
    return objects;
}

void MapObjectList::reload() {
    load();
    // load leaves the pay day as it was, so it is put back here. The test in tick is strict: day 0
    // takes no payment, day 1 does.
    nextPayDay = 0;
}

void MapObjectList::tick() {
    bool updated = false;
    for (const auto& o : objects_) {
        if (!o->isChanged()) continue;
        o->update();
        // Cleared after update, so flags that update itself changes do not bring the object back
        // on the next tick.
        o->changed = 0;
        updated = true;
    }
    const GameClock* clock = GameClock::instance();
    const int32_t today = clock ? clock->totalDays() : 0;
    if (nextPayDay < today) {
        // Counted from today, not from the old pay day, so a jump over several periods brings one
        // payment.
        nextPayDay = today + scenarioMisc().payDeals;
        payRunningDeals();
    }
    if (updated) Observable::notify(kObservableChanged);
}

void MapObjectList::payRunningDeals() {
    FinanceModel& finance = FinanceModel::get();
    MessageQueue& queue = MessageQueue::get();
    const int64_t days = std::max(0, scenarioMisc().payDeals);
    for (const auto& po : objects_) {
        MapObject& o = *po;
        if (o.yearlyCost == 0) continue;
        // The product is formed in 64 bits and the fraction is dropped: 1000 a year over 30 days
        // gives 30000 / 365 = 82.
        const int64_t c = int64_t(o.yearlyCost) * days / 365;
        const int32_t a = o.accountId();
        int32_t message = 0;
        if (!o.fromCommon) {
            // The balance must exceed the payment. An account that holds exactly the amount counts
            // as short.
            if (finance.value(a) > c) {
                finance.subtract(a, c);
            } else if (o.questionPending) {
                // The question was put at an earlier payment. Anything but 1, including the 0 of
                // an unanswered question, stops the deal.
                if (o.answer == 1) {
                    o.fromCommon = 1;
                } else {
                    message = kMsgStoppedNoMoney;
                    o.stop();
                }
                o.questionPending = 0;
                o.answer = 0;
            } else {
                // At the first shortage the account gives what it has left, and the deal runs on
                // until the next payment. With messages off nobody can answer, so it stops at
                // once.
                finance.zero(a);
                if (messagesEnabled()) {
                    message = kMsgNoMoney;
                    o.answer = 0;
                    o.questionPending = 1;
                } else {
                    o.stop();
                }
            }
        }
        // Not an else: a deal that was switched to the common account just above pays from it in
        // this same pass.
        if (o.fromCommon) {
            if (finance.value(kAccountCommon) <= c) {
                finance.zero(kAccountCommon);
                message = kMsgNoCommonMoney;
                o.stop();
            } else {
                finance.subtract(kAccountCommon, c);
            }
            // Back to its own account once that holds more than a payment again.
            if (finance.value(a) > c) o.fromCommon = 0;
        }
        if (!message) continue;
        const DealType* deal = dealTypeById(o.dealId());
        MessageEntry* e = queue.post(message);
        if (!e) continue;
        e->group = deal ? deal->adviser : -1;
        // The entry keeps a pointer into the object, which is why clear empties the queue before
        // it drops the objects.
        if (message == kMsgNoMoney) e->reply = &o.answer;
        std::string text = deal ? worldText(std::string("desc_") + deal->code) : std::string();
        if (o.type == kObjPoaTeam || o.type == kObjVillage || o.type == kObjRaidTeam) text += " (" + o.name + ")";
        MessageParams& params = MessageParams::get();
        e->paramSet = params.newSet();
        params.set(e->paramSet, "<deal>", text);
    }
}

bool MapObjectList::anyHas(int32_t type, uint32_t bits) const {
    for (const auto& o : objects_)
        if (o->type == type && o->has(bits)) return true;
    return false;
}

MapObject* MapObjectList::first(int32_t type) const {
    for (const auto& o : objects_)
        if (o->type == type) return o.get();
    return nullptr;
}

void MapObjectList::serialize(SaveSlot& slot) {
    // A load reads into the objects that the reset before it builds, so the check before the
    // load walks objects built the same way, not the ones in play: a file that passes the check
    // then loads.
    // The objects in play serve when a new game would build the same kinds in the same order
    // (what a check reads depends on the kind alone); otherwise new ones are built to walk.
    std::vector<std::unique_ptr<MapObject>> fresh;
    if (slot.checking()) {
        const std::vector<std::string> keys = diskKeys();
        if (builtKinds_ != kindsOf(keys)) fresh = build(keys, openRuleTable("geo.cod"));
    }
    // An empty fresh means the objects in play serve, as build never returns an empty list. This
    // loop writes no count and no kinds, so the reader must hold the same kinds in the same order.
    for (const auto& o : fresh.empty() ? objects_ : fresh) {
        if (slot.failed()) return;
        o->serialize(slot);
    }
    int32_t next = nextPayDay;
    slot.io(next);
    if (!slot.storing() || slot.failed()) return;
    nextPayDay = next;
    Observable::notify(kObservableChanged);
}
