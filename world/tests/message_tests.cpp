// The message table, the queue's dispatch by kind and adviser, and the placeholders.
#include "objects_fixture.h"

using namespace objtest;

namespace {

// Checks the message table, the queue and the parameter store without opening a window. Started
// games are recorded through a hook, and the list is cleared in SetUp because it outlives a test.
// Each dispatch takes one message: a scene starts its game, while a message without a working
// adviser is dropped with its parameters.
class MessageTest : public ObjectsTest {
protected:
    void SetUp() override {
        ObjectsTest::SetUp();
        games().clear();
        worldHooks().startGame = [](int32_t game) { games().push_back(game); };
    }
    static std::vector<int32_t>& games() {
        static std::vector<int32_t> g;
        return g;
    }
};

TEST_F(MessageTest, TheTableAsWritten) {
    int rows = 0, rows47 = 0;
    // A row with id 0 ends the table, which is why looking up id 0 below must find nothing.
    for (int i = 0; messageAt(i)->id != 0; ++i) {
        ++rows;
        rows47 += messageAt(i)->id == 47;
    }
    EXPECT_EQ(rows, 79);
    EXPECT_EQ(rows47, 2);
    // Row index and id are different things: 47 fills two rows, and 79 rows do not mean that id 79
    // exists.
    EXPECT_EQ(messageAt(42)->id, 47) << "the second 47 stands after 49";
    EXPECT_EQ(messageById(58)->group, -1);
    EXPECT_STREQ(messageById(60)->helpKey, "hlp_no_defn");
    EXPECT_EQ(messageById(44)->kind, kMessageScene);
    EXPECT_EQ(messageById(74)->group, 21);
    EXPECT_EQ(messageById(0), nullptr);
    EXPECT_EQ(messageById(79), nullptr);
    EXPECT_EQ(MessageQueue::get().post(79), nullptr);
}

TEST_F(MessageTest, AMessageWhoseAdviserIsNotHiredGoesUnseen) {
    // Only slot 3 has a working adviser, so the message for group 2 finds nobody to speak it.
    messageHooks().adviser = [](int32_t slot, AdviserView& view) {
        view.workMode = slot == 3 ? 1 : 0;
        return true;
    };
    int32_t reply = 7;
    MessageEntry* e = MessageQueue::get().post(kMsgNoMoney, "<deal>", "Fodder");
    e->group = 2;
    e->reply = &reply;
    // Copied now because the dispatch removes the entry.
    const int32_t set = e->paramSet;
    MessageQueue::get().dispatch();
    EXPECT_TRUE(MessageQueue::get().empty());
    EXPECT_EQ(reply, 0) << "the reply is cleared when the message is taken, answered or not";
    EXPECT_FALSE(MessageParams::get().contains(set)) << "its parameters go with it";
    // A group outside the eight advisers is discarded the same way.
    MessageQueue::get().post(kMsgNoMoney)->group = 9;
    MessageQueue::get().post(kMsgNoMoney); // still -1
    // Two messages need two dispatches, even when neither is shown.
    MessageQueue::get().dispatch();
    MessageQueue::get().dispatch();
    EXPECT_TRUE(MessageQueue::get().empty());
    EXPECT_EQ(MessageParams::get().setCount(), 0u);
}

TEST_F(MessageTest, ASceneStartsAtOnceWithOthersWaiting) {
    MessageQueue& queue = MessageQueue::get();
    queue.post(41);
    queue.post(kMsgVillageAlive, "<name>", "Kedrovka");
    queue.post(45);
    queue.dispatch();
    EXPECT_EQ(games(), (std::vector<int32_t>{4}));
    EXPECT_EQ(queue.size(), 2u);
    queue.dispatch();
    queue.dispatch();
    // Messages 41 and 45 start games 4 and 1; the notice between them starts none.
    EXPECT_EQ(games(), (std::vector<int32_t>{4, 1}));
    EXPECT_TRUE(queue.empty());
    queue.dispatch(); // an empty queue does nothing
}

TEST_F(MessageTest, PlaceholdersAndTheParameterStore) {
    MessageParams& params = MessageParams::get();
    const int32_t id = params.newSet();
    params.set(id, "<name>", "Dubrava");
    params.set(id, "<deal>", "Reserve <name>");
    params.set(id, "<name>", "Kamenka");
    // Setting <name> again replaces Dubrava. Its first occurrence becomes Kamenka, then <deal>
    // becomes "Reserve <name>". The <name> brought in by that value stays, as each key is replaced
    // once.
    EXPECT_EQ(substitutePlaceholders("<name>: <deal> near <name>", id), "Kamenka: Reserve <name> near <name>")
        << "the first occurrence of each, in the set's order";
    // An unknown set leaves the text as it is.
    EXPECT_EQ(substitutePlaceholders("<name>", 999), "<name>");
    EXPECT_EQ(params.get(id, "<none>"), "");
    params.reset();
    EXPECT_EQ(params.newSet(), 0);
    // A reset of the game empties the queue and its sets.
    MessageQueue::get().post(kMsgRaidClosed, "<name>", "x");
    // Removes the sets that belong to queued messages; the set made by hand has no message and
    // stays.
    MessageQueue::get().clear();
    EXPECT_TRUE(MessageQueue::get().empty());
    EXPECT_EQ(params.setCount(), 1u) << "only the set made above is left";
}

} // namespace
