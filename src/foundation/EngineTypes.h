#pragma once
// Engine types that records name but do not call into (particle systems, audio
// clips and sources). Declared here so the records compile on their own.
namespace engine {
class ParticleSystem;
class AudioClip;
class AudioSource;
}  // namespace engine
