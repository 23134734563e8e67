/*
 * Hands the process's command line unchanged to ke_update_main().
 */
#include "ke_update.h"

int main(int argc, char **argv) { ke_update_main(argc, argv); }
