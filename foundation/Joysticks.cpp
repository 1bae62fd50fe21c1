#include "Joysticks.h"

void TJoystickList::Rescan() { FreeAll(); }  // PLACEHOLDER: no joystick API yet
