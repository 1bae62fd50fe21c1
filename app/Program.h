#pragma once
// The program's entry: application title and help, the splash, every window of the program
// created once at start-up with its program-wide reference, the message loop, and the end.

// Creates the windows in their order, the main window first; each reference is set before its
// window's constructor runs.
void CreateForms();
// Destroys them, the last created first, and clears their references.
void DestroyForms();

int RunProgram(int argc, char** argv);
