#pragma once
namespace tb {
// Registers every component the game's scenes may name: the engine's, and the platform's
// stand-in advertisements. Safe to call more than once.
void registerPlatformComponents();
}  // namespace tb
