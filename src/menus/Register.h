#pragma once

namespace menus {
// Registers the menus' components so scene data can name them. Safe to call more than once.
void registerMenuComponents();

}  // namespace menus
