// Runs a program with the given arguments and standard input and collects
// its standard output, standard error and exit status.
#pragma once

#include <string>
#include <vector>

struct ProgramResult {
    std::string out;
    std::string err;
    int status = -1;  // exit status, or -1 when it did not exit normally
};

ProgramResult RunProgram(const std::string &path, const std::vector<std::string> &args, const std::string &input);
