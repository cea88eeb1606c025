/*
 * Checks the order in which the message bus calls its handlers and what happens when the set of
 * handlers changes, even in the middle of a broadcast. Listeners append to a shared log, so the
 * order of the log is the order of the calls, newest registration first. An optional action lets a
 * listener add, remove or throw from inside its own call. Watcher covers the scene side, where a
 * component is destroyed while it is still registered.
 */
#include "core/message_bus.hpp"

#include <gtest/gtest.h>

#include <any>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "core_fixture.hpp"

namespace {

// A listener that writes its name into a shared log and can run an extra action.
struct Listener {
    std::string tag;
    std::vector<std::string>* log;
    std::function<void()> action;
    // Builds the log entry from the tag, a "?" for any kind but EntityDead, and the number if the
    // payload is an int. Tag C gives "C7" for EntityDead with 7 and "C?" for TavernAdd without an
    // argument. The pointer form of any_cast yields null for other payloads instead of throwing.
    void OnMessage(MessageKind type, const std::any& obj) {
        std::string entry = tag;
        if (type != MessageKind::EntityDead) entry += "?";
        if (const int* value = std::any_cast<int>(&obj)) entry += std::to_string(*value);
        log->push_back(entry);
        // The action runs after the entry is written, so a listener that throws or removes itself
        // still shows up in the log.
        if (action) action();
    }
    void OnOther(MessageKind, const std::any&) { log->push_back(tag + "-other"); }
    // Makes a new delegate on each call. Removal works with such a fresh copy because delegates
    // compare by target and method.
    MessageDelegate Handler() { return MessageDelegate::Of<&Listener::OnMessage>(this); }
};

// A building-like component that listens from its creation on.
class Watcher : public eng::Component {
  public:
    int heard = 0;
    void OnMessage(MessageKind, const std::any&) { ++heard; }
    void Awake() override {
        // Nothing here takes the handler off again, which is what the destroyed-component test
        // relies on.
        MessageBus::GetInstance().AddListener(MessageDelegate::Of<&Watcher::OnMessage>(this));
    }
};

class MessageBusTest : public core_testing::CoreTest {
  protected:
    MessageBus& bus = MessageBus::GetInstance();
    std::vector<std::string> log;
};

TEST_F(MessageBusTest, BroadcastCallsHandlersNewestFirstWithTheArgument) {
    bus.Broadcast(MessageKind::EntityDead, 1);  // no handlers: nothing happens
    Listener a{"A", &log, {}}, b{"B", &log, {}}, c{"C", &log, {}};
    bus.AddListener(a.Handler());
    bus.AddListener(b.Handler());
    bus.AddListener(c.Handler());
    bus.Broadcast(MessageKind::EntityDead, 7);
    bus.Broadcast(MessageKind::TavernAdd);
    EXPECT_EQ(log, (std::vector<std::string>{"C7", "B7", "A7", "C?", "B?", "A?"}));
}

TEST_F(MessageBusTest, DuplicatesAreCalledTwiceAndRemovalTakesTheEarliestEqualOne) {
    Listener a{"A", &log, {}}, b{"B", &log, {}};
    bus.AddListener(a.Handler());
    bus.AddListener(b.Handler());
    bus.AddListener(a.Handler());
    bus.AddListener(MessageDelegate::Of<&Listener::OnOther>(&a));  // same target, other method
    bus.Broadcast(MessageKind::EntityDead);
    EXPECT_EQ(log, (std::vector<std::string>{"A-other", "A", "B", "A"}));

    log.clear();
    // Registered were A, B, A, A-other. Without the first A the calls run A-other, A, B; dropping
    // the later A would give A-other, B, A.
    bus.RemoveListener(a.Handler());  // the first registration goes; the later one stays
    bus.Broadcast(MessageKind::EntityDead);
    EXPECT_EQ(log, (std::vector<std::string>{"A-other", "A", "B"}));

    log.clear();
    Listener stranger{"S", &log, {}};
    bus.RemoveListener(stranger.Handler());  // never registered
    bus.RemoveListener(MessageDelegate());   // empty
    EXPECT_EQ(bus.ListenerCount(), 3u);
    bus.Broadcast(MessageKind::EntityDead);
    EXPECT_EQ(log, (std::vector<std::string>{"A-other", "A", "B"}));
}

TEST_F(MessageBusTest, RemovalDuringABroadcastNeverCallsARemovedHandler) {
    struct Case {
        std::string what;
        // Indexes into ls, which is registered from A to D, so D (3) is called first and A (0)
        // last. When C (2) removes B and A, both are still waiting and the log ends at D, C.
        int remover;               // which of A..D removes
        std::vector<int> removed;  // whom it removes
        std::vector<std::string> heard;
    };
    const std::vector<Case> cases = {
        {"itself", 2, {2}, {"D", "C", "B", "A"}},
        {"an earlier handler (already called)", 1, {3}, {"D", "C", "B", "A"}},
        {"later handlers", 2, {1, 0}, {"D", "C"}},
        {"itself and a later one", 3, {3, 1}, {"D", "C", "A"}},
        {"everyone", 3, {0, 1, 2, 3}, {"D"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        MessageBus::ResetInstance();
        MessageBus& b = MessageBus::GetInstance();
        std::vector<std::string> heard;
        Listener ls[4] = {
            {"A", &heard, {}}, {"B", &heard, {}}, {"C", &heard, {}}, {"D", &heard, {}}};
        for (auto& l : ls) b.AddListener(l.Handler());
        ls[c.remover].action = [&b, &ls, &c] {
            for (int r : c.removed) b.RemoveListener(ls[r].Handler());
        };
        b.Broadcast(MessageKind::EntityDead);
        for (auto& h : heard) h = h.substr(0, 1);
        EXPECT_EQ(heard, c.heard);
        EXPECT_EQ(b.ListenerCount(), 4 - c.removed.size());
    }
}

TEST_F(MessageBusTest, HandlersAddedDuringABroadcastWaitForTheNextOne) {
    // Declared before a because a's action registers it by reference in the middle of the
    // broadcast.
    Listener late{"L", &log, {}};
    Listener a{"A", &log, [&] { bus.AddListener(late.Handler()); }};
    bus.AddListener(a.Handler());
    bus.Broadcast(MessageKind::EntityDead);
    EXPECT_EQ(log, (std::vector<std::string>{"A"}));
    // Without this the second broadcast would register late once more.
    a.action = nullptr;
    bus.Broadcast(MessageKind::EntityDead);
    EXPECT_EQ(log, (std::vector<std::string>{"A", "L", "A"}));
}

TEST_F(MessageBusTest, AHandlerErrorReachesTheSenderAndSkipsTheRest) {
    Listener a{"A", &log, {}};
    Listener b{"B", &log, [] { throw std::runtime_error("building broke"); }};
    Listener c{"C", &log, {}};
    bus.AddListener(a.Handler());
    bus.AddListener(b.Handler());
    bus.AddListener(c.Handler());
    EXPECT_THROW(bus.Broadcast(MessageKind::EntityDead), std::runtime_error);
    // B logs itself before it throws and A is not reached. The error leaves all three
    // registrations in place.
    EXPECT_EQ(log, (std::vector<std::string>{"C", "B"}));
    EXPECT_EQ(bus.ListenerCount(), 3u);
}

TEST_F(MessageBusTest, ADestroyedComponentsHandlersAreDropped) {
    Watcher& stays = scene.CreateObject("grass")->AddComponent<Watcher>();
    Watcher& goes = scene.CreateObject("tavern")->AddComponent<Watcher>();
    bus.Broadcast(MessageKind::EntityDead);
    EXPECT_EQ(stays.heard, 1);
    EXPECT_EQ(goes.heard, 1);
    scene.Destroy(&goes.object());
    Frames(1);  // the tavern is gone and never removed its handler
    // The count drops without any RemoveListener call, and the surviving Watcher goes on hearing
    // messages.
    EXPECT_EQ(bus.ListenerCount(), 1u);
    bus.Broadcast(MessageKind::EntityDead);
    EXPECT_EQ(stays.heard, 2);
}

TEST_F(MessageBusTest, ARecordTravelsAsItsOwnArgument) {
    MessageRecord record{MessageKind::BesideEntity, std::string("tavern"), 3, {}};
    const MessageRecord* received = nullptr;
    MessageKind kind = MessageKind::None;
    struct Receiver {
        const MessageRecord** out;
        MessageKind* kind;
        void On(MessageKind t, const std::any& obj) {
            *kind = t;
            *out = std::any_cast<const MessageRecord*>(obj);
        }
    } receiver{&received, &kind};
    bus.AddListener(MessageDelegate::Of<&Receiver::On>(&receiver));
    bus.BroadcastRecord(record);
    EXPECT_EQ(kind, MessageKind::BesideEntity);
    // Compares addresses: the payload holds a pointer to the sender's own record, not to a copy,
    // so it is good only as long as that record lives.
    ASSERT_EQ(received, &record);
    EXPECT_EQ(std::any_cast<int>(received->obj2), 3);
}

TEST_F(MessageBusTest, KindsKeepTheirNumbers) {
    EXPECT_EQ(static_cast<int>(MessageKind::Unit_LvUp), 20);
    EXPECT_EQ(static_cast<int>(MessageKind::Status_All), 80);
    EXPECT_EQ(static_cast<int>(MessageKind::TavernRemove), 96);
    EXPECT_EQ(static_cast<int>(MessageKind::TavernAdd), 98);
    EXPECT_EQ(static_cast<int>(MessageKind::EntityDead), 99);
    EXPECT_EQ(static_cast<int>(MessageKind::BesideEntity), 102);
}

}  // namespace
