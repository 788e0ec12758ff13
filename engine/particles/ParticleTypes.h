#pragma once
// Registers ParticleSystem (with its main, emission and shape settings) and
// ParticleSystemRenderer with the type registry. Authored forms: a
// MinMaxCurve is a number or [min, max]; a MinMaxGradient a colour or
// [colour, colour]. Safe to call more than once.
namespace engine {
void RegisterParticleTypes();
}
