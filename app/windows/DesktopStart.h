#pragma once
// From the command line to the running program: picks the data folder
// (the working directory, --data-dir DIR, or --data-dir-default), makes
// sure it can be written, starts the program's own data server when it
// runs from its default folder with no server named, and runs the program.
// A data folder that cannot be created or written gives the database's
// open-failure message naming the folder; the program then ends with 0.

#include "app/DesktopArguments.h"

namespace stellix {

// Call once the QApplication exists.
int StartDesktopProgram(const DesktopArguments& arguments);

}  // namespace stellix
