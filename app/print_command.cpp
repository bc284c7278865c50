// The print command: wired once the file printers are in place.
#include "app/main_window.h"

void TForm1::BitBtn1Click() {}
