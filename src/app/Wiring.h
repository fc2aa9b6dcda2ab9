#pragma once

namespace zelvora {

// The program's one place of wiring: registers every window in the window registry and plugs the
// work of each window's commands that lives in other subsystems into the window. The program
// calls it once at start-up, before the first window opens (the tests' fixture calls it too).
void wireWindows();

}  // namespace zelvora
