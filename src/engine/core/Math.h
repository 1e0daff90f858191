#pragma once
// Small value types shared by the whole engine: points, sizes and colours.
#include <cmath>
#include <cstdint>

namespace tb {

struct Vec2 {
    float x = 0, y = 0;
    friend bool operator==(const Vec2&, const Vec2&) = default;
};

struct Vec3 {
    float x = 0, y = 0, z = 0;
    friend bool operator==(const Vec3&, const Vec3&) = default;
    Vec3 operator+(const Vec3& o) const { return {x + o.x, y + o.y, z + o.z}; }
    Vec3 operator-(const Vec3& o) const { return {x - o.x, y - o.y, z - o.z}; }
    Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
    float length() const { return std::sqrt(x * x + y * y + z * z); }
};

// Colour as bytes, the way the scene data and the image component speak of it (alpha 0..255).
struct Color {
    uint8_t r = 255, g = 255, b = 255, a = 255;
    friend bool operator==(const Color&, const Color&) = default;
};

// The canvas is 1024 x 768 reference pixels; the camera shows 10 world units bottom to top.
inline constexpr float kCanvasWidth = 1024.0f;
inline constexpr float kCanvasHeight = 768.0f;
inline constexpr float kPixelsPerUnit = kCanvasHeight / 10.0f;  // 76.8

inline constexpr int kFramesPerSecond = 60;
inline constexpr double kFrameSeconds = 1.0 / kFramesPerSecond;

// Whole frames needed to cover a duration: a wait of 2 s resumes in the first frame at least
// 2 s later. The epsilon keeps 0.1 s from becoming 7 frames through rounding noise.
inline int64_t framesFor(double seconds) {
    if (seconds <= 0) return 0;
    return static_cast<int64_t>(std::ceil(seconds * kFramesPerSecond - 1e-6));
}

}  // namespace tb
