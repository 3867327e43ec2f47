#include "app/CommandLine.h"

int main(int argc, char** argv) { return ripen::app::runCommandLine(argc, argv); }
