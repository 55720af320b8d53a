// The outside clients registered with the engine at start-up, each found by the interface it
// serves. The engine holds them and hands them out; which vendor stands behind an interface is
// the business of whoever registered it.
#pragma once
#include <memory>
#include <type_traits>
#include <typeindex>
#include <utility>
#include <vector>

template <class Base>
class ClientSet {
 public:
  ClientSet() = default;
  ClientSet(const ClientSet&) = delete;
  ClientSet& operator=(const ClientSet&) = delete;
  // The latest registered go first: a client may lean on one registered before it (the house
  // network's clients on the network), never the other way round.
  ~ClientSet() {
    while (!entries_.empty()) entries_.pop_back();
  }

  // `client` serves `Interface` from now on, in place of any earlier one.
  template <class Interface>
  Interface& Add(std::unique_ptr<Interface> client) {
    static_assert(std::is_base_of_v<Base, Interface>, "a client serves an interface of its kind");
    std::erase_if(entries_, [](const Entry& e) { return e.type == typeid(Interface); });
    Interface& ref = *client;
    entries_.push_back({typeid(Interface), std::move(client)});
    return ref;
  }

  // The client serving `Interface`; null when none was registered.
  template <class Interface>
  Interface* Find() const {
    static_assert(std::is_base_of_v<Base, Interface>, "a client serves an interface of its kind");
    for (const Entry& e : entries_)
      if (e.type == typeid(Interface)) return static_cast<Interface*>(e.client.get());
    return nullptr;
  }

 private:
  struct Entry {
    std::type_index type;
    std::unique_ptr<Base> client;
  };
  std::vector<Entry> entries_;
};
