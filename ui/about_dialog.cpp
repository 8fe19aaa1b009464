#include "ui/about_dialog.h"

#include "ui/res/resource.h"

// No parent: the framework makes the application's main window the owner.
CAboutDialog::CAboutDialog() : CDialog(IDD_ABOUTBOX) {}
