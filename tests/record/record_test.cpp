// Recordings and screenshots, checked against the pictures the capture keeps of the same run:
// the GIF is decoded with giflib, videos are read back with ffprobe and ffmpeg.
#include <gif_lib.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "platform/core/headless_run.h"
#include "platform/png/png_codec.h"
#include "record/recorder.h"
#include "record/screenshot.h"
#include "record_subject.h"
#include "run_command.h"
#include "temp_folder.h"

namespace {

namespace fs = std::filesystem;

// A recording goes on after the program's exit, holding the last screen. This counts retraces;
// with --record-every above 1 there are fewer pictures.
constexpr uint64_t HeldPictures = SubjectRetraces + pc::ExitHoldRetraces;

using Outcome = test_support::CommandOutcome;

Outcome RunShell(const std::string& command) {
  return test_support::RunCommand(command);
}

// A given path replaces PATH for this one command only, which lets a test decide which ffmpeg, if
// any, the program finds.
Outcome RunSubject(const std::string& arguments, const std::string& path = "") {
  return RunShell((path.empty() ? "" : "PATH=" + path + " ") + SUBJECT_PATH + " --headless " +
                  arguments);
}

// Equality compares the size as well as the bytes, so 2x3 and 3x2 pictures with the same bytes
// differ.
struct RgbImage {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgb;  // 3 bytes a pixel
  bool operator==(const RgbImage&) const = default;
};

struct Png {
  RgbImage image;
  bool indexed = false;
  uint32_t perUnitX = 0;
  uint32_t perUnitY = 0;
};

// An unreadable file gives an empty 0x0 picture instead of stopping the test, so the caller's own
// comparison is what fails. A PNG without a pixel shape reports 0 and 0.
Png ReadPng(const fs::path& path) {
  std::string error;
  std::optional<png_codec::Decoded> read =
      png_codec::ReadFile(path.string(), png_codec::ReadAs::Rgb, error);
  if (!read) return Png{};
  const png_codec::PixelShape shape = read->shape.value_or(png_codec::PixelShape{0, 0});
  return {{read->width, read->height, std::move(read->pixels)},
          read->indexed,
          shape.perUnitX,
          shape.perUnitY};
}

// Nearest-neighbour: output (X, Y) shows source (X * w / width, Y * h / height).
RgbImage Scaled(const RgbImage& in, int width, int height) {
  RgbImage out{width, height, std::vector<uint8_t>(static_cast<size_t>(width * height * 3))};
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      // The division rounds down: from 320 to 640 columns, output 0 and 1 both show source 0, and
      // output 639 shows 639 * 320 / 640 = 319, so the source is never overrun.
      const int sx = x * in.width / width, sy = y * in.height / height;
      for (int c = 0; c < 3; ++c)
        out.rgb[static_cast<size_t>((y * width + x) * 3 + c)] =
            in.rgb[static_cast<size_t>((sy * in.width + sx) * 3 + c)];
    }
  }
  return out;
}

// Capture files are numbered from 1 with six digits, so retrace 21 is in 000021.png.
RgbImage Capture(const fs::path& dir, uint64_t file) {
  char name[32];
  std::snprintf(name, sizeof name, "%06llu.png", static_cast<unsigned long long>(file));
  return ReadPng(dir / name).image;
}

// The capture's picture for `retrace` of the recording, or nothing during the hold when the
// blinking differs from the picture kept at exit.
bool CapturedPicture(const fs::path& dir, uint64_t retrace, RgbImage& out) {
  // Each retrace up to the 73rd has a file of its own.
  if (retrace <= SubjectRetraces) {
    out = Capture(dir, retrace);
    return true;
  }
  // For the whole hold the capture has a single picture, file 74. It stands for a later retrace
  // only if the cursor and the blinking are in the same phase as at retrace 73; in the other
  // phases there is nothing to compare with.
  if (pc::CursorVisible(retrace) != pc::CursorVisible(SubjectRetraces) ||
      pc::BlinkOn(retrace) != pc::BlinkOn(SubjectRetraces))
    return false;
  out = Capture(dir, SubjectRetraces + 1);
  return true;
}

