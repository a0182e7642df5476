// bounce in the browser.
#include "bounce_driver.h"
#include "platform/web/web_run.h"
#include "program_keys.h"

int main(int argc, char** argv) {
  // BounceMain is passed as a pointer, uncalled; RunInBrowser's result becomes main's.
  return pc::web::RunInBrowser("bounce", &BounceMain, pc::web::KeyHelpOf(BounceKeys), argc, argv);
}
