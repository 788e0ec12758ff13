#pragma once
// Registers the localisation components and records with the type registry,
// so scenes can author Translation, the text replacers and ImageSwap.
namespace Corvale::Tools {
void RegisterLocalisationTypes();
}
