#pragma once
// Registers the component types of src/gate with the type registry.
namespace Corvale::Tools {
void RegisterGateTypes();
}
