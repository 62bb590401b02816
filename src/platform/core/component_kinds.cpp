// Kind tests cached per type, and the lists of each kind an engine keeps.
#include "platform/core/component_kinds.h"

#include <algorithm>

#include "platform/core/engine.h"

namespace hf {

namespace {
std::vector<kinds::Test>& tests() {
  static std::vector<kinds::Test> all;
  return all;
}
}  // namespace

// A kind's number is its index in tests(), which only grows, so a number stays valid once given:
// the first kind is 0, the third is 2.
std::uint32_t kinds::add(Test test) {
  tests().push_back(test);
  return static_cast<std::uint32_t>(tests().size() - 1);
}

bool kinds::learn(const TypeInfo& type, std::uint32_t kind, const Component& sample) {
  // -1 means not asked yet. A type holding 2 answers and asked about kind 4 grows to 5 entries; 2
  // and 3 stay -1, so join still runs the cast for them later.
  if (type.kinds.size() <= kind) type.kinds.resize(kind + 1, -1);
  const bool yes = tests()[kind](sample);
  type.kinds[kind] = yes ? 1 : 0;
  return yes;
}

// ---- one list ------------------------------------------------------------------------------

bool KindList::add(Component& c) {
  if (!c.kindSlots_) c.kindSlots_ = std::make_unique<std::vector<Component::KindSlot>>();
  auto& slots = *c.kindSlots_;
  for (const Component::KindSlot& s : slots)
    if (s.list == this) return false;
  // A list nobody walks closes its holes here, once they are as many as its members, so that it
  // holds no more than twice what it has whatever comes and goes.
  if (holes_ && walking_ == 0 && items_.size() >= 2 * count_ + 16) compact();
  slots.push_back({this, items_.size()});
  items_.push_back(&c);
  ++count_;
  ++changes_;
  return true;
}

void KindList::remove(Component& c) {
  if (!c.kindSlots_) return;
  auto& slots = *c.kindSlots_;
  for (std::size_t i = 0; i < slots.size(); ++i) {
    if (slots[i].list != this) continue;
    // Nulling the entry instead of erasing it keeps the indexes in other components' slots right,
    // and a forEach under way keeps its position.
    items_[slots[i].index] = nullptr;
    slots[i] = slots.back();
    slots.pop_back();
    holes_ = true;
    --count_;
    ++changes_;
    return;
  }
}

// Must not run during a walk, since it shifts members; forEach calls it only when no walk is open.
// From [A, null, B], B moves from index 2 to 1 and its slot is rewritten to match.
void KindList::compact() {
  if (!holes_) return;
  std::size_t out = 0;
  for (Component* c : items_) {
    if (!c) continue;
    for (Component::KindSlot& s : *c->kindSlots_)
      if (s.list == this) s.index = out;
    items_[out++] = c;
  }
  items_.resize(out);
  holes_ = false;
}

const std::vector<Component*>& KindList::inSceneOrder() {
  if (sortedAt_ == changes_ && sortedMoves_ == *sceneMoves_) return sorted_;
  if (walking_ == 0) compact();
  sorted_.clear();
  for (Component* c : items_)
    if (c) sorted_.push_back(c);
  std::sort(sorted_.begin(), sorted_.end(), [](const Component* a, const Component* b) {
    const SceneObject& oa = a->object();
    const SceneObject& ob = b->object();
    if (&oa != &ob) return hf::inSceneOrder(oa, ob);
    const auto& list = oa.components();  // the same object: the order it holds them in
    for (const auto& c : list) {
      if (c.get() == a) return true;
      if (c.get() == b) return false;
    }
    return false;
  });
  sortedAt_ = changes_;
  sortedMoves_ = *sceneMoves_;
  return sorted_;
}

// ---- the lists of an engine ----------------------------------------------------------------

ComponentKinds::ComponentKinds(Engine& engine) : engine_(engine) {}

ComponentKinds::~ComponentKinds() {
  // Components that outlive the engine's lists (they never do in a whole engine) forget their slots.
  for (auto* lists : {&enabledLists_, &awakeLists_})
    for (KindList* l : *lists)
      for (Component* c : l->items_)
        if (c && c->kindSlots_) c->kindSlots_->clear();
}

KindList& ComponentKinds::list(std::uint32_t kind, bool awake) {
  auto& byKind = awake ? awakeByKind_ : enabledByKind_;
  if (kind < byKind.size() && byKind[kind]) return *byKind[kind];
  if (byKind.size() <= kind) byKind.resize(kind + 1);
  // Each list has its own allocation, so growing byKind leaves the raw pointers in component slots
  // and in the list vectors valid.
  byKind[kind] = std::make_unique<KindList>();
  KindList& l = *byKind[kind];
  l.sceneMoves_ = &sceneMoves_;
  l.awake_ = awake;
  (awake ? awakeLists_ : enabledLists_).push_back(&l);
  (awake ? awakeKinds_ : enabledKinds_).push_back(kind);
  // Asked for the first time: the members so far, found once in the scene.
  const std::vector<KindList*> one{&l};
  const std::vector<std::uint32_t> oneKind{kind};
  engine_.forEachObject(
      [&](SceneObject& o) {
        for (const auto& c : o.components())
          if (awake ? c->awoken_ && !c->destroyQueued_ : c->enabledCalled_) join(one, oneKind, *c);
      },
      true);
  return l;
}

void ComponentKinds::join(const std::vector<KindList*>& lists, const std::vector<std::uint32_t>& kinds, Component& c) {
  for (std::size_t i = 0; i < lists.size(); ++i) {
    const std::uint32_t kind = kinds[i];
    const TypeInfo* t = c.type_;
    // A stored 0 or 1 answers at once; -1 or an index past the end runs the cast through learn. A
    // component without a type matches nothing.
    const bool match = t && kind < t->kinds.size() && t->kinds[kind] >= 0 ? t->kinds[kind] != 0
                       : t                                                ? kinds::learn(*t, kind, c)
                                                                          : false;
    if (match) lists[i]->add(c);
  }
}

void ComponentKinds::woke(Component& c) { join(awakeLists_, awakeKinds_, c); }
void ComponentKinds::enabled(Component& c) { join(enabledLists_, enabledKinds_, c); }

void ComponentKinds::disabled(Component& c) {
  if (!c.kindSlots_) return;
  auto& slots = *c.kindSlots_;
  // Backwards, because remove fills the gap with the last slot, which has been checked by then.
  // With slots enabled, awake, enabled, the two enabled ones go and the awake one stays.
  for (std::size_t i = slots.size(); i-- > 0;)
    if (i < slots.size() && !slots[i].list->awake_) slots[i].list->remove(c);
}

void ComponentKinds::retired(Component& c) {
  // Ends because each remove takes one slot off the component.
  if (!c.kindSlots_) return;
  while (!c.kindSlots_->empty()) c.kindSlots_->back().list->remove(c);
}

}  // namespace hf
