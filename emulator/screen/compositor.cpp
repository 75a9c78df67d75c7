/*
 * Keeps one composed frame in step with the scene source. refresh() fetches a scene, compares it
 * with the last one and, if it differs, rebuilds the frame from scratch: background, surfaces,
 * navigation bar, wait indicator, then dimming. mutex_ guards the scene, frame, count and mapped
 * surfaces together, and the methods ending in _locked expect the caller to hold it.
 */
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
  // Fetched before locking, so mutex_ isn't held while the source gathers the scene.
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
    mapped_.clear();
    return;
  }
  if (s.windows.empty()) {
    copy_locked(s.surface, Rect{0, 0, frame_.width, frame_.height}, true);
  } else {
    // Copied in list order, so a later window covers an earlier one.
    for (const WindowLayer& w : s.windows)
      copy_locked(w.surface, Rect{w.left, w.top, w.right, w.bottom}, w.pid == s.foreground_pid);
  }
  // Surfaces of processes no longer shown are let go.
  std::erase_if(mapped_, [&](const auto& m) {
    return m.first != s.surface.name &&
           std::none_of(s.windows.begin(), s.windows.end(), [&](const WindowLayer& w) { return w.surface.name == m.first; });
  });
  nav_bar_locked(s.dpi).draw(frame_, s.bar);
  if (s.wait_frame >= 0) wait_indicator_locked(s.dpi).draw(frame_, s.wait_frame);
  // Comes last so that the bar and the wait indicator dim with the surfaces.
  frame_.darken(s.brightness);
}

void Compositor::copy_locked(const SurfaceRef& surface, Rect r, bool foreground) {
  if (surface.name.empty()) return;
  MappedSurface& m = mapped_[surface.name];
  std::string problem;
  // map() returns early for a mapping it already has, so intact() checks the object's size again
  // before any pixel is read.
  if (!m.map(surface.name, surface.width, surface.height, &problem) || !m.intact()) {
    if (problem.empty()) problem = "surface " + surface.name + " shrank under its published size";
    if (foreground && surface_problem_.empty()) surface_problem_ = problem;
    return;
  }
  r.left = std::max(r.left, 0), r.top = std::max(r.top, 0);
  // Surface and frame share coordinates, so r is cut to both: a 240x200 surface in a 240x320 frame
  // stops at row 200, and the rows below keep what was there.
  r.right = std::min({r.right, frame_.width, m.width()}), r.bottom = std::min({r.bottom, frame_.height, m.height()});
  for (int y = r.top; y < r.bottom; ++y)
    std::copy_n(m.pixels() + size_t(y) * size_t(m.width()) + size_t(r.left), std::max(0, r.width()), &frame_.at(r.left, y));
}

Frame Compositor::frame(uint64_t* composition) {
  refresh();
  // refresh() has released the lock and another thread may compose in between; reading the count
  // and the frame under one lock keeps them a pair.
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
