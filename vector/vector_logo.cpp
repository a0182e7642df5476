#include "vector_logo.h"

void SetupLogo() {}
void DrawLogo() {}
