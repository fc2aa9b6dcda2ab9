#pragma once

namespace zelvora {

// Plugs the work of each window's commands that lives in other subsystems into the window, in
// one place: the program calls it once at start-up, before the first window opens.
void wireWindows();

}  // namespace zelvora
