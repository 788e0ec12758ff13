#include "src/gate/ParentalCheckManager.h"

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "src/foundation/GameActions.h"
#include "src/foundation/RunStatic.h"

namespace Corvale::Tools {

namespace {
struct GateSlot {
  engine::Ref<ParentalCheckManager> instance;
};
GateSlot& Slot() {
  static RunStatic<GateSlot> slot;
  return slot.Get();
}
// Above every other UI of the scene.
constexpr int kGateSortingOrder = 32767;
}  // namespace

// The handle is searched for again whenever it is empty, so a destroyed gate is replaced by
// another one if the scene has it. A failed search is not remembered: the next call searches
// again.
ParentalCheckManager* ParentalCheckManager::Instance() {
  GateSlot& s = Slot();
  if (!s.instance) s.instance = engine::FindObjectOfType<ParentalCheckManager>();
  return s.instance.get();
}

void ParentalCheckManager::OnCreate() {
  GateSlot& s = Slot();
  // Finding this object already registered is normal: Instance() may have been called before
  // OnCreate ran.
  if (s.instance && s.instance.get() != this) {
    engine::Destroy(gameObject());
    return;
  }
  s.instance = this;
  Init();
  if (panel) panel->SetActive(false);
}

// The stored callback is dropped without being called, so a caller whose gate is disabled gets no
// answer at all.
void ParentalCheckManager::OnDisable() {
  ResetGate();
}

void ParentalCheckManager::OnDestroy() {
  GateSlot& s = Slot();
  // A duplicate destroyed by OnCreate also comes through here; without the comparison it would
  // unregister the real gate.
  if (s.instance.get() == this) s.instance = engine::Ref<ParentalCheckManager>();
}

void ParentalCheckManager::Init() {
  if (init) return;
  init = true;
  if (auto* canvas = GetComponent<engine::Canvas>()) canvas->sortingOrder(kGateSortingOrder);
  engine::Transform* t = transform();
  // The panel is chosen by position, not by name, so it must stay the first child.
  panel = t->childCount() > 0 ? t->GetChild(0)->gameObject() : nullptr;
  question = GameActions::GetComponentHierarchy<engine::Text>(t, "question", false);
  answer.clear();
  // Every object whose name holds "answer", then all texts below it: a text
  // under two such objects is listed twice, so slots are authored as siblings.
  std::vector<engine::GameObject*> slots;
  // The search includes the manager's own object: if its name held "answer", the question text
  // below it would be listed as an answer too.
  std::vector<engine::Transform*> stack{t};
  std::string want = "answer";
  while (!stack.empty()) {
    engine::Transform* n = stack.back();
    stack.pop_back();
    std::string name = n->gameObject()->name();
    for (auto& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (name.find(want) != std::string::npos) slots.push_back(n->gameObject());
    // Children are pushed in reverse so that they are popped in sibling order: slots 0, 1, 2 go in
    // as 2, 1, 0 and come out as 0, 1, 2. This order defines the ids that the answer buttons pass
    // to ButtonAnswer.
    const auto& ch = n->children();
    for (auto it = ch.rbegin(); it != ch.rend(); ++it) stack.push_back(*it);
  }
  for (engine::GameObject* slot : slots)
    for (engine::Text* text : GameActions::GetComponentsHierarchy<engine::Text>(slot->transform()))
      answer.emplace_back(text);
  type_ = TypeCheck::None;
}

void ParentalCheckManager::NewControl(ControlCheck check) {
  if (type_ != TypeCheck::None) return;
  cb = std::move(check);
  type_ = TypeCheck::Simple;
  Open();
}

void ParentalCheckManager::NewControl(ControlCheck_Datas check, Datas d) {
  if (type_ != TypeCheck::None) return;
  cb_d = std::move(check);
  datas = std::move(d);
  type_ = TypeCheck::Datas;
  Open();
}

void ParentalCheckManager::Open() {
  // The panel has to be active before the wait starts, or the wait's first test would take the
  // gate for closed and reset it.
  if (panel) panel->SetActive(true);
  // A wait left from an earlier opening could otherwise reset the new one.
  if (wait_) StopCoroutine(wait_);
  engine::Ref<ParentalCheckManager> self(this);
  wait_ = StartCoroutine(GameActions::WaitUntil(
      [self] { return !self || !self->panel || !self->panel->activeInHierarchy(); },
      [self] {
        if (self) self->ResetGate();
      }));
  CreateAnswers();
}

namespace {
struct Sum {
  int a = 0, b = 0, result = 0;
  const char* sign = "+";
};

// One to eight each; the operation is drawn again until it is allowed:
// subtraction only when a > b, multiplication only by 2 or 5.
Sum DrawSum() {
  // Bounds inclusive; Random::Range excludes its upper bound.
  Sum s;
  s.a = engine::Random::Range(1, 9);
  s.b = engine::Random::Range(1, 9);
  for (;;) {
    const int k = engine::Random::Range(0, 3);
    if (k == 0) {
      s.result = s.a + s.b;
      s.sign = "+";
      return s;
    }
    if (k == 1 && s.a > s.b) {
      s.result = s.a - s.b;
      s.sign = "-";
      return s;
    }
    if (k == 2 && (s.a == 2 || s.a == 5 || s.b == 2 || s.b == 5)) {
      s.result = s.a * s.b;
      s.sign = "x";
      return s;
    }
  }
}

// Only 21 different results exist; a panel with more slots takes the
// smallest unused numbers for the rest.
constexpr int kDecoyDraws = 200;
}  // namespace

void ParentalCheckManager::CreateAnswers() {
  const Sum sum = DrawSum();
  idGoodAnswers_ = engine::Random::Range(0, static_cast<int>(answer.size()));
  // Each wrong answer is the result of another question drawn the same way,
  // so all four numbers come from one distribution: neither the smallest nor
  // any other rank gives the right one away.
  std::vector<int> shown;
  auto taken = [&](int w) {
    if (w == sum.result) return true;
    for (int v : shown)
      if (v == w) return true;
    return false;
  };
  for (int i = 0; i < static_cast<int>(answer.size()); ++i) {
    int value = sum.result;
    if (i != idGoodAnswers_) {
      int tries = 0;
      do {
        value = DrawSum().result;
      } while (taken(value) && ++tries < kDecoyDraws);
      if (taken(value)) {
        value = 1;
        while (taken(value)) ++value;
      }
    }
    shown.push_back(value);
    if (engine::Text* slot = answer[static_cast<std::size_t>(i)].get())
      slot->text(std::to_string(value));
  }
  if (question)
    question->text(std::to_string(sum.a) + " " + sum.sign + " " + std::to_string(sum.b) + " ?");
}

// On a closed gate type_ is None and neither branch runs. The callback is copied because hiding or
// disabling the gate from inside it can lead to ResetGate, which would destroy the function while
// it runs.
void ParentalCheckManager::ButtonAnswer(int id) {
  if (type_ == TypeCheck::Datas && cb_d) {
    // Copies: the callback may open or reset the gate again.
    ControlCheck_Datas call = cb_d;
    Datas d = datas;
    call(id == idGoodAnswers_, d);
  } else if (type_ == TypeCheck::Simple && cb) {
    ControlCheck call = cb;
    call(id == idGoodAnswers_);
  }
}

// Clears the request but leaves the panel and its texts alone. Setting type_ to None is what lets
// NewControl accept the next caller.
void ParentalCheckManager::ResetGate() {
  cb_d = nullptr;
  datas.clear();
  cb = nullptr;
  idGoodAnswers_ = -1;
  type_ = TypeCheck::None;
}

}  // namespace Corvale::Tools
