#include "app_setup/app/app_runner.h"

int main(int argc, char** argv) { return runVantoApplication(argc, argv); }