struct GifFrame {
  uint64_t start = 0;  // hundredths of a second
  RgbImage canvas;     // the whole picture once this frame is drawn
  bool localColours = false;
  bool wholeCanvas = false;
};

// Replays the GIF as a player would and keeps a full copy of the canvas after each frame, with the
// time at which it appears. The total is the sum of all delays. A file that cannot be opened or
// decoded gives no frames and a total of 0, so callers must check for an empty result first.
std::vector<GifFrame> DecodeGif(const fs::path& path, uint64_t& total) {
  int error = 0;
  GifFileType* gif = DGifOpenFileName(path.c_str(), &error);
  std::vector<GifFrame> frames;
  total = 0;
  if (gif == nullptr) return frames;
  if (DGifSlurp(gif) == GIF_OK) {
    RgbImage canvas{gif->SWidth, gif->SHeight,
                    std::vector<uint8_t>(static_cast<size_t>(gif->SWidth * gif->SHeight * 3))};
    for (int i = 0; i < gif->ImageCount; ++i) {
      const SavedImage& image = gif->SavedImages[i];
      const GifImageDesc& desc = image.ImageDesc;
      // A frame's own colour table takes precedence over the one shared by the whole file.
      const ColorMapObject* map = desc.ColorMap != nullptr ? desc.ColorMap : gif->SColorMap;
      for (int y = 0; y < desc.Height; ++y) {
        for (int x = 0; x < desc.Width; ++x) {
          const GifColorType c = map->Colors[image.RasterBits[y * desc.Width + x]];
          // A frame may cover only part of the screen, so its pixels are moved by its left and top
          // edge; the rest of the canvas keeps what earlier frames drew.
          uint8_t* to = canvas.rgb.data() + ((desc.Top + y) * canvas.width + desc.Left + x) * 3;
          to[0] = c.Red, to[1] = c.Green, to[2] = c.Blue;
        }
      }
      GraphicsControlBlock control{};
      DGifSavedExtensionToGCB(gif, i, &control);
      // The canvas is carried over from frame to frame, which is right only for this disposal
      // mode. With any other, the loop would have to restore the area before drawing the next
      // frame.
      EXPECT_EQ(control.DisposalMode, DISPOSE_DO_NOT);
      // The total is still without this frame's delay here, so it is the frame's start; adding the
      // delay first would shift every frame by one.
      frames.push_back({total, canvas, desc.ColorMap != nullptr,
                        desc.Width == gif->SWidth && desc.Height == gif->SHeight});
      total += static_cast<uint64_t>(control.DelayTime);
    }
  }
  DGifCloseFile(gif, &error);
  return frames;
}

