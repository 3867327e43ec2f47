/*
 * Checks the string-keyed event bus: who receives an event, in what order, and what happens when a
 * delivery fails. SendEvent walks the listeners registered for a name and looks that name up in
 * each listener's handler table to find the method to call with the arguments. The bus belongs to
 * the world made current by World::Scope, so a test needs a world and a scope before it registers
 * anything. Several listeners append to a shared journal, whose order is then compared with the
 * expected deliveries.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "foundation/EventManager.h"
#include "foundation/Events.h"

namespace {

using Quillmoor::Common::Event::AmbiguousMatchError;
using Quillmoor::Common::Event::ArgumentError;
using Quillmoor::Common::Event::EventListener;
using Quillmoor::Common::Event::EventManager;
using Quillmoor::Common::Event::HandlerTable;
using Quillmoor::Common::Event::InvalidOperationError;
using Quillmoor::Common::Event::InvocationError;
using Quillmoor::Common::Event::NullReferenceError;
using Quillmoor::Ripened::Events;

// Every listener writes "<tag>:<event>(<args>)" into one shared journal.
class Listener : public EventListener {
 public:
  Listener(std::string tag, std::vector<std::string>& journal) : tag_(std::move(tag)), journal_(journal) {}

  void onComboStreak(int count) { note("onComboStreak(" + std::to_string(count) + ")"); }
  void onBeforeBomb(int x, int y, std::vector<int> cleared) {
    note("onBeforeBomb(" + std::to_string(x) + "," + std::to_string(y) + "," + std::to_string(cleared.size()) + ")");
  }
  // Throws so that tests can see how the bus reports an error that comes from a handler itself.
  void onHighscore(int) { throw std::runtime_error("score display broke"); }
  void onPiecePlaced(int) {}

  const HandlerTable& handlers() const override {
    // Built on the first call and shared by every instance of the class: it maps event names to
    // member functions, and the object is supplied at delivery. A name with no entry here makes a
    // delivery to this listener fail.
    static const HandlerTable table = HandlerTable::For<Listener>()
                                          .on("onComboStreak", &Listener::onComboStreak)
                                          .on("onBeforeBomb", &Listener::onBeforeBomb)
                                          .on("onHighscore", &Listener::onHighscore)
                                          .on("onPiecePlaced", &Listener::onPiecePlaced);
    return table;
  }

 protected:
  void note(const std::string& what) { journal_.push_back(tag_ + ":" + what); }

 private:
  std::string tag_;
  // Held by reference, so the journal must outlive the listener; the fixture's member order
  // provides this.
  std::vector<std::string>& journal_;
};

// Re-sends from inside its handler, and can register a listener while a walk is under way.
class Relay : public Listener {
 public:
  using Listener::Listener;
  // Null means that the handler registers nobody. The relay does not own the listener.
  EventListener* toRegister = nullptr;

  // The nested send comes first, so its listeners are done before the attempt to add to the list
  // now being walked.
  void onNextPiece() {
    note("onNextPiece()");
    EventManager::SendEvent(Events::ON_COMBO_STREAK, {2});
    if (toRegister) EventManager::StartListening(Events::ON_NEXT_PIECE, toRegister);
  }
  static void onTap() {}

  const HandlerTable& handlers() const override {
    // A derived table replaces the base table, since handlers() is virtual. Without inherit, a
    // relay would have no entry for onComboStreak and the other events its base class handles.
    static const HandlerTable table = HandlerTable::For<Relay>()
                                          .inherit(Listener::handlers())
                                          .on("onNextPiece", &Relay::onNextPiece)
                                          .onStatic("onTap", &Relay::onTap);
    return table;
  }
};

class Ambiguous : public EventListener {
 public:
  void first(int) {}
  void second(bool) {}
  const HandlerTable& handlers() const override {
    // Both entries are accepted under one name. The argument 1 would suit first(int), yet the
    // lookup does not choose by argument type, and the send fails as ambiguous.
    static const HandlerTable table =
        HandlerTable::For<Ambiguous>().on("onComboStreak", &Ambiguous::first).on("onComboStreak", &Ambiguous::second);
    return table;
  }
};

// A scene component that listens; the one that is `loud` sends an event from its OnDestroy.
class ListeningComponent : public engine::Component, public EventListener {
 public:
  ListeningComponent(std::string tag, std::vector<std::string>& journal, bool loud)
      : tag_(std::move(tag)), journal_(journal), loud_(loud) {}

  void onComboStreak(int count) { journal_.push_back(tag_ + ":" + std::to_string(count)); }
  void OnDestroy() override {
    // Sent while the object is being torn down, which shows whether listeners on that object are
    // still called at that point.
    if (loud_) EventManager::SendEvent(Events::ON_COMBO_STREAK, {9});
  }

  const HandlerTable& handlers() const override {
    static const HandlerTable table =
        HandlerTable::For<ListeningComponent>().on("onComboStreak", &ListeningComponent::onComboStreak);
    return table;
  }

 private:
  std::string tag_;
  std::vector<std::string>& journal_;
  bool loud_;
};

class EventManagerTest : public ::testing::Test {
 protected:
  engine::World world;
  // Makes the world current, so it must follow the world and precede any use of EventManager.
  // Members are destroyed in reverse order, listeners first and the world last, so the bus can
  // outlive the listeners registered on it and nothing may be sent during that teardown.
  engine::World::Scope scope{world};
  std::vector<std::string> journal;
  Listener a{"a", journal};
  Listener b{"b", journal};
  Relay relay{"relay", journal};
};

TEST_F(EventManagerTest, DeliversInRegistrationOrderIncludingDuplicates) {
  EventManager::StartListening(Events::ON_COMBO_STREAK, &a);
  EventManager::StartListening(Events::ON_COMBO_STREAK, &b);
  EventManager::StartListening(Events::ON_COMBO_STREAK, &a);
  EventManager::SendEvent(Events::ON_COMBO_STREAK, {3});
  EXPECT_EQ(journal, (std::vector<std::string>{"a:onComboStreak(3)", "b:onComboStreak(3)", "a:onComboStreak(3)"}));
}

TEST_F(EventManagerTest, UnknownAndCaseDifferentNamesReachNobody) {
  EventManager::StartListening(Events::ON_COMBO_STREAK, &a);
  EXPECT_NO_THROW(EventManager::SendEvent("onNobodyListens", {}));
  // Differs from the registered name just in the case of its first letter, so this shows that
  // names match exactly.
  EXPECT_NO_THROW(EventManager::SendEvent("OnComboStreak", {1}));
  EXPECT_TRUE(journal.empty());
}

TEST_F(EventManagerTest, StopListeningRemovesOnlyTheFirstRegistration) {
  EventManager::StopListening("neverRegistered", &a);
  EventManager::StartListening(Events::ON_COMBO_STREAK, &a);
  EventManager::StartListening(Events::ON_COMBO_STREAK, &b);
  EventManager::StartListening(Events::ON_COMBO_STREAK, &a);
  // Removing from an unknown event, or removing a listener that is not in the list, does nothing.
  // The list a, b, a then loses its first a and leaves b, a.
  EventManager::StopListening(Events::ON_COMBO_STREAK, &relay);
  EventManager::StopListening(Events::ON_COMBO_STREAK, &a);
  EventManager::SendEvent(Events::ON_COMBO_STREAK, {1});
  EXPECT_EQ(journal, (std::vector<std::string>{"b:onComboStreak(1)", "a:onComboStreak(1)"}));
}

// Components hear events until their object is torn down at the end of the frame, also one
// sent from a teardown; then the bus drops them.
TEST_F(EventManagerTest, ADestroyedComponentHearsNothingMore) {
  engine::GameObject& managers = world.CreateObject("Managers");
  auto& quiet = managers.AddComponent<ListeningComponent>("quiet", journal, false);
  auto& loud = managers.AddComponent<ListeningComponent>("loud", journal, true);
  EventManager::StartListening(Events::ON_COMBO_STREAK, &quiet);
  EventManager::StartListening(Events::ON_COMBO_STREAK, &loud);
  EventManager::StartListening(Events::ON_COMBO_STREAK, &a);
  EventManager::SendEvent(Events::ON_COMBO_STREAK, {1});
  // Destroy only marks the object, so both components still hear event 2. DestroyPending then runs
  // loud's OnDestroy, whose event 9 reaches just a: neither component gets it, not even the
  // sender.
  world.Destroy(managers);
  EventManager::SendEvent(Events::ON_COMBO_STREAK, {2});
  world.DestroyPending();
  EXPECT_NO_THROW(EventManager::SendEvent(Events::ON_COMBO_STREAK, {3}));
  EXPECT_EQ(journal, (std::vector<std::string>{"quiet:1", "loud:1", "a:onComboStreak(1)", "quiet:2", "loud:2",
                                                "a:onComboStreak(2)", "a:onComboStreak(9)", "a:onComboStreak(3)"}));
}

TEST_F(EventManagerTest, NestedDeliveryFinishesBeforeTheOuterWalkGoesOn) {
  EventManager::StartListening(Events::ON_NEXT_PIECE, &relay);
  // The second registration gives the outer walk another step, so the journal can show that both
  // combo listeners ran in between.
  EventManager::StartListening(Events::ON_NEXT_PIECE, &relay);
  EventManager::StartListening(Events::ON_COMBO_STREAK, &a);
  EventManager::StartListening(Events::ON_COMBO_STREAK, &b);
  EventManager::SendEvent(Events::ON_NEXT_PIECE);
  EXPECT_EQ(journal, (std::vector<std::string>{"relay:onNextPiece()", "a:onComboStreak(2)", "b:onComboStreak(2)",
                                                "relay:onNextPiece()", "a:onComboStreak(2)", "b:onComboStreak(2)"}));
}

TEST_F(EventManagerTest, InheritedAndStaticHandlersResolve) {
  EventManager::StartListening(Events::ON_COMBO_STREAK, &relay);
  EventManager::StartListening(Events::ON_TAP, &relay);
  EventManager::SendEvent(Events::ON_COMBO_STREAK, {5});
  // onTap records nothing; the absence of an error is the sign that the static handler was found.
  EXPECT_NO_THROW(EventManager::SendEvent(Events::ON_TAP));
  EXPECT_EQ(journal, (std::vector<std::string>{"relay:onComboStreak(5)"}));
}

// Takes every event of the failure cases below without complaint.
class Counter : public EventListener {
 public:
  int calls = 0;
  void onNextPiece() { ++calls; }
  void onComboStreak(int) { ++calls; }
  void onHighscore(int) { ++calls; }
  // Takes two numbers, and the next handler a bool, exactly what the failure cases send, whereas
  // Listener's versions do not fit. The counters therefore cannot be the cause of the error.
  void onBeforeBomb(int, int) { ++calls; }
  void onPiecePlaced(bool) { ++calls; }
  const HandlerTable& handlers() const override {
    static const HandlerTable table = HandlerTable::For<Counter>()
                                          .on("onNextPiece", &Counter::onNextPiece)
                                          .on("onComboStreak", &Counter::onComboStreak)
                                          .on("onHighscore", &Counter::onHighscore)
                                          .on("onBeforeBomb", &Counter::onBeforeBomb)
                                          .on("onPiecePlaced", &Counter::onPiecePlaced);
    return table;
  }
};

// Registers a counter, the failing listener, then another counter on a fresh bus; the send
// must raise Error after the first counter ran and before the second.
template <class Error>
void expectDeliveryStopsAt(EventListener* failing, const std::string& event, const engine::Arguments& args) {
  // A world of its own gives each call an empty bus, so listeners of earlier cases cannot add
  // calls or errors.
  engine::World world;
  engine::World::Scope scope(world);
  Counter before;
  Counter after;
  EventManager::StartListening(event, &before);
  EventManager::StartListening(event, failing);
  EventManager::StartListening(event, &after);
  EXPECT_THROW(EventManager::SendEvent(event, args), Error) << event;
  EXPECT_EQ(before.calls, 1) << event;
  EXPECT_EQ(after.calls, 0) << event;
}

TEST(EventManagerFailures, AFailingListenerStopsTheDeliveryAtItself) {
  std::vector<std::string> unused;
  Listener plain{"plain", unused};
  Relay relay{"relay", unused};
  Ambiguous ambiguous;
  // plain lacks onNextPiece; its onBeforeBomb wants three arguments and its onPiecePlaced an int.
  expectDeliveryStopsAt<NullReferenceError>(nullptr, Events::ON_COMBO_STREAK, {1});
  // A missing handler raises the same error type as a null listener. Both can be registered; the
  // error comes at the send.
  expectDeliveryStopsAt<NullReferenceError>(&plain, Events::ON_NEXT_PIECE, {});
  expectDeliveryStopsAt<AmbiguousMatchError>(&ambiguous, Events::ON_COMBO_STREAK, {1});
  expectDeliveryStopsAt<ArgumentError>(&plain, Events::ON_BEFORE_BOMB, {1, 2});
  // Arguments are not converted: true is no int for the inherited onPiecePlaced(int).
  expectDeliveryStopsAt<ArgumentError>(&relay, Events::ON_PIECE_PLACED, {true});
  expectDeliveryStopsAt<InvocationError>(&relay, Events::ON_HIGHSCORE, {10});
}

TEST_F(EventManagerTest, HandlerFailureIsWrappedWithItsOwnError) {
  EventManager::StartListening(Events::ON_HIGHSCORE, &a);
  try {
    EventManager::SendEvent(Events::ON_HIGHSCORE, {100});
    FAIL() << "expected an invocation error";
  } catch (const InvocationError& e) {
    EXPECT_NE(std::string(e.what()).find("score display broke"), std::string::npos);
    // The wrapper carries the handler's original exception, so callers can recover its type as
    // well as its message.
    EXPECT_THROW(std::rethrow_exception(e.inner()), std::runtime_error);
  }
}

TEST_F(EventManagerTest, RegisteringDuringItsOwnDeliveryFailsButOtherListsMayChange) {
  relay.toRegister = &b;
  EventManager::StartListening(Events::ON_NEXT_PIECE, &relay);
  // The listener a has no onNextPiece handler, so reaching it would raise NullReferenceError. The
  // InvalidOperationError thus shows that the walk stopped at the changed list before a's turn.
  EventManager::StartListening(Events::ON_NEXT_PIECE, &a);
  EXPECT_THROW(EventManager::SendEvent(Events::ON_NEXT_PIECE), InvalidOperationError);

  engine::World fresh;
  // The inner scope makes the fresh world current until the test ends, so the registrations above
  // do not count. With toRegister null the handler just does its nested send, which is allowed.
  engine::World::Scope inner(fresh);
  relay.toRegister = nullptr;
  EventManager::StartListening(Events::ON_NEXT_PIECE, &relay);
  EventManager::StartListening(Events::ON_COMBO_STREAK, &a);
  EXPECT_NO_THROW(EventManager::SendEvent(Events::ON_NEXT_PIECE));
}

TEST_F(EventManagerTest, TheBusIsGoneAfterTeardown) {
  EventManager* bus = EventManager::Instance();
  ASSERT_NE(bus, nullptr);
  // The bus lives on a game object and goes with it. It is not made anew on the next use; sending
  // and registering then both fail.
  world.Destroy(bus->gameObject());
  world.DestroyPending();
  EXPECT_EQ(EventManager::Instance(), nullptr);
  EXPECT_THROW(EventManager::SendEvent(Events::ON_TAP), NullReferenceError);
  EXPECT_THROW(EventManager::StartListening(Events::ON_TAP, &a), NullReferenceError);
}

}  // namespace

namespace {

// Notes, in each combo streak it receives, whether a next-piece delivery is under way.
class DeliveryProbe : public EventListener {
 public:
  std::vector<bool> seen;
  void onComboStreak(int) { seen.push_back(EventManager::IsDelivering(Events::ON_NEXT_PIECE)); }
  const HandlerTable& handlers() const override {
    static const HandlerTable table = HandlerTable::For<DeliveryProbe>().on("onComboStreak", &DeliveryProbe::onComboStreak);
    return table;
  }
};

TEST_F(EventManagerTest, ADeliveryIsUnderWayForTheEventsSentInsideItAndEndsAlsoWhenItFails) {
  DeliveryProbe probe;
  EventManager::StartListening(Events::ON_NEXT_PIECE, &relay);
  EventManager::StartListening(Events::ON_COMBO_STREAK, &probe);
  EventManager::StartListening(Events::ON_HIGHSCORE, &a);
  // The relay sends the combo streak from within the next-piece delivery, so the probe sees true;
  // the direct send after it gives false.
  EventManager::SendEvent(Events::ON_NEXT_PIECE);
  EventManager::SendEvent(Events::ON_COMBO_STREAK, {2});
  EXPECT_EQ(probe.seen, (std::vector<bool>{true, false}));
  EXPECT_FALSE(EventManager::IsDelivering(Events::ON_NEXT_PIECE));
  // The handler leaves the delivery by an exception, and the mark must be cleared on that path
  // too.
  EXPECT_THROW(EventManager::SendEvent(Events::ON_HIGHSCORE, {1}), InvocationError);
  EXPECT_FALSE(EventManager::IsDelivering(Events::ON_HIGHSCORE)) << "the failed delivery is over";
  EXPECT_FALSE(EventManager::IsDelivering("neverRegistered"));
}

}  // namespace
