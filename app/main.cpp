/*
 * Hands the project header and command line to the platform runtime and exits with its result.
 */
#include "platform/form/program.h"
#include "window/project.h"

int main(int argc, char** argv) {
    return platform::ThunRTMain(game::projectHeader(), argc, argv);
}
