#include "compositor.h"

#include <algorithm>

namespace ce::screen {

Compositor::Compositor(SceneSource& source) : source_(source) {
  bar_ = std::make_unique<NavBar>(96);
  wait_ = std::make_unique<WaitIndicator>(96);
}

NavBar& Compositor::nav_bar_locked(int dpi) {
  if (bar_->dpi() != dpi) bar_ = std::make_unique<NavBar>(dpi);
  return *bar_;
}

const WaitIndicator& Compositor::wait_indicator_locked(int dpi) {
  if (wait_->dpi() != dpi) wait_ = std::make_unique<WaitIndicator>(dpi);
  return *wait_;
}

bool Compositor::refresh() {
  Scene next = source_.scene();
  std::lock_guard lock(mutex_);
  if (composed_ && next == scene_) return false;
  scene_ = std::move(next);
  compose_locked();
  return true;
}

void Compositor::compose_locked() {
  const Scene& s = scene_;
  frame_ = Frame(std::max(1, s.width), std::max(1, s.height), s.screen_on ? kNoSurfaceColour : 0);
  composed_ = true;
  ++compositions_;
  surface_problem_.clear();
  if (!s.screen_on) {
    surface_.unmap();
    return;
  }
  if (!s.surface.name.empty()) {
    if (surface_.map(s.surface.name, s.surface.width, s.surface.height, &surface_problem_) && surface_.intact()) {
      int w = std::min(frame_.width, surface_.width()), h = std::min(frame_.height, surface_.height());
      for (int y = 0; y < h; ++y)
        std::copy_n(surface_.pixels() + size_t(y) * size_t(surface_.width()), w, &frame_.at(0, y));
    } else if (surface_problem_.empty()) {
      surface_problem_ = "surface " + s.surface.name + " shrank under its published size";
    }
  }
  nav_bar_locked(s.dpi).draw(frame_, s.bar);
  if (s.wait_frame >= 0) wait_indicator_locked(s.dpi).draw(frame_, s.wait_frame);
}

Frame Compositor::frame(uint64_t* composition) {
  refresh();
  std::lock_guard lock(mutex_);
  if (composition) *composition = compositions_;
  return frame_;
}

Scene Compositor::scene() {
  std::lock_guard lock(mutex_);
  return scene_;
}

uint64_t Compositor::compositions() const {
  std::lock_guard lock(mutex_);
  return compositions_;
}

NavBarPart Compositor::hit_nav_bar(int x, int y) {
  std::lock_guard lock(mutex_);
  if (!composed_ || !scene_.screen_on) return NavBarPart::None;
  return nav_bar_locked(scene_.dpi).hit(scene_.width, scene_.bar, x, y);
}

bool Compositor::screenshot(const std::string& path, std::string* error) {
  Frame f = frame();
  return write_png(f, path, error);
}

std::string Compositor::surface_problem() const {
  std::lock_guard lock(mutex_);
  return surface_problem_;
}

}  // namespace ce::screen
