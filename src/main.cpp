/*
** mipa: console trainer for soroban-style written arithmetic.
*/
#include "run/run.h"

int main(int argc, char **argv)
{
    return run_main(argc, argv);
}
