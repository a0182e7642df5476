// The picture in the window, drawn one of two ways: by an accelerated renderer, with
// textures on the graphics processor (RendererPresenter), or on the processor straight into
// the window's surface (SurfacePresenter). Which one is chosen once, with the renderer, when
// the window opens. Both keep the last picture, the view and the viewer's display, which
// goes on top, in the window only; they differ in how they draw them.
#pragma once

#include <string>
#include <vector>

#include "platform/core/display.h"
#include "platform/player/overlay.h"
#include "window/scaling.h"

namespace pc::window {

using player::OverlayImage;

// How the picture is shown.
struct View {
  Scaling scaling = Scaling::Sharp;
  Aspect aspect = Aspect::Monitor;
  bool crt = false;
  bool operator==(const View&) const = default;
};

class Presenter {
 public:
  virtual ~Presenter() = default;
  Presenter(const Presenter&) = delete;
  Presenter& operator=(const Presenter&) = delete;

  // Shows a new picture (nothing to do when it is the one shown).
  void Show(const IndexedPicture& picture);
  // Shows the last picture again: the window was resized, uncovered or toggled.
  void Refresh() { Draw(Change::Whole); }
  // The renderer lost its textures: build them anew from the last picture.
  virtual void Reset() { Refresh(); }

  void SetView(const View& view);
  const View& view() const { return view_; }
  // How the last picture is shown, in the viewer's words (scaling.h's ShownAs).
  std::string ShownAs() const {
    return window::ShownAs({last_.width, last_.height}, OutputSize(), view_.scaling, view_.aspect);
  }
  // The display's lines over the picture (none: no display), near that corner.
  void SetOverlay(const std::vector<std::string>& lines,
                  player::OverlayCorner corner = player::OverlayCorner::TopLeft);

 protected:
  explicit Presenter(View view) : view_(view) {}

  // What is to be drawn again: a new picture; the display, which covers what it covered
  // before; or everything, the black around the picture too.
  enum class Change { Picture, Overlay, Whole };
  virtual void Draw(Change change) = 0;
  // The size drawn into, in pixels.
  virtual Size OutputSize() const = 0;

  const IndexedPicture& picture() const { return last_; }
  // The display's image for an output of `output` (fitted to it, its glyphs growing with
  // it), and in `place` where it goes; null when there is no display.
  const OverlayImage* Overlay(Size output, Rect& place);

 private:
  View view_{};
  IndexedPicture last_{};
  std::vector<std::string> overlayLines_;
  player::OverlayCorner overlayCorner_ = player::OverlayCorner::TopLeft;
  OverlayImage overlay_{};
  Size overlayOutput_{};  // the output the image was fitted to
};

}  // namespace pc::window
