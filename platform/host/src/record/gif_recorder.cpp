// The GIF holds one frame per change of picture. A frame covers only the rectangle where the
// colours on screen changed and is drawn over the frame before it; it carries a local colour
// table whenever the DAC differs from the first picture's, which the global table holds. A
// frame's delay is known once the next change arrives, so one frame is always pending.
//
// No frame lasts less than MinGifDelay: browsers and ffmpeg play a shorter delay as a tenth
// of a second, which made a GIF of every retrace (1.43 hundredths apart) play 4.5 times too
// slowly. A change that comes sooner after the pending frame's start replaces the pending
// frame's picture, keeping its start: the GIF then shows the newer picture up to that much
// early, and no picture's time is ever later than the machine's. Every start stays a
// machine time rounded to the hundredth, so no error adds up over a run.
#include "record/gif_recorder.h"

#include <gif_lib.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <vector>

#include "platform/core/dac_colours.h"
#include "platform/core/quoted.h"
#include "record/picture_scaling.h"

namespace pc {
namespace {

constexpr uint64_t MaxGifDelay = 65535;  // hundredths; a longer stay is split
constexpr uint64_t MinGifDelay = 2;      // the shortest delay every player honours

struct Rect {
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;
};

// giflib's reason; for a failed write (a full disk, a file size limit) the system's, which
// says more. giflib calls a short write while it compresses a frame "disk full".
std::string ErrorText(int code) {
  const bool writing = code == E_GIF_ERR_WRITE_FAILED || code == E_GIF_ERR_DISK_IS_FULL;
  if (writing && errno != 0) return std::strerror(errno);
  const char* why = GifErrorString(code);
  return why != nullptr ? why : "giflib failed";
}

bool SameColours(const Palette& a, const Palette& b) {
  return std::memcmp(a.bytes(), b.bytes(), PaletteBytes) == 0;
}

// A colour table for giflib, which copies it; the caller frees it with GifFreeMapObject.
ColorMapObject* MakeColourMap(const Palette& palette) {
  const auto colours = ColourTable<PixelOrder::Rgb>(palette);
  GifColorType entries[PaletteEntries];
  for (int i = 0; i < PaletteEntries; ++i) {
    const Rgb8 c = colours[static_cast<size_t>(i)];
    entries[i] = {c.red, c.green, c.blue};
  }
  return GifMakeMapObject(PaletteEntries, entries);
}

// The smallest rectangle of `next` whose colours differ from `previous` (same size); empty
// when the two look the same.
Rect ChangedRect(const IndexedPicture& previous, const IndexedPicture& next) {
  const bool samePalette = SameColours(previous.palette, next.palette);
  int left = next.width, right = -1, top = next.height, bottom = -1;
  for (int y = 0; y < next.height; ++y) {
    const size_t row = static_cast<size_t>(y * next.width);
    const uint8_t* a = previous.pixels.data() + row;
    const uint8_t* b = next.pixels.data() + row;
    if (samePalette && std::memcmp(a, b, static_cast<size_t>(next.width)) == 0) continue;
    for (int x = 0; x < next.width; ++x) {
      const Colour p = previous.palette[a[x]], n = next.palette[b[x]];
      if (p.red == n.red && p.green == n.green && p.blue == n.blue) continue;
      left = std::min(left, x);
      right = std::max(right, x);
      top = std::min(top, y);
      bottom = y;
    }
  }
  if (right < 0) return {};
  return {left, top, right - left + 1, bottom - top + 1};
}

class GifRecorder : public Recorder {
 public:
  GifRecorder(const RecordingOptions& options, std::unique_ptr<PendingFile> file, GifFileType* gif)
      : Recorder(options, std::move(file)),
        gif_(gif),
        width_(options.width > 0 ? options.width : GifWidth),
        height_(options.height > 0 ? options.height : GifHeight) {}

  bool Failed() const override { return !error_.empty(); }

  ~GifRecorder() override {
    if (gif_ != nullptr) EGifCloseFile(gif_, nullptr);
  }

