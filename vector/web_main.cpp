// vector in the browser: one frame per retrace, as on DOS.
#include "platform/web/web_run.h"
#include "program_keys.h"
#include "vector_driver.h"

int main(int argc, char** argv) {
  return pc::web::RunInBrowser(
      "vector", [] { VectorMain(VectorOptions{.pacedFrames = true}); },
      pc::web::KeyHelpOf(VectorKeys), argc, argv);
}
