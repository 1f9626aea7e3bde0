// Runs a program with the given arguments and standard input and collects
// its standard output, standard error and exit status.
#pragma once

#include <string>
#include <vector>

struct ProgramResult {
    std::string out;
    std::string err;
    int status = -1;         // exit status, or -1 when it did not exit normally
    long maxResidentKb = 0;  // the child's peak resident memory
};

struct RunOptions {
    std::string inputPath;            // standard input from this path instead of the input text
    bool discardOutput = false;       // standard output to /dev/null, not collected
    long long addressSpaceLimit = 0;  // the child's RLIMIT_AS in bytes; 0: none
};

ProgramResult RunProgram(const std::string &path, const std::vector<std::string> &args, const std::string &input,
                         const RunOptions &options = RunOptions());
