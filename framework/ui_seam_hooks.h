#pragma once
// What CDialog's modal run reads of the UI seam.

#include "ui_seam.h"

// The observer installed by SetModalRunObserver; nullptr in the program itself.
ModalRunObserver* InstalledModalRunObserver();
