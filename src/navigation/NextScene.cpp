/*
 * Passes the scene name straight on to the scene manager.
 */
#include "src/navigation/NextScene.h"

#include "engine/scene/SceneManager.h"

void NextScene::ChangeScene(const std::string& sceneName) {
  engine::SceneManager::LoadScene(sceneName);
}
