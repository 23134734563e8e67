// kesa_online25: the main program.
#include "ke_main.h"

int main(int argc, char **argv) { ke_main(argc, argv); }
