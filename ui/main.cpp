/*
 * Hands the command line to RunKarvelo and returns its exit code.
 */
#include "ui/Startup.h"

int main(int argc, char** argv) { return ui::RunKarvelo(argc, argv); }
