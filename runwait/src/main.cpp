// runwait program [argument ...]: runs the program with the arguments as given and
// ends with its exit code. It prints nothing; the exit code alone tells the result.
#include "RunAndWait.h"

int main(int argc, char* argv[]) {
    if (argc < 2)
        return runwait::kNothingToStart;
    return runwait::RunAndWait(argv + 1);
}
