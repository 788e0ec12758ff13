#pragma once
// Registers AudioSource and AudioListener with the type registry and sound
// files (".wav", ".ogg", ".flac") as AudioClip assets. Safe to call more than once.
namespace engine {
void RegisterAudioTypes();
}
