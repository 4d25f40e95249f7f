/*
 * Finds the project ID in the first five lines: the text after "ZRProject:", without carriage
 * returns, up to the first "%"; "ZRProject:P17%Mailing\r" gives "P17".
 */
#include "ResultProject.h"
#include <fstream>
#include <string>

int ResultProjectId(const char* path, CPkString& id) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return 2020;
    std::string line;
    for (int i = 0; i < 5 && std::getline(in, line); ++i) {
        if (line.compare(0, 10, "ZRProject:") != 0)
            continue;
        std::string rest = line.substr(10);
        std::erase(rest, '\r');
        id = rest.substr(0, rest.find('%')).c_str();
        return 0;
    }
    return 2021;
}