TEST(Recording, TheGifShowsEveryCapturedPictureOnTheMachinesTimeline) {
  for (const int every : {1, 3}) {
    const test_support::TempFolder dir("record-gif");
    const fs::path gifPath = dir / "run.gif";
    const Outcome outcome =
        RunSubject("--record " + gifPath.string() + " --record-every " + std::to_string(every) +
                   " --capture " + (dir / "capture").string());
    ASSERT_EQ(outcome.exitCode, 0) << outcome.err;
    // The recorder's working file must be gone once the run has succeeded.
    EXPECT_FALSE(fs::exists(gifPath.string() + ".part"));

    uint64_t total = 0;
    const std::vector<GifFrame> frames = DecodeGif(gifPath, total);
    ASSERT_FALSE(frames.empty()) << every;
    // Pictures of `every` retraces each until the hold ends, timed to the hundredth.
    const auto step = static_cast<uint64_t>(every);
    // Rounds up, so retraces left over at the end still get a picture: 10 retraces at every 3
    // would make (10 + 2) / 3 = 4.
    const uint64_t pictures = (HeldPictures + step - 1) / step;
    EXPECT_EQ(total, pc::CentisecondsAt(pictures * step)) << every;
    // Checked against the real rate as well: half a hundredth over the whole run means that the
    // rounding of single delays must not add up.
    EXPECT_NEAR(static_cast<double>(total), pictures * step * 100.0 / pc::RetraceHz, 0.5);

    // No frame is shorter than every player honours (two hundredths).
    for (size_t i = 0; i < frames.size(); ++i) {
      // The last frame has no successor, so it ends with the GIF.
      const uint64_t end = i + 1 < frames.size() ? frames[i + 1].start : total;
      EXPECT_GE(end - frames[i].start, 2u) << "every " << every << ", frame " << i;
    }
    // At the start of every sampled retrace the GIF shows that retrace's picture, scaled, or
    // the next one where they came too close together for a frame each.
    size_t shown = 0;
    // The frame shown is the last one that starts at or before the picture's time. It only ever
    // moves forward, since the times grow with the picture number.
    for (uint64_t picture = 0; picture < pictures; ++picture) {
      const uint64_t at = pc::CentisecondsAt(picture * step);
      while (shown + 1 < frames.size() && frames[shown + 1].start <= at) ++shown;
      bool matched = false;
      bool known = true;  // not during the hold where the blinking differs
      // Retraces are about 1.43 hundredths apart, so at every 1 some pictures start only one
      // hundredth after the last and cannot both have a frame. The next picture is then accepted
      // too, but only if it starts less than two hundredths later. At every 3 they are over four
      // apart, and only the picture itself counts.
      for (uint64_t candidate = picture; candidate < std::min(picture + 2, pictures); ++candidate) {
        if (candidate > picture && pc::CentisecondsAt(candidate * step) >= at + 2) break;
        RgbImage captured;
        // Pictures count from 0 and retraces from 1: at every 3, picture 2 is retrace 7. One
        // candidate that the capture cannot vouch for drops the check for this picture altogether.
        known = known && CapturedPicture(dir / "capture", 1 + candidate * step, captured);
        matched = matched || (known && frames[shown].canvas == Scaled(captured, 640, 480));
      }
      if (known) {
        ASSERT_TRUE(matched) << "every " << every << ", picture " << picture;
      }
    }
    // Unchanged pictures were merged, the moving box drawn as small frames and the fade
    // through local colour tables.
    EXPECT_LT(frames.size(), pictures - SubjectStill / step);
    size_t partial = 0, local = 0;
    // At every 1 this asks for 39 partial frames, one less than the moves because the first
    // picture has to fill the canvas; at every 3 it asks for 12. The fade changes no pixel's
    // index, only the DAC, so each of its pictures needs new colours: 21 local tables, or 7 at
    // every 3.
    for (const GifFrame& frame : frames) partial += !frame.wholeCanvas, local += frame.localColours;
    EXPECT_GE(partial, SubjectMoves / step - 1);
    EXPECT_GE(local, SubjectFadeSteps / step);
  }
}

bool OnPath(const std::string& program) {
  return RunShell("command -v " + program + " >/dev/null").exitCode == 0;
}

// What ffprobe says of the video stream, counting the frames by decoding them.
std::map<std::string, std::string> Probe(const fs::path& video) {
  // Returns ffprobe's name=value lines as a map, split at the first equals sign. If ffprobe fails
  // the map is empty, and the callers' lookups then give empty strings that match none of the
  // expected values.
  const Outcome o = RunShell(
      "ffprobe -v error -count_frames -select_streams v:0 -show_entries "
      "stream=nb_read_frames,codec_name,width,height,display_aspect_ratio,r_frame_rate -of "
      "default=noprint_wrappers=1 " +
      video.string());
  std::map<std::string, std::string> fields;
  std::istringstream lines(o.out);
  for (std::string line; std::getline(lines, line);) {
    const size_t equals = line.find('=');
    if (equals != std::string::npos) fields[line.substr(0, equals)] = line.substr(equals + 1);
  }
  return fields;
}

