// Writes the seed inputs of fuzz_postdata into the directory given as the only argument.
#include "FuzzSeeds.h"

#include <filesystem>
#include <fstream>
#include <iostream>

int main(int argc, char** argv)
{
    if (argc != 2)
    {
        std::cerr << "usage: make_fuzz_seeds <directory>" << std::endl;
        return 2;
    }
    const std::filesystem::path dir(argv[1]);
    std::filesystem::create_directories(dir);
    int n = 0;
    for (const auto& seed : FuzzSeeds::MakeSeeds())
    {
        std::ofstream out(dir / ("seed" + std::to_string(n++)), std::ios::binary);
        out.write(reinterpret_cast<const char*>(seed.data()), static_cast<std::streamsize>(seed.size()));
    }
    std::cout << n << " seeds written to " << dir << std::endl;
    return 0;
}
