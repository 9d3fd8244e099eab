#pragma once
// The screen the game draws on: the window's drawable size in pixels, or the
// phone-shaped 540x960 of a headless run. Set by the app; read by the camera, the
// interface and input.
namespace sf {

struct ScreenInfo {
    int width = 540;
    int height = 960;
    float dpiScale = 1.f;  // drawable pixels per window point
};

ScreenInfo& Screen();

}  // namespace sf
