#pragma once
// Registers the sound types of src/audio (banks, records, emitters) with the type registry.
namespace Corvale::Tools {
void RegisterAudioTypes();
}
