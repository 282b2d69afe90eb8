// The workbench's verbs. Each takes its own
// command line (argv[0] the verb) and returns the exit status: 0 done,
// 1 an input or processing error, 2 a usage error.
#pragma once

namespace brackwen::cli {

int filterCommand(int argc, char** argv);
int spectrumCommand(int argc, char** argv);
int viewCommand(int argc, char** argv);
int menugridCommand(int argc, char** argv);
int infoCommand(int argc, char** argv);
int separateCommand(int argc, char** argv);

// Dispatches on argv[1], the verb.
int runWorkbench(int argc, char** argv);

}  // namespace brackwen::cli
