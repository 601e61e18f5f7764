// A whole run over the inputs: jobs run on worker threads, at most a few ahead of the printing, and
// what they print comes out in input order, so any number of jobs prints what one job prints.
#pragma once

#include "cli/CommandLine.h"
#include "cli/InputFiles.h"

namespace declank::cli {

// Runs the jobs and returns the exit status (see ExitStatus).
int RunInputs(const RunOptions& options, const InputList& inputs);

}  // namespace declank::cli
