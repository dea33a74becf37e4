// Writes the manual pages of merilon and merilon-cli, made from the help both programs print,
// into the folder given: run at build time, so that page and program cannot drift apart.
#include <cstdio>
#include <fstream>
#include <string>

#include "usage/man_page.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fputs("użycie: make_man_pages FOLDER\n", stderr);
    return 1;
  }
  for (const auto* help : {&merilon::usage::cliHelp(), &merilon::usage::desktopHelp()}) {
    const std::string name = std::string(argv[1]) + "/" + help->name + ".1";
    std::ofstream out(name, std::ios::binary);
    out << merilon::usage::manPage(*help);
    out.close();
    if (!out) {
      std::fprintf(stderr, "make_man_pages: nie można zapisać pliku %s\n", name.c_str());
      return 1;
    }
  }
  return 0;
}
