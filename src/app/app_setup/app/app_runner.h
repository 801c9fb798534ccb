#pragma once

// Starts the application: boot phases, launch and the main window; returns the exit code.
int runVantoApplication(int argc, char** argv);
