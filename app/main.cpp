// The format tool: builds TeX formats for the Vordax distribution it is
// installed in.
#include "app/ToolApplication.h"

#include <cstdio>

int main(int argc, char** argv)
{
    std::setvbuf(stdout, nullptr, _IONBF, 0);
    return runTool(argc, argv);
}
