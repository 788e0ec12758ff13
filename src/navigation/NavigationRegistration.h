#pragma once
// Registers the component types of src/navigation with the type registry.
namespace Corvale::Tools {
void RegisterNavigationTypes();
}
