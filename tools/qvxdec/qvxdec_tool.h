// qvxdec's whole command line: decodes a Quarv file to Y4M or BMP pictures
// and its sound to WAV (see its --help). Returns the exit status.
#pragma once

int QvxdecToolMain(int argc, char **argv);
