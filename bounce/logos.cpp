#include "logos.h"

#include "bounce_state.h"
#include "bounce_table.h"
#include "logo_stores.h"
#include "platform/types.h"

namespace {

// The logos' rows lie in 5..135, so the image always falls inside the buffer.
void DrawLogo(LogoStores storeImage, uint16_t originColumn, uint16_t index) {
  const uint16_t row = bounceTable[index];
  storeImage(backBuffer.pixels + row * ScreenWidth + originColumn);
}

}  // namespace

void DrawLogoA() {
  DrawLogo(&StoreLogoAImage, LogoAOriginColumn, bounce.logoAIndex);
}

void DrawLogoB() {
  DrawLogo(&StoreLogoBImage, LogoBOriginColumn, bounce.logoBIndex);
}
