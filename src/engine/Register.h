#pragma once
namespace tb {
// Registers the engine's own components (canvas, image, button, text, audio source, the
// advertising service object and the systems' components). Safe to call more than once.
void registerEngineComponents();
}  // namespace tb
