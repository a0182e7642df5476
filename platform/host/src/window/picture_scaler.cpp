/*
 * Scales a palette picture in two passes. Source rows are first turned into colours and stretched
 * to the output width in wideRows_; each output row is then copied from one of these or blended
 * from two. The taps of AxisTaps say which source pixels each position takes, and are rebuilt only
 * when a size or the scaling changes. The last pixels and palette are kept so that a later call
 * can confine itself to changed columns, which relies on the caller's buffer still holding the
 * previous result.
 */
#include "window/picture_scaler.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <type_traits>
#include <utility>

#include "platform/core/picture_changes.h"
#include "window/pixels.h"

namespace pc::window {
namespace {

// Two rows mixed byte by byte, `second` weighing `weight` / 256. Plain bytes in blocks of 16
// are what compilers turn into vector instructions, even at -O2.
void BlendRows(const uint8_t* __restrict first, const uint8_t* __restrict second, uint32_t weight,
               uint8_t* __restrict out, size_t bytes) {
  // The two weights add up to 256, so equal bytes come out unchanged: 255 * 256 >> 8 is 255.
  const auto keep = static_cast<uint16_t>(256 - weight);
  const auto take = static_cast<uint16_t>(weight);
  size_t i = 0;
  for (; i + 16 <= bytes; i += 16) {
    for (size_t j = i; j < i + 16; ++j) {
      out[j] = static_cast<uint8_t>((first[j] * keep + second[j] * take) >> 8);
    }
  }
  for (; i < bytes; ++i) out[i] = static_cast<uint8_t>((first[i] * keep + second[i] * take) >> 8);
}

}  // namespace

std::vector<Tap> AxisTaps(int source, int output, Scaling scaling) {
  std::vector<Tap> taps(static_cast<size_t>(std::max(output, 0)));
  // An empty source still gets one default tap for each output position.
  if (source <= 0) return taps;
  if (scaling == Scaling::Nearest) {
    for (int i = 0; i < output; ++i) {
      // The centre (i + 0.5) * source / output in whole numbers: from 320 to 640, i = 3 gives 7 *
      // 320 / 1280 = 1. The result stays below source.
      const auto first = static_cast<int>((2 * int64_t{i} + 1) * source / (2 * int64_t{output}));
      taps[static_cast<size_t>(i)] = {first, first, 0};
    }
    return taps;
  }
  // From 320 to 800 the sharp factor is 2, so 640 enlarged pixels are filtered to 800. When
  // shrinking, the factor stays 1.
  const int64_t factor = scaling == Scaling::Linear ? 1 : std::max(1, output / source);
  const int64_t enlarged = source * factor;
  for (int i = 0; i < output; ++i) {
    // The centre of output pixel i in enlarged pixels, less half a pixel, in 1/256ths.
    const int64_t position = ((2 * int64_t{i} + 1) * enlarged * 128) / output - 128;
    Tap& tap = taps[static_cast<size_t>(i)];
    if (position <= 0) continue;  // left of the first centre: the first pixel alone
    const int64_t left = position / 256;
    // The last enlarged pixel has no right neighbour to blend with, so the last source pixel
    // stands alone.
    if (left >= enlarged - 1) {
      tap.first = tap.second = source - 1;
      continue;
    }
    // From 320 to 800, i = 2 has position 384, so left is 1: enlarged pixels 1 and 2 belong to
    // source pixels 0 and 1, weight 128. For i = 1 both neighbours lie in source pixel 0 and
    // nothing is blended.
    tap.first = static_cast<int>(left / factor);
    tap.second = static_cast<int>((left + 1) / factor);
    tap.weight = tap.first == tap.second ? 0 : static_cast<uint32_t>(position % 256);
    // Scale also looks at second to see whether an output row changed; a row that weighs nothing
    // must not cause a rewrite.
    if (tap.weight == 0) tap.second = tap.first;
  }
  return taps;
}

void PictureScaler::ScaleAcross(const uint8_t* in,
                                const std::array<uint32_t, PaletteEntries>& colours, uint32_t* wide,
                                size_t left, size_t right) {
  // Also keeps right - 1 below from wrapping round at zero.
  if (left >= right) return;
  // The source pixels the output columns [left, right) take.
  const size_t sourceFirst = columnFirst_[left];
  // The last column may blend the pixel after its first one, hence + 2 for an exclusive end, held
  // to the row's length.
  const size_t sourceEnd = std::min<size_t>(columnFirst_[right - 1] + 2u, rowColours_.size());
  for (size_t x = sourceFirst; x < sourceEnd; ++x) rowColours_[x] = colours[in[x]];
  const uint32_t* row = rowColours_.data();
  const size_t width = columnFirst_.size();
  if (!columnsBlend_ && width % rowColours_.size() == 0) {
    // Whole factors across: every source pixel becomes `factor` equal ones (the span begins
    // and ends on whole source pixels).
    const size_t factor = width / rowColours_.size();
    uint32_t* to = wide + left;
    const uint32_t* from = rowColours_.data() + left / factor;
    // Rounded up to a whole source pixel: with factor 3, output columns [3, 9) take source pixels
    // [1, 3).
    const uint32_t* end = rowColours_.data() + (right + factor - 1) / factor;
    // The integral constants make the count known at compile time, so that the inner loop can be
    // unrolled for the common factors.
    auto repeat = [&](auto times) {
      for (; from != end; ++from) {
        for (size_t i = 0; i < times; ++i) *to++ = *from;
      }
    };
    switch (factor) {
      case 1:
        repeat(std::integral_constant<size_t, 1>{});
        break;
      case 2:
        repeat(std::integral_constant<size_t, 2>{});
        break;
      case 3:
        repeat(std::integral_constant<size_t, 3>{});
        break;
      case 4:
        repeat(std::integral_constant<size_t, 4>{});
        break;
      case 5:
        repeat(std::integral_constant<size_t, 5>{});
        break;
      default:
        repeat(factor);
        break;
    }
    return;
  }
  for (size_t x = left; x < right; ++x) {
    const uint32_t* pixel = row + columnFirst_[x];
    const uint32_t weight = columnWeight_[x];
    // pixel[1] is read only for a nonzero weight, and AxisTaps gives one only where a next source
    // pixel exists.
    wide[x] = weight == 0 ? pixel[0] : Blend(pixel[0], pixel[1], weight);
  }
}

ColumnSpan PictureScaler::OutputColumns(int first, int end) const {
  // Output column x takes source columns columnFirst_[x] and, blending, the next one.
  const auto lower = static_cast<uint16_t>(columnsBlend_ ? std::max(first - 1, 0) : first);
  // columnFirst_ never decreases, so it can be searched by halves. From 320 to 800, source columns
  // [1, 2) give [0, 6): output column 2 blends pixels 0 and 1, so the search starts one source
  // pixel early, and columns 0 and 1 are redrawn with it unchanged.
  const auto left = std::lower_bound(columnFirst_.begin(), columnFirst_.end(), lower);
  const auto right = std::lower_bound(left, columnFirst_.end(), static_cast<uint16_t>(end));
  return {static_cast<int>(left - columnFirst_.begin()),
          static_cast<int>(right - columnFirst_.begin())};
}

// The returned list is a member that the next call overwrites.
const std::vector<RowSpan>& PictureScaler::Scale(const IndexedPicture& picture, Size size,
                                                 uint32_t* out, int pitchPixels, bool whole,
                                                 Scaling scaling) {
  const Size pictureSize{picture.width, picture.height};
  if (!(pictureSize == picture_) || !(size == size_) || scaling != scaling_) {
    picture_ = pictureSize;
    size_ = size;
    scaling_ = scaling;
    columnFirst_.clear();
    columnWeight_.clear();
    columnsBlend_ = false;
    for (const Tap& tap : AxisTaps(picture.width, size.width, scaling)) {
      columnFirst_.push_back(static_cast<uint16_t>(tap.first));
      columnWeight_.push_back(static_cast<uint16_t>(tap.weight));
      columnsBlend_ = columnsBlend_ || tap.weight != 0;
    }
    rowColours_.assign(static_cast<size_t>(picture.width), 0);
    rows_ = AxisTaps(picture.height, size.height, scaling);
    wideRows_.assign(static_cast<size_t>(picture.height) * static_cast<size_t>(size.width), 0);
    // wideRows_ was just cleared, so every source row has to be scaled again.
    whole = true;
  }
  const auto pictureWidth = static_cast<size_t>(picture.width);
  const auto width = static_cast<size_t>(size.width);
  // The sizes are compared first because ChangedColumns reads both pixel buffers. A new palette
  // can recolour pixels whose indices stayed the same, so it forces a whole redraw too.
  if (lastPixels_.size() != picture.pixels.size() ||
      !std::equal(lastPalette_.bytes(), lastPalette_.bytes() + PaletteBytes,
                  picture.palette.bytes())) {
    whole = true;
  }

  // Per source row, the output columns that show its changed pixels (none: unchanged).
  const std::array<uint32_t, PaletteEntries> colours = ColourTable(picture.palette);
  changed_.assign(static_cast<size_t>(picture.height), ColumnSpan{});
  for (int y = 0; y < picture.height; ++y) {
    const uint8_t* in = picture.pixels.data() + static_cast<size_t>(y) * pictureWidth;
    ColumnSpan& span = changed_[static_cast<size_t>(y)];
    if (whole) {
      span = {0, size.width};
    } else {
      const ColumnRange columns =
          ChangedColumns(in, lastPixels_.data() + (in - picture.pixels.data()), pictureWidth);
      // The span stays empty, and the row in wideRows_ from an earlier call remains valid.
      if (columns.empty()) continue;
      span = OutputColumns(columns.first, columns.end);
    }
    ScaleAcross(in, colours, wideRows_.data() + static_cast<size_t>(y) * width,
                static_cast<size_t>(span.left), static_cast<size_t>(span.right));
  }
  // Replaced only now, after every row has been compared with the old pixels.
  lastPixels_ = picture.pixels;
  lastPalette_ = picture.palette;

  written_.clear();
  for (int y = 0; y < size.height; ++y) {
    const Tap& tap = rows_[static_cast<size_t>(y)];
    const ColumnSpan& a = changed_[static_cast<size_t>(tap.first)];
    const ColumnSpan& b = changed_[static_cast<size_t>(tap.second)];
    // Neither source row changed, so this output row is left as the buffer has it.
    if (a.left >= a.right && b.left >= b.right) continue;
    // An empty span usually starts at 0 and would drag the minimum to the left edge, so only spans
    // with columns count here.
    const int left = a.left >= a.right   ? b.left
                     : b.left >= b.right ? a.left
                                         : std::min(a.left, b.left);
    const int right = std::max(a.right, b.right);
    // Rows that change in the same columns make one run.
    if (!written_.empty() && written_.back().end == y && written_.back().left == left &&
        written_.back().right == right) {
      written_.back().end = y + 1;
    } else {
      written_.push_back({y, y + 1, left, right});
    }
    uint32_t* row = out + static_cast<std::ptrdiff_t>(y) * pitchPixels + left;
    // wideRows_ keeps full rows between calls, so the joined columns can be read even where just
    // one of the two source rows changed.
    const uint32_t* first = wideRows_.data() + static_cast<size_t>(tap.first) * width + left;
    const auto count = static_cast<size_t>(right - left);
    if (tap.weight == 0) {
      std::memcpy(row, first, count * sizeof(uint32_t));
      continue;
    }
    const uint32_t* second = wideRows_.data() + static_cast<size_t>(tap.second) * width + left;
    BlendRows(reinterpret_cast<const uint8_t*>(first), reinterpret_cast<const uint8_t*>(second),
              tap.weight, reinterpret_cast<uint8_t*>(row), count * sizeof(uint32_t));
  }
  return written_;
}

}  // namespace pc::window
