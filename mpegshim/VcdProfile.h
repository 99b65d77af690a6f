#pragma once
// The settings that make the encoder's and the multiplexer's output a PAL video CD, kept in one
// place so that everything that runs the two programs runs them alike.

#include <string>
#include <vector>

// mpeg2enc's options for the video stream (without verbosity and output).
std::vector<std::string> VcdEncoderOptions();

// mplex's options for the system stream (without verbosity, output and inputs).
std::vector<std::string> VcdMultiplexerOptions();
