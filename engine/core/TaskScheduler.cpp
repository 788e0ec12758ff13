/*
 * Steps coroutines and files each one by what it waits for. Start and the two passes call Resume,
 * which runs a task to its next yield, and Classify then puts it in the list for that wait. A
 * queue item isn't searched for when its task moves on: the entry's ticket is bumped, and items
 * with an older ticket are skipped or swept. Stopping is just as lazy, a flag on the entry or a
 * changed epoch on its owner. RunPass relies on frameCount having advanced since the tasks
 * yielded.
 */
#include "engine/core/TaskScheduler.h"

#include <algorithm>
#include <exception>
#include <string>

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

namespace engine {

// The epoch is copied from the owner at start. A task started under epoch 3 is dead once the
// owner's epoch is 4, so all of an owner's tasks end without a search for them, and tasks started
// afterwards are unaffected.
bool TaskScheduler::OwnerAlive(const TaskEntry& e) {
  Behaviour* b = e.owner.get();
  return b && b->taskEpoch_ == e.epoch && !b->tornDown_;
}

std::shared_ptr<TaskEntry> TaskScheduler::NewEntry() {
  auto e = std::make_shared<TaskEntry>();
  e->seq = nextSeq_++;
  return e;
}

CoroutineHandle TaskScheduler::Start(FrameTask task, Behaviour* owner) {
  CoroutineHandle h;
  if (!task.valid() || task.done() || !owner) return h;
  if (!owner->gameObject() || !owner->gameObject()->activeInHierarchy()) {
    Debug::LogError("Coroutine couldn't be started because the game object '" +
                    (owner->gameObject() ? owner->gameObject()->name() : std::string()) +
                    "' is inactive");
    return h;
  }
  owner->hasTasks_ = true;
  auto e = NewEntry();
  e->task = std::move(task);
  e->owner = Ref<Behaviour>(owner);
  e->epoch = owner->taskEpoch_;
  // The handle holds the entry weakly. The local e keeps it alive through the first step, and
  // after that the wait lists own it.
  h.entry_ = e;
  Resume(e);
  if (e->stopped) h.entry_.reset();
  return h;
}

// Only marks the entry, so a task can stop itself in the middle of a step: Resume sees the flag
// when the step returns and doesn't file it again. The sweep frees it later.
void TaskScheduler::Stop(const CoroutineHandle& h) {
  if (auto e = h.entry_.lock()) {
    e->stopped = true;
    sweep_ = true;
  }
}

std::size_t TaskScheduler::runningCount() const {
  std::size_t n = 0;
  auto count = [&](const std::shared_ptr<TaskEntry>& e, unsigned ticket) {
    // An entry resumed early can still have an old item in a list; matching the ticket counts it
    // once.
    if (e->ticket == ticket && Live(*e)) ++n;
  };
  for (auto* list : {&nextFrame_, &polled_, &endOfFrame_})
    for (auto& i : *list) count(i.entry, i.ticket);
  for (auto& t : timed_) count(t.entry, t.ticket);
  return n;
}

void TaskScheduler::Clear() {
  // Coroutine frames die here; take the lists first so nothing walks them meanwhile.
  auto a = std::move(nextFrame_);
  auto b = std::move(polled_);
  auto c = std::move(endOfFrame_);
  auto d = std::move(timed_);
  auto e = std::move(batch_);
  nextFrame_.clear();
  polled_.clear();
  endOfFrame_.clear();
  timed_.clear();
  batch_.clear();
}

void TaskScheduler::Resume(const std::shared_ptr<TaskEntry>& e) {
  bool alive = false;
  try {
    alive = e->task.MoveNext();
  } catch (const std::exception& ex) {
    Debug::LogError(std::string("Frame task on '") +
                    (e->owner ? e->owner->gameObject()->name() : std::string("?")) +
                    "' failed: " + ex.what());
  } catch (...) {
    Debug::LogError("Frame task on '" +
                    (e->owner ? e->owner->gameObject()->name() : std::string("?")) + "' failed");
  }
  // A step that threw leaves alive false and so ends the task like a normal finish; a parent
  // waiting for it still goes on.
  if (!alive || e->stopped || !OwnerAlive(*e)) {
    e->stopped = true;
    // A parent waiting for this task goes on at once.
    if (auto p = e->parent.lock()) {
      // The parent must still be waiting for this very task. Resuming it bumps its ticket or stops
      // it, so its item in the polled list is ignored later.
      const auto& w = p->task.Current();
      if (!p->stopped && OwnerAlive(*p) && w.is<FrameTask>() && w.as<FrameTask>() == e->task)
        Resume(p);
    }
    return;
  }
  Classify(e);
}

void TaskScheduler::Classify(const std::shared_ptr<TaskEntry>& e) {
  const unsigned ticket = ++e->ticket;
  e->yieldFrame = time_.frameCount;
  const WaitInstruction& w = e->task.Current();
  if (w.is<WaitForSeconds>()) {
    // At time 2.0 a wait of 0.5 seconds is due at 2.5 and resumes in the first pass whose time
    // reaches that.
    e->resumeAt = time_.time + w.as<WaitForSeconds>().seconds;
    timed_.push_back({e->resumeAt, e->seq, ticket, e});
    std::push_heap(timed_.begin(), timed_.end(), Later{});
  } else if (w.is<EndOfFrame>()) {
    endOfFrame_.push_back({e, ticket});
  } else if (w.none() || w.is<NextFrame>()) {
    nextFrame_.push_back({e, ticket});
  } else {
    // Filed before the child starts: the child may end in its first step and resume this task,
    // whose new ticket then makes this item stale. Filed afterwards, the old wait would be queued
    // behind the new one.
    polled_.push_back({e, ticket});
    if (w.is<FrameTask>()) {
      // A copy, because running the child can move this task on and replace what w refers to.
      FrameTask child = w.as<FrameTask>();
      if (child.valid() && !child.started()) {
        auto c = NewEntry();
        c->task = child;
        c->owner = e->owner;
        c->epoch = e->epoch;
        c->parent = e;
        Resume(c);
      }
    }
  }
}

void TaskScheduler::Sweep() {
  sweep_ = false;
  auto dead = [this](const std::shared_ptr<TaskEntry>& e, unsigned ticket) {
    // A stale item goes, but its entry isn't marked stopped, as the task may be waiting under a
    // newer ticket.
    if (e->ticket != ticket) return true;
    if (Live(*e)) return false;
    e->stopped = true;
    return true;
  };
  for (auto* list : {&nextFrame_, &polled_, &endOfFrame_})
    std::erase_if(*list, [&](const Item& i) { return dead(i.entry, i.ticket); });
  // Erasing from the middle breaks the heap order, so it is rebuilt when something was removed.
  if (std::erase_if(timed_, [&](const Timed& t) { return dead(t.entry, t.ticket); }) > 0)
    std::make_heap(timed_.begin(), timed_.end(), Later{});
}

void TaskScheduler::RunPass() {
  if (sweep_) Sweep();
  // The tasks that may resume in this pass: next-frame and polled waits, and the
  // timed waits that are due (time does not move during the pass).
  std::vector<Item> batch = std::move(batch_);
  batch.clear();
  batch.insert(batch.end(), nextFrame_.begin(), nextFrame_.end());
  nextFrame_.clear();
  batch.insert(batch.end(), polled_.begin(), polled_.end());
  polled_.clear();
  // The small margin lets a wait count as due when rounding leaves the time just short of it.
  const double now = time_.time + 1e-6;
  while (!timed_.empty() && timed_.front().at <= now) {
    std::pop_heap(timed_.begin(), timed_.end(), Later{});
    Timed& t = timed_.back();
    batch.push_back({std::move(t.entry), t.ticket});
    timed_.pop_back();
  }
  auto bySeq = [](const Item& a, const Item& b) { return a.entry->seq < b.entry->seq; };
  if (!std::is_sorted(batch.begin(), batch.end(), bySeq))
    std::stable_sort(batch.begin(), batch.end(), bySeq);

  // The batch is local and the member lists are now free of these items, so a task that yields
  // during the walk is filed for a later pass and can't disturb the iteration.
  for (Item& item : batch) {
    const std::shared_ptr<TaskEntry>& e = item.entry;
    if (e->ticket != item.ticket || e->stopped) continue;
    if (!OwnerAlive(*e) || e->task.done()) {
      e->stopped = true;
      continue;
    }
    const WaitInstruction& w = e->task.Current();
    // A task started in frame 10 before this pass has yieldFrame 10 and goes back under the same
    // ticket, to be considered in frame 11. Without this, a plain yield or a wait of zero seconds
    // would resume in the frame it began.
    if (e->yieldFrame >= time_.frameCount) {
      // Yielded in this frame (before the pass): it waits for the next one.
      if (w.is<WaitForSeconds>()) {
        timed_.push_back({e->resumeAt, e->seq, item.ticket, e});
        std::push_heap(timed_.begin(), timed_.end(), Later{});
      } else if (w.none() || w.is<NextFrame>()) {
        nextFrame_.push_back(item);
      } else {
        polled_.push_back(item);
      }
      continue;
    }
    bool ready = true;
    try {
      if (w.is<WaitUntil>()) {
        auto& p = w.as<WaitUntil>().predicate;
        // An empty predicate counts as fulfilled, since calling an empty std::function would
        // throw.
        ready = !p || p();
      } else if (w.is<WaitWhile>()) {
        auto& p = w.as<WaitWhile>().predicate;
        ready = !p || !p();
      } else if (w.is<FrameTask>()) {
        ready = w.as<FrameTask>().done();
      }
    } catch (const std::exception& ex) {
      Debug::LogError(std::string("Frame task condition failed: ") + ex.what());
      e->stopped = true;
      continue;
    }
    if (ready) {
      Resume(e);
    } else if (e->ticket == item.ticket) {
      polled_.push_back(item);
    }
  }
  batch.clear();  // ended tasks are freed here
  batch_ = std::move(batch);
}

void TaskScheduler::RunEndOfFrame() {
  // The list is emptied before any task runs, so one that waits for the end of the frame again
  // lands in the fresh list and resumes next time instead of looping here.
  std::vector<Item> waiting = std::move(endOfFrame_);
  endOfFrame_.clear();
  auto bySeq = [](const Item& a, const Item& b) { return a.entry->seq < b.entry->seq; };
  if (!std::is_sorted(waiting.begin(), waiting.end(), bySeq))
    std::stable_sort(waiting.begin(), waiting.end(), bySeq);
  for (Item& item : waiting) {
    const std::shared_ptr<TaskEntry>& e = item.entry;
    if (e->ticket != item.ticket || e->stopped) continue;
    if (!OwnerAlive(*e)) {
      e->stopped = true;
      continue;
    }
    Resume(e);
  }
  waiting.clear();
  if (sweep_) Sweep();
}

}  // namespace engine
