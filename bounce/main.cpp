#include "bounce_driver.h"
#include "platform/host/session.h"

int main(int argc, char** argv) {
  return pc::RunProgram({"bounce",
                         "two board logos bounce over an advertisement picture; any key fades "
                         "it to white",
                         &BounceMain,
                         {}},
                        argc, argv);
}
