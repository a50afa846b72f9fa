// For the start-up benchmark: notes when the first window has been painted,
// writes that moment and the process's peak memory after a short idle, and
// ends the process.
#pragma once

// Watches the running QApplication's events. Writes one line to standard
// output, "first_paint_ns=N peak_kib=M", N the wall-clock time of the first
// paint in nanoseconds since the epoch, M the peak resident memory.
void install_first_paint_probe();
