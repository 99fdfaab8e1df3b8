/*
 * Hands the set-up function and both output streams to the engine, whose result becomes the exit
 * code.
 */
#include <iostream>

#include "engine/app/AppMain.h"
#include "engine/app/CommandLine.h"
#include "game/app/GameApp.h"

int main(int argc, char** argv) {
  return engine::RunApp("Capshot", engine::CommandLine::Args(argc, argv), capshot::SetUpGame, std::cout,
                        std::cerr);
}
