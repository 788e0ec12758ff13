/*
 * Makes the video player usable from content: its settings can be filled in and its playback
 * methods called by name.
 */
#include "engine/video/VideoTypes.h"

#include <mutex>

#include "engine/assets/TypeRegistry.h"
#include "engine/video/VideoPlayer.h"

namespace engine {

void RegisterVideoTypes() {
  static std::once_flag once;
  // Later calls do nothing, from whichever thread they come.
  std::call_once(once, [] {
    auto& reg = TypeRegistry::Instance();
    reg.Enum<VideoSource>("VideoSource",
                          {{"VideoClip", VideoSource::VideoClip}, {"Url", VideoSource::Url}});
    // The casts pick the getter and the setter out of the two url overloads. Content thus sets the
    // file through the setter, which stops a running video first. The audio target and track count
    // are not registered, so code has to set them.
    reg.Component<VideoPlayer>("VideoPlayer")
        .Field("source", &VideoPlayer::source)
        .Field("isLooping", &VideoPlayer::isLooping)
        .Field("playOnAwake", &VideoPlayer::playOnAwake)
        .Property("url",
                  static_cast<const std::string& (VideoPlayer::*)() const>(&VideoPlayer::url),
                  static_cast<void (VideoPlayer::*)(const std::string&)>(&VideoPlayer::url))
        .Method("Prepare", &VideoPlayer::Prepare)
        .Method("Play", &VideoPlayer::Play)
        .Method("Pause", &VideoPlayer::Pause)
        .Method("Stop", &VideoPlayer::Stop);
  });
}

}  // namespace engine
