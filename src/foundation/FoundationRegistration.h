#pragma once
// Registers the component and record types of src/foundation with the type registry.
namespace Corvale::Tools {
void RegisterFoundationTypes();
}
