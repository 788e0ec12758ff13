#pragma once
// A small MP4 made on the spot with FFmpeg's own encoders (MPEG-4 part 2 and
// AAC), so no video is committed. Picture: the first half of the frames red,
// the second half blue, each with a green band over its top quarter. Sound: a
// mono 440 Hz tone as long as the picture.
#include <filesystem>
#include <string>

namespace fablewick::testing {

struct TestVideoShape {
  int width = 64;
  int height = 48;
  int frames = 12;
  int fps = 12;
  bool audio = true;
};

/// Writes the video to file; "" on success, else why not.
std::string WriteTestVideo(const std::filesystem::path& file, const TestVideoShape& clip = {});

}  // namespace fablewick::testing

namespace fablewick::testing {

/// Hostile clips a server might send, each a case the video reader once
/// crashed on. Written with FFmpeg's encoders; "" on success, else why not.
/// A picture track beside a sound track that turns from stereo to mono.
std::string WriteChannelSwitchClip(const std::filesystem::path& file);
/// MJPEG pictures that shrink mid-stream (1024x32, then 16x16).
std::string WriteShrinkingClip(const std::filesystem::path& file);
/// Two small pictures beside a stereo 16-bit sound track at rate, seconds long.
std::string WriteFastSoundClip(const std::filesystem::path& file, int rate, float seconds);

}  // namespace fablewick::testing
