#pragma once
// Registers the component types of src/input with the type registry.
namespace Corvale::Tools {
void RegisterInputTypes();
}
