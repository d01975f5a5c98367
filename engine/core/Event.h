#pragma once
// A multicast event with subscribe/unsubscribe. Handlers may unsubscribe (or subscribe) while
// the event is being raised; a handler removed mid-raise is not called afterwards.

#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace tw {

template <class... Args>
class Event {
 public:
  using Handler = std::function<void(Args...)>;

  int subscribe(Handler h) {
    int id = nextId_++;
    handlers_->push_back({id, std::make_shared<Handler>(std::move(h))});
    return id;
  }
  void unsubscribe(int id) {
    auto& hs = *handlers_;
    std::erase_if(hs, [id](const Entry& e) { return e.id == id; });
  }
  void clear() { handlers_->clear(); }
  bool empty() const { return handlers_->empty(); }
  size_t size() const { return handlers_->size(); }

  void operator()(Args... args) const { raise(args...); }
  void raise(Args... args) const {
    std::vector<Entry> snapshot = *handlers_;
    for (const Entry& e : snapshot) {
      if (!contains(e.id)) continue;
      (*e.handler)(args...);
    }
  }

 private:
  struct Entry {
    int id;
    std::shared_ptr<Handler> handler;
  };
  bool contains(int id) const {
    for (const Entry& e : *handlers_)
      if (e.id == id) return true;
    return false;
  }
  int nextId_ = 1;
  std::shared_ptr<std::vector<Entry>> handlers_ = std::make_shared<std::vector<Entry>>();
};

}  // namespace tw
