// ListenerList: the one list behind every event source of the engine and the game (frame
// listeners, system events, touches, keys, contacts, the hub's record-reloaded listeners).
//
// A dispatch calls the listeners present when it starts, in registration order. One added
// during a dispatch waits for the next one; one removed during a dispatch is not called again
// (it is dropped when the outermost dispatch ends). A listener is added either by id, removed
// with remove(id), or as a Subscription, which removes it when dropped. A subscription may
// outlive its list: dropping it then does nothing.
#pragma once

#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

namespace eng {

// Handle of a registered listener or hook; 0 is never handed out, and no two lists hand out
// the same id.
using ListenerId = std::uint64_t;

namespace detail {

// The ids of every list come from one counter, so an id names one listener wherever it is used.
inline ListenerId nextListenerId() {
  static std::atomic<ListenerId> next{1};
  return next++;
}

// What a subscription asks of its list.
class ListenerOwner {
 public:
  virtual ~ListenerOwner() = default;
  virtual void remove(ListenerId id) = 0;
  virtual bool contains(ListenerId id) const = 0;
};

}  // namespace detail

// A listener's registration: dropping it (or reset()) removes the listener. Move-only.
class [[nodiscard]] Subscription {
 public:
  Subscription() = default;
  Subscription(std::weak_ptr<detail::ListenerOwner> owner, ListenerId id)
      : owner_(std::move(owner)), id_(id) {}
  Subscription(Subscription&& other) noexcept
      : owner_(std::move(other.owner_)), id_(std::exchange(other.id_, 0)) {}
  Subscription& operator=(Subscription&& other) noexcept {
    if (this != &other) {
      reset();
      owner_ = std::move(other.owner_);
      id_ = std::exchange(other.id_, 0);
    }
    return *this;
  }
  Subscription(const Subscription&) = delete;
  Subscription& operator=(const Subscription&) = delete;
  ~Subscription() { reset(); }

  // Removes the listener now; afterwards the subscription holds nothing.
  void reset() {
    if (auto owner = owner_.lock(); owner && id_ != 0) owner->remove(id_);
    owner_.reset();
    id_ = 0;
  }
  // True while the listener is registered.
  bool active() const {
    auto owner = owner_.lock();
    return owner && id_ != 0 && owner->contains(id_);
  }
  ListenerId id() const { return id_; }

 private:
  std::weak_ptr<detail::ListenerOwner> owner_;
  ListenerId id_ = 0;
};

template <typename Signature>
class ListenerList;

template <typename R, typename... Args>
class ListenerList<R(Args...)> {
 public:
  using Fn = std::function<R(Args...)>;

  ListenerList() : core_(std::make_shared<Core>()) {}
  // A moved-from list is empty and usable; subscriptions to the old content go with it.
  ListenerList(ListenerList&& other) noexcept
      : core_(std::exchange(other.core_, std::make_shared<Core>())) {}
  ListenerList& operator=(ListenerList&& other) noexcept {
    if (this != &other) core_ = std::exchange(other.core_, std::make_shared<Core>());
    return *this;
  }
  ListenerList(const ListenerList&) = delete;
  ListenerList& operator=(const ListenerList&) = delete;

  // Adds fn after the listeners already there; gives its id (0 and nothing added for an empty fn).
  ListenerId add(Fn fn) {
    if (!fn) return 0;
    ListenerId id = detail::nextListenerId();
    core_->entries.push_back(Entry{id, std::move(fn), false});
    return id;
  }
  // Adds fn; the listener stays while the subscription is held.
  Subscription subscribe(Fn fn) {
    ListenerId id = add(std::move(fn));
    return id ? Subscription(core_, id) : Subscription();
  }
  // Removes the listener with this id; an unknown or zero id is ignored.
  void remove(ListenerId id) { core_->remove(id); }
  bool contains(ListenerId id) const { return core_->contains(id); }
  bool empty() const { return size() == 0; }
  // How many listeners are registered (those removed during a dispatch not counted).
  std::size_t size() const {
    std::size_t n = 0;
    for (const Entry& e : core_->entries) n += e.removed ? 0 : 1;
    return n;
  }

  // Takes the newest listener off the list and gives it (empty when none is left). Teardowns
  // run their hooks newest first with this.
  Fn takeNewest() {
    auto& entries = core_->entries;
    while (!entries.empty()) {
      Entry e = std::move(entries.back());
      entries.pop_back();
      if (!e.removed) return std::move(e.fn);
    }
    return {};
  }

  // Hands each listener present now, in registration order, to visit(fn); stops early when
  // visit gives true. Callers that guard each call against errors dispatch through this.
  template <typename Visit>
  bool forEach(Visit&& visit) {
    // The core stays alive through the dispatch, even if a listener replaces the list.
    std::shared_ptr<Core> core = core_;
    Dispatching guard(*core);
    const std::size_t count = core->entries.size();
    for (std::size_t i = 0; i < count; ++i) {
      // Entries are only appended while a dispatch runs, so the reference stays good.
      Entry& e = core->entries[i];
      if (e.removed) continue;
      if (visit(static_cast<const Fn&>(e.fn))) return true;
    }
    return false;
  }

  // Calls every listener with the arguments. For listeners that give bool, stops at the first
  // that gives true and gives true (the event is taken).
  auto operator()(Args... args) {
    if constexpr (std::is_same_v<R, bool>) {
      return forEach([&](const Fn& fn) { return fn(args...); });
    } else {
      forEach([&](const Fn& fn) {
        fn(args...);
        return false;
      });
    }
  }

 private:
  struct Entry {
    ListenerId id;
    Fn fn;
    bool removed;
  };
  struct Core : detail::ListenerOwner {
    std::deque<Entry> entries;
    int depth = 0;
    bool swept = true;

    void remove(ListenerId id) override {
      if (id == 0) return;
      for (auto it = entries.begin(); it != entries.end(); ++it) {
        if (it->id != id || it->removed) continue;
        if (depth == 0) {
          entries.erase(it);
        } else {
          // A dispatch may be running this very listener: it goes when the dispatch ends.
          it->removed = true;
          swept = false;
        }
        return;
      }
    }
    bool contains(ListenerId id) const override {
      for (const Entry& e : entries) {
        if (e.id == id) return !e.removed;
      }
      return false;
    }
  };
  // Counts the dispatches under way and sweeps removed listeners when the last one ends.
  struct Dispatching {
    explicit Dispatching(Core& c) : core(c) { ++core.depth; }
    ~Dispatching() {
      if (--core.depth == 0 && !core.swept) {
        std::erase_if(core.entries, [](const Entry& e) { return e.removed; });
        core.swept = true;
      }
    }
    Core& core;
  };

  std::shared_ptr<Core> core_;
};

}  // namespace eng