// One decoded frame of a video as 8-bit RGB.
RgbImage VideoFrame(const fs::path& video, uint64_t index, int width, int height) {
  // The index counts from 0. The comma inside eq() reaches ffmpeg with a backslash before it,
  // since a bare one would end the filter; the single quotes keep the shell from taking the
  // backslash away.
  const Outcome o = RunShell("ffmpeg -v error -i " + video.string() + " -vf 'select=eq(n\\," +
                             std::to_string(index) + ")' -frames:v 1 -f rawvideo -pix_fmt rgb24 -");
  // The size is the caller's claim, not read from the video. A frame of another size still fails
  // the comparison, because its byte count differs.
  return {width, height, std::vector<uint8_t>(o.out.begin(), o.out.end())};
}

// Turns a fraction such as 125875/3592 into about 35.04. Without the separator it returns 0, so a
// missing rate fails the check instead of making stod throw.
double Ratio(const std::string& text, char separator) {
  const size_t at = text.find(separator);
  if (at == std::string::npos) return 0;
  return std::stod(text.substr(0, at)) / std::stod(text.substr(at + 1));
}

TEST(Recording, VideosHaveEveryPictureAtTheRetraceRate) {
  if (!OnPath("ffmpeg") || !OnPath("ffprobe")) GTEST_SKIP() << "ffmpeg is not installed";
  struct Case {
    const char* extension;
    int every;
    const char* codec;
    bool exactRate;    // the container keeps the rate exactly (Matroska counts milliseconds)
    const char* size;  // --record-size, or "" for the format's own
    int width, height;
  };
  for (const Case c :
       {Case{"mp4", 2, "h264", true, "", 640, 400}, Case{"mkv", 1, "h264", false, "", 640, 400},
        Case{"mkv", 1, "h264", false, "800x600", 800, 600},
        Case{"webm", 1, "vp9", false, "", 960, 600}}) {
    const std::string name = std::string(c.extension) + " " + c.size;
    const test_support::TempFolder dir("record-video");
    const fs::path video = dir / (std::string("run.") + c.extension);
    const Outcome outcome =
        RunSubject("--record " + video.string() + " --record-every " + std::to_string(c.every) +
                   " --capture " + (dir / "capture").string() +
                   (*c.size ? std::string(" --record-size ") + c.size : std::string()));
    ASSERT_EQ(outcome.exitCode, 0) << name << ": " << outcome.err;
    const auto step = static_cast<uint64_t>(c.every);
    auto probe = Probe(video);
    // No picture may be dropped or merged here, unlike in the GIF: even the still stretch and the
    // hold have a frame for each sampled retrace.
    EXPECT_EQ(probe["nb_read_frames"], std::to_string((HeldPictures + step - 1) / step)) << name;
    EXPECT_EQ(probe["codec_name"], c.codec);
    EXPECT_EQ(probe["width"] + "x" + probe["height"],
              std::to_string(c.width) + "x" + std::to_string(c.height));
    // Shown at exactly 4:3 whatever the size (WebM keeps its display size in whole pixels,
    // hence its 960x600).
    EXPECT_EQ(probe["display_aspect_ratio"], "4:3") << name;
    const std::string rate = probe["r_frame_rate"];
    if (c.exactRate) {
      EXPECT_EQ(rate, "125875/3592");  // 25,175,000 / (359,200 * 2), lowest terms
    }
    EXPECT_NEAR(Ratio(rate, '/'), pc::RetraceHz / c.every, 1e-3) << rate;
    if (std::string(c.extension) == "mkv") {  // lossless: the frames are the pictures, scaled
      // One picture from the start, one while the box moves and one 31 retraces into the hold.
      // That last one must fall where the cursor and the blinking match retrace 73, or
      // CapturedPicture returns false and the test stops. Both mkv cases record every retrace, so
      // the frame index is the retrace less one.
      for (const uint64_t retrace : {uint64_t{1}, uint64_t{21}, SubjectRetraces + 31}) {
        RgbImage captured;
        ASSERT_TRUE(CapturedPicture(dir / "capture", retrace, captured));
        EXPECT_TRUE(VideoFrame(video, retrace - 1, c.width, c.height) ==
                    Scaled(captured, c.width, c.height))
            << name << ", retrace " << retrace;
      }
    }
  }
}

