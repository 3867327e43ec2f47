/*
 * Keeps one screen size for the whole program in two variables that the getters read and setSize
 * replaces.
 */
#include "engine/render/Screen.h"

#include <string>

#include "engine/log/Debug.h"

namespace engine {

namespace {
int g_width = Screen::kDefaultWidth;
int g_height = Screen::kDefaultHeight;
}  // namespace

int Screen::width() { return g_width; }
int Screen::height() { return g_height; }
Vector2 Screen::size() { return {static_cast<float>(g_width), static_cast<float>(g_height)}; }

bool Screen::setSize(int width, int height) {
  // Both edges are checked before either is stored, so a refused call changes nothing.
  // Camera::aspect divides by the height, which therefore must not become zero.
  if (width <= 0 || height <= 0) {
    Debug::LogError("Screen: size " + std::to_string(width) + " x " + std::to_string(height) +
                    " ignored; it stays " + std::to_string(g_width) + " x " + std::to_string(g_height));
    return false;
  }
  g_width = width;
  g_height = height;
  return true;
}

}  // namespace engine
