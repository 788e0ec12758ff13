/*
 * Moves the current engine in and out of its paused state, which doubles as the background flag,
 * so a repeated event finds the state already set and returns. Without a current engine, all of it
 * does nothing.
 */
#include "engine/app/AppLifecycle.h"

#include "engine/assets/AssetDatabase.h"
#include "engine/audio/AudioModule.h"
#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/services/BackgroundWriter.h"
#include "engine/services/PlayerPrefs.h"

namespace engine {

void AppLifecycle::EnterBackground() {
  if (!Engine::HasCurrent()) return;
  Engine& e = Engine::Current();
  if (e.paused()) return;
  Debug::Log("Entering the background");
  e.Pause(true);
  if (auto* audio = e.GetModule<AudioModule>()) audio->Suspend(true);
  // Runs after Pause(true), so settings changed by the components' pause callbacks are included;
  // unchanged settings cost no file write.
  if (PlayerPrefs::dirty()) PlayerPrefs::Save();
  // The system may end a backgrounded app without a word: everything queued
  // must be on disk before we go to sleep.
  BackgroundWriter::Flush();
}

void AppLifecycle::EnterForeground() {
  if (!Engine::HasCurrent()) return;
  Engine& e = Engine::Current();
  if (!e.paused()) return;
  Debug::Log("Back from the background");
  // Sound resumes first, so it is already running when frames start again.
  if (auto* audio = e.GetModule<AudioModule>()) audio->Suspend(false);
  e.Pause(false);
}

void AppLifecycle::LowMemory() {
  if (!Engine::HasCurrent()) return;
  auto* db = Engine::Current().GetModule<AssetDatabase>();
  const int dropped = db ? db->UnloadUnused() : 0;
  Debug::Log("Low memory: " + std::to_string(dropped) + " cached assets dropped");
}

bool AppLifecycle::inBackground() {
  return Engine::HasCurrent() && Engine::Current().paused();
}

}  // namespace engine