TEST(Recording, WithoutAWorkingFfmpegTheRunFailsAndLeavesNoFile) {
  const test_support::TempFolder dir("record-no-ffmpeg");
  const fs::path fake = dir / "failing";
  fs::create_directories(fake);
  std::ofstream(fake / "ffmpeg") << "#!/bin/sh\n"
                                    "for last; do :; done\n"
                                    "/bin/cat > /dev/null; echo half > \"$last\"\n"
                                    "echo 'Unknown encoder' >&2; exit 1\n";
  fs::permissions(fake / "ffmpeg", fs::perms::owner_all);
  // In the first folder no ffmpeg can be started at all; in the second it starts and fails after
  // taking the pictures. Both must end alike: exit code 1, one line that names ffmpeg, and neither
  // the video nor its .part file left behind.
  for (const fs::path& path : {dir / "empty", fake}) {
    fs::create_directories(path);
    const fs::path video = dir / "run.mp4";
    const Outcome outcome = RunSubject("--record " + video.string(), path.string());
    EXPECT_EQ(outcome.exitCode, 1) << path;
    EXPECT_NE(outcome.err.find("ffmpeg"), std::string::npos) << outcome.err;
    EXPECT_EQ(std::count(outcome.err.begin(), outcome.err.end(), '\n'), 1) << outcome.err;
    EXPECT_FALSE(fs::exists(video)) << path;
    EXPECT_FALSE(fs::exists(video.string() + ".part")) << path;
  }
}

TEST(Recording, AFileThatCannotBeWrittenFailsBeforeTheRun) {
  const test_support::TempFolder dir("record-bad-file");
  struct Case {
    std::string file;
    int exitCode;
  };
  // A .gif name that cannot be created gives 1, while a folder or an .avi name is turned down with
  // 2.
  for (const Case& c : {Case{"/proc/no-such-folder/run.gif", 1}, Case{dir.string(), 2},
                        Case{(dir / "run.avi").string(), 2}}) {
    const Outcome outcome = RunSubject("--record " + c.file);
    EXPECT_EQ(outcome.exitCode, c.exitCode) << c.file;
    EXPECT_EQ(std::count(outcome.err.begin(), outcome.err.end(), '\n'), 1) << outcome.err;
    // SubjectMain prints a line just before it exits, so empty output shows that the program was
    // not started.
    EXPECT_EQ(outcome.out, "") << c.file;  // nothing ran
  }
  // Here the name ends in .gif but belongs to a folder, so it fails with 1 like the file that
  // cannot be created, not with 2 like the plain folder above.
  fs::create_directories(dir / "folder.gif");
  const Outcome outcome = RunSubject("--record " + (dir / "folder.gif").string());
  EXPECT_EQ(outcome.exitCode, 1) << outcome.err;
  EXPECT_EQ(outcome.out, "");
}

