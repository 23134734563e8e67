#!/bin/sh
# Starts the main program from its program folder and tells it that folder
# (-o), wherever this script is installed or linked from. Options and files to
# import follow as given; a later -o replaces this one.
set -e
bin=$(dirname "$(readlink -f "$0")")
home=$(cd "$bin/@KE_BIN_TO_PROGRAM_DIR@" && pwd -P)
exec "$home/kesa_online25" -o "$home" "$@"