 protected:
  void AddPicture(const IndexedPicture& picture, uint64_t index) override {
    if (!error_.empty()) return;
    const uint64_t at = CentisecondsAt(index * static_cast<uint64_t>(retracesPerPicture()));
    if (index == 0) {
      global_ = picture.palette;
      ColorMapObject* map = MakeColourMap(global_);
      const bool ok = Check(EGifPutScreenDesc(gif_, width_, height_, 8, 0, map) == GIF_OK);
      GifFreeMapObject(map);
      if (!ok || !PutLoop()) return;
      shown_ = picture;
      StartPending(picture, Whole(picture), at);
      return;
    }
    const Rect change = ChangeFrom(shown_, picture);
    if (change.width == 0) return;  // the pending frame lasts longer
    if (at - pendingStart_ < MinGifDelay) {
      // Too soon for a frame of its own: the pending frame shows this picture instead, over
      // what the frames before it left (the first frame stays whole).
      Rect source = written_.pixels.empty() ? Whole(picture) : ChangeFrom(written_, picture);
      if (source.width == 0) source = {0, 0, 1, 1};  // back to what was there: repeat a pixel
      shown_ = picture;
      StartPending(picture, source, pendingStart_);
      return;
    }
    if (!FlushPending(at)) return;
    written_ = std::move(shown_);
    shown_ = picture;
    StartPending(picture, change, at);
  }

  bool End(uint64_t count, std::string& error) override {
    // The last frame may end the GIF up to a hundredth late rather than be too short.
    const uint64_t end = CentisecondsAt(count * static_cast<uint64_t>(retracesPerPicture()));
    if (error_.empty() && count > 0) FlushPending(std::max(end, pendingStart_ + MinGifDelay));
    int code = 0;
    const bool closed = EGifCloseFile(gif_, &code) == GIF_OK;
    gif_ = nullptr;
    if (error_.empty() && !closed) error_ = ErrorText(code);
    if (!error_.empty()) {
      error = "cannot write " + Quoted(path()) + ": " + error_;
      return false;
    }
    return true;
  }

 private:
  bool Check(bool ok) {
    if (!ok && error_.empty()) error_ = ErrorText(gif_->Error);
    return ok;
  }

  // NETSCAPE2.0 with a loop count of 0: play over and over.
  bool PutLoop() {
    static const GifByteType application[] = "NETSCAPE2.0";
    static const GifByteType loop[] = {1, 0, 0};
    return Check(EGifPutExtensionLeader(gif_, APPLICATION_EXT_FUNC_CODE) == GIF_OK &&
                 EGifPutExtensionBlock(gif_, 11, application) == GIF_OK &&
                 EGifPutExtensionBlock(gif_, 3, loop) == GIF_OK &&
                 EGifPutExtensionTrailer(gif_) == GIF_OK);
  }

  const ScaleMap& MapFor(const IndexedPicture& picture) {
    ScaleMap& map = picture.width == ScreenWidth ? graphicsMap_ : textMap_;
    if (map.sourceWidth != picture.width)
      map = MakeScaleMap(picture.width, picture.height, width_, height_);
    return map;
  }

  static Rect Whole(const IndexedPicture& picture) { return {0, 0, picture.width, picture.height}; }

  // Where `next` looks different from `before`: all of it after a change of mode.
  static Rect ChangeFrom(const IndexedPicture& before, const IndexedPicture& next) {
    return before.width == next.width ? ChangedRect(before, next) : Whole(next);
  }

