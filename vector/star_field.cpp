#include "star_field.h"

StarFieldState starField;

void InitStars() {}
void UpdateStars() {}