TEST(Screenshot, GraphicsAt1600x1200AndTheTextScreenWithItsPixelShape) {
  pc::DisplayState graphics;
  pc::HeadlessRun run;
  // Copies the display in the middle of the run, while the box is moving in graphics mode; after
  // the run only the final text screen is left in the result.
  run.onRetrace = [&](const pc::DisplayState& display, uint64_t retrace) {
    if (retrace == 10) graphics = display;
  };
  const pc::RunResult result = pc::RunHeadless(&SubjectMain, run);
  ASSERT_EQ(result.exitCode, 0);

  const test_support::TempFolder dir("record-shots");
  struct Case {
    const pc::DisplayState* display;
    uint64_t retrace;
    int width, height;
    uint32_t perUnitX, perUnitY;  // square pixels: every viewer shows both at 4:3
  };
  for (const Case& c : {Case{&graphics, 10, 1600, 1200, 1, 1},
                        Case{&result.finalDisplay, result.retraces, 1600, 1200, 1, 1}}) {
    std::string saved, error;
    ASSERT_TRUE(pc::SaveScreenshot(*c.display, c.retrace, dir.string(), "subject", saved, error))
        << error;
    const Png png = ReadPng(saved);
    EXPECT_TRUE(png.indexed);
    EXPECT_EQ(png.image.width, c.width);
    EXPECT_EQ(png.image.height, c.height);
    EXPECT_EQ(png.perUnitX, c.perUnitX);
    EXPECT_EQ(png.perUnitY, c.perUnitY);
    // The shown width is the pixel width divided by the pixels per unit, and likewise for the
    // height: 1600 / 1 to 1200 / 1 is 4:3.
    EXPECT_DOUBLE_EQ(double(c.width) * c.perUnitY / (double(c.height) * c.perUnitX), 4.0 / 3.0);
    // The picture the monitor showed, each pixel widened to 8 bits and repeated.
    pc::IndexedPicture picture;
    pc::RenderPicture(*c.display, c.retrace, picture);
    RgbImage expected{picture.width, picture.height, {}};
    for (const uint8_t index : picture.pixels) {
      const Colour colour = picture.palette[index];
      // DAC levels have 6 bits. Repeating the top two bits at the bottom spreads them over the
      // full range: 63 becomes 252 + 3 = 255, 42 becomes 168 + 2 = 170, and 0 stays 0.
      for (const uint8_t v : {colour.red, colour.green, colour.blue})
        expected.rgb.push_back(static_cast<uint8_t>((v << 2) | (v >> 4)));
    }
    EXPECT_TRUE(png.image == Scaled(expected, c.width, c.height)) << saved;
  }
  // Later shots take the next free number.
  std::string saved, error;
  // The loop above saved two shots in this folder, so this one must be number 3 and leave the
  // second as it was.
  ASSERT_TRUE(pc::SaveScreenshot(graphics, 10, dir.string(), "subject", saved, error));
  EXPECT_EQ(fs::path(saved).filename(), "subject-0003.png");
  EXPECT_EQ(ReadPng(dir / "subject-0002.png").image.width, 1600);
}

TEST(Screenshot, FromTheCommandLineDuringTheRunAndAfterItsEnd) {
  const test_support::TempFolder dir("record-shot-option");
  // The shots are saved in the current folder, hence the cd. The program shows only 73 retraces
  // before it exits, so r5000 asks for the screen it left behind.
  const Outcome outcome = RunShell("cd " + dir.string() + " && " + SUBJECT_PATH +
                                   " --headless --screenshot r10 --screenshot r5000");
  ASSERT_EQ(outcome.exitCode, 0) << outcome.err;
  EXPECT_EQ(outcome.err,
            "record_subject: saved record_subject-0001.png (retrace 10)\n"
            "record_subject: saved record_subject-0002.png (retrace 5000)\n");
  EXPECT_EQ(ReadPng(dir / "record_subject-0001.png").image.width, 1600);
  EXPECT_EQ(ReadPng(dir / "record_subject-0002.png").image.width, 1600);  // the text left
  // A retrace needs its r; the bare number is refused with the same code as a bad recording name.
  EXPECT_EQ(RunSubject("--screenshot 10").exitCode, 2);
}

}  // namespace