  // The pending frame shows `source` of `picture` from `start` (hundredths) on.
  void StartPending(const IndexedPicture& picture, const Rect& source, uint64_t start) {
    const ScaleMap& map = MapFor(picture);
    int right = 0, bottom = 0;
    OutputSpan(source.left, source.left + source.width, picture.width, width_, pending_.left,
               right);
    OutputSpan(source.top, source.top + source.height, picture.height, height_, pending_.top,
               bottom);
    pending_.width = right - pending_.left;
    pending_.height = bottom - pending_.top;
    pendingPixels_.resize(static_cast<size_t>(pending_.width * pending_.height));
    for (int y = 0; y < pending_.height; ++y) {
      const uint8_t* from =
          picture.pixels.data() +
          static_cast<size_t>(map.rows[static_cast<size_t>(pending_.top + y)] * picture.width);
      uint8_t* to = pendingPixels_.data() + static_cast<size_t>(y * pending_.width);
      for (int x = 0; x < pending_.width; ++x)
        to[x] = from[map.columns[static_cast<size_t>(pending_.left + x)]];
    }
    pendingPalette_ = picture.palette;
    pendingStart_ = start;
  }

  // Writes the pending frame, shown until `until` (hundredths, at least MinGifDelay after its
  // start).
  bool FlushPending(uint64_t until) {
    uint64_t delay = until - pendingStart_;
    while (delay > MaxGifDelay) {
      const uint64_t part = std::min(MaxGifDelay, delay - MinGifDelay);
      if (!PutFrame(part)) return false;
      delay -= part;
      // The rest of the stay is a one-pixel frame that repeats what is there.
      pendingPixels_.resize(1);
      pending_.width = pending_.height = 1;
    }
    return PutFrame(delay);
  }

  bool PutFrame(uint64_t delay) {
    GraphicsControlBlock control{};
    control.DisposalMode = DISPOSE_DO_NOT;
    control.UserInputFlag = false;
    control.DelayTime = static_cast<int>(delay);
    control.TransparentColor = NO_TRANSPARENT_COLOR;
    GifByteType extension[4];
    EGifGCBToExtension(&control, extension);
    ColorMapObject* map =
        SameColours(pendingPalette_, global_) ? nullptr : MakeColourMap(pendingPalette_);
    bool ok = Check(EGifPutExtension(gif_, GRAPHICS_EXT_FUNC_CODE, 4, extension) == GIF_OK &&
                    EGifPutImageDesc(gif_, pending_.left, pending_.top, pending_.width,
                                     pending_.height, false, map) == GIF_OK);
    GifFreeMapObject(map);
    // giflib keeps a copy of the frame's colour table, and giflib 5.2.1 forgets that copy
    // without freeing it when the next frame has none. The copy is only needed while the
    // image descriptor is written, so it is freed here, whatever giflib would do with it.
    if (gif_->Image.ColorMap != nullptr) {
      GifFreeMapObject(gif_->Image.ColorMap);
      gif_->Image.ColorMap = nullptr;
    }
    for (int y = 0; ok && y < pending_.height; ++y) {
      ok = Check(EGifPutLine(gif_, pendingPixels_.data() + static_cast<size_t>(y * pending_.width),
                             pending_.width) == GIF_OK);
    }
    return ok;
  }

  GifFileType* gif_ = nullptr;
  std::string error_;
  Palette global_{};
  IndexedPicture written_;  // what the frames written so far leave on the canvas
  IndexedPicture shown_;    // what the pending frame leaves: the latest picture that changed
  int width_ = GifWidth;
  int height_ = GifHeight;
  ScaleMap graphicsMap_;
  ScaleMap textMap_;
  Rect pending_;
  std::vector<uint8_t> pendingPixels_;
  Palette pendingPalette_{};
  uint64_t pendingStart_ = 0;  // hundredths
};

}  // namespace

std::unique_ptr<Recorder> OpenGifRecorder(const RecordingOptions& options,
                                          std::unique_ptr<PendingFile> file, std::string& error) {
  int code = 0;
  const int fd = file->ReleaseFd();
  GifFileType* gif = EGifOpenFileHandle(fd, &code);
  if (gif == nullptr) {
    ::close(fd);
    error = "cannot write " + Quoted(options.path) + ": " + ErrorText(code);
    return nullptr;
  }
  EGifSetGifVersion(gif, true);
  return std::make_unique<GifRecorder>(options, std::move(file), gif);
}

}  // namespace pc
