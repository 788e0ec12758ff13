#pragma once
// Registers the developer's utility behaviours with the type registry, so
// content may carry them; outside developer mode they switch themselves off.
namespace Corvale::Utils {
void RegisterDevTypes();
}
