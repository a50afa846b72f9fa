// The program's entry and the routines it calls at fixed points of start-up.
// The window framework calls `program_entry` once, on the process's first
// thread, and shuts down when it returns.
#pragma once

// The id of the start window, the main window, in the stored layouts.
inline constexpr char main_window_id[] = "main_window";

// Initialises the framework, runs the start-up step, registers the exit
// routine, runs the start routine, opens the main window and runs the message
// loop until the window has gone. Always returns 0.
int program_entry();

// The program's start-up step; nothing to do.
void startup_step();

// The program's exit routine, run once at a normal end; nothing to do.
void exit_routine();

// Runs the start routine's body and returns 0, which nobody looks at.
int start_routine();

// The start routine's body; nothing to do.
void start_routine_body();
