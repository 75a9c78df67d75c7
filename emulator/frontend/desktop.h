// The desktop window: the frame at its scale with the device panel below it.
#pragma once

#include <SDL.h>

#include <functional>
#include <string>

#include "compositor.h"
#include "input_router.h"
#include "panel.h"

namespace ce::frontend {

class Desktop {
 public:
  // `screenshot` writes a screenshot and returns a line saying where (or why not).
  Desktop(ce::screen::Compositor& compositor, ce::screen::InputRouter& router, DevicePanel* panel, int scale,
          std::function<std::string()> screenshot);
  ~Desktop();
  Desktop(const Desktop&) = delete;
  Desktop& operator=(const Desktop&) = delete;

  // Starts SDL's video and opens the window; false with the reason.
  bool open(std::string* error);
  // Handles the events that arrive within timeout_ms and shows the frame when it changed.
  // False once the window has been closed.
  bool step(int timeout_ms);
  // What the panel said last.
  const std::string& message() const { return message_; }
  SDL_Window* window() const { return window_; }
  SDL_Renderer* renderer() const { return renderer_; }
  // Where the panel's button for `action` is, in window pixels.
  SDL_Rect button_rect(PanelAction action) const;

 private:
  void handle(const SDL_Event& e);
  void key(const SDL_KeyboardEvent& k, bool down);
  void act(PanelAction action);
  void present();
  void layout();
  void draw_panel();

  ce::screen::Compositor& compositor_;
  ce::screen::InputRouter& router_;
  DevicePanel* panel_;
  int scale_;
  std::function<std::string()> screenshot_;
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* screen_texture_ = nullptr;
  SDL_Texture* panel_texture_ = nullptr;
  bool video_started_ = false;
  int frame_width_ = 0, frame_height_ = 0;
  int panel_height_ = 0;
  bool pressing_ = false;
  bool dirty_ = true;
  uint64_t shown_ = 0;  // the composition the window shows
  bool closed_ = false;
  std::string message_;
  std::unique_ptr<ce::screen::BarFont> font_;
};

}  // namespace ce::frontend
